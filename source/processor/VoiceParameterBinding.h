#pragma once

#include "engine/VoiceParameters.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace vastrel
{
// A parameter of the state as the audio thread reads it, with the default and range the layout
// gives it; unbound (reading 0) when the ID names no parameter.
BoundParameter bindParameter(const juce::AudioProcessorValueTreeState& state, const juce::String& parameterID);

// Every parameter the voice reads, by the IDs of the layout.
VoiceParameters bindVoiceParameters(const juce::AudioProcessorValueTreeState& state);
} // namespace vastrel
