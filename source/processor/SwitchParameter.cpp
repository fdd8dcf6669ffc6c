#include "processor/SwitchParameter.h"

namespace vastrel
{
SwitchParameter::SwitchParameter(const juce::ParameterID& parameterID, const juce::String& parameterName,
                                 bool defaultValue)
    : juce::AudioParameterBool(parameterID, parameterName, defaultValue)
{
    addListener(this);
}

SwitchParameter::~SwitchParameter()
{
    removeListener(this);
}

float SwitchParameter::getValue() const
{
    return get() ? 1.0f : 0.0f;
}

void SwitchParameter::parameterValueChanged(int, float newValue)
{
    if (newValue != 0.0f && newValue != 1.0f)
        snappedValueUnreported.store(true, std::memory_order_relaxed);
}

void SwitchParameter::reportSnappedValueToHost()
{
    // Written exactly, so this write is not noted again. The value is read now, not at the write:
    // a state restored meanwhile is what the host is told.
    if (snappedValueUnreported.exchange(false, std::memory_order_relaxed))
        setValueNotifyingHost(getValue());
}
} // namespace vastrel
