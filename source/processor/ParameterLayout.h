#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace vastrel
{
// The layout itself is VastrelAudioProcessor::createParameterLayout.

// A range whose geometric mean of min and max sits at mid-travel (skew 0.4 when min or max is
// not above 0, where the formula has no meaning).
juce::NormalisableRange<float> makeLogRange(float min, float max);

// Appends `<idPrefix>Attack`, `Decay`, `Sustain` and `Release` (seconds, level, seconds).
void addAdsrParameters(juce::AudioProcessorValueTreeState::ParameterLayout& layout, const juce::String& idPrefix,
                       const juce::String& namePrefix, float attack, float decay, float sustain, float release);
} // namespace vastrel
