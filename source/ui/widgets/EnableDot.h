#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace vastrel::ui::widgets
{
// An on/off dot for a boolean parameter. It polls the parameter on its own timer instead of
// listening, so host automation costs the audio thread nothing.
class EnableDot : public juce::Component, private juce::Timer
{
public:
    static constexpr int dotSize = 13;
    static constexpr int haloSize = 21;

    // A rate of 0 or less polls never; the cards use 12 Hz.
    EnableDot(juce::AudioProcessorValueTreeState& state, const juce::String& parameterID, const juce::String& title,
              const juce::String& helpText, int pollRateHz);
    ~EnableDot() override;

    // True when the parameter is on, or when no boolean parameter is bound.
    bool isOn() const;
    // Flips the parameter in one change gesture; nothing without a parameter.
    void toggle();

    void mouseDown(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void focusGained(FocusChangeType cause) override;
    void focusLost(FocusChangeType cause) override;

private:
    void timerCallback() override;

    juce::AudioParameterBool* const parameter;
    bool lastDrawnOn = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(EnableDot)
};
} // namespace vastrel::ui::widgets
