#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace vastrel::ui::widgets
{
// Small reads and writes shared by the visualisers, each safe with a missing parameter (null).

// The parameter with this ID, or null when the state has none.
juce::RangedAudioParameter* findParameter(juce::AudioProcessorValueTreeState& state, const juce::String& id);

// The normalised value (0 ... 1), or the fallback for a missing parameter.
float normalisedOr(const juce::RangedAudioParameter* parameter, float fallback);

// The real value that a normalised value (clamped to 0 ... 1) stands for, snapped to a legal value.
float snappedRealValue(const juce::RangedAudioParameter& parameter, float normalised);

// The parameter's current real value (snapped), or the fallback for a missing parameter.
float realValueOr(const juce::RangedAudioParameter* parameter, float fallback);

// Sets a normalised value with host notification, clamped to 0 ... 1. A value that is not finite
// (a drag or typed text gone wrong) never reaches the host: nothing happens, and false is returned.
bool setNormalisedNotifyingHost(juce::RangedAudioParameter* parameter, float normalised);

// A host change gesture held open from begin() to end() (or destruction), on a parameter that may be
// missing (then nothing opens). begin() while open and end() while closed do nothing, so every begin
// the host sees has exactly one end, even when the component goes away in the middle of a drag.
class ParameterGesture
{
public:
    ParameterGesture() = default;
    ~ParameterGesture() { end(); }

    void begin(juce::RangedAudioParameter* parameterToEdit);
    void end();
    bool isOpen() const noexcept { return parameter != nullptr; }

private:
    juce::RangedAudioParameter* parameter = nullptr; // the one with an open gesture

    JUCE_DECLARE_NON_COPYABLE(ParameterGesture)
};
} // namespace vastrel::ui::widgets
