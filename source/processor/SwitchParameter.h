#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace vastrel
{
// An on/off parameter that reports what it means. A host may write any value between 0 and 1 to
// a switch; JUCE's AudioParameterBool keeps that raw value and reports it back, so a host that
// wrote 0.7 would read 0.7 from a switch that is on, and 1 once a saved state was restored. This
// one reports 0 or 1. A write of a value in between is noted (from any thread, without a lock),
// and the processor's timer then tells the host the value the switch stands for, so that the
// host's own view of it is 0 or 1 as well.
class SwitchParameter final : public juce::AudioParameterBool, private juce::AudioProcessorParameter::Listener
{
public:
    SwitchParameter(const juce::ParameterID& parameterID, const juce::String& parameterName, bool defaultValue);
    ~SwitchParameter() override;

    float getValue() const override;

    // Message thread: when a value in between was written since the last call, hands the host
    // the switch's value (0 or 1) through the parameter, with host notification.
    void reportSnappedValueToHost();

private:
    void parameterValueChanged(int parameterIndex, float newValue) override;
    void parameterGestureChanged(int, bool) override {}

    std::atomic<bool> snappedValueUnreported{false};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SwitchParameter)
};
} // namespace vastrel
