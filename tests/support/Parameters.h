#pragma once

#include "processor/VastrelAudioProcessor.h"

#include <gtest/gtest.h>

namespace vastrel::test
{
// A parameter set by its real (unnormalised) value, as a host would set it: the listeners, the
// dirty flag and the voice see the change.
inline void setParameter(VastrelAudioProcessor& processor, const char* id, float realValue)
{
    auto* parameter = processor.apvts.getParameter(id);
    if (parameter == nullptr)
    {
        ADD_FAILURE() << "no parameter " << id;
        return;
    }
    parameter->setValueNotifyingHost(parameter->convertTo0to1(realValue));
}

// A parameter's normalised value (0 ... 1), as a host reads it.
inline float normalised(VastrelAudioProcessor& processor, const char* id)
{
    return processor.apvts.getParameter(id)->getValue();
}

// A parameter set by its normalised value, as a host sets it.
inline void setNormalised(VastrelAudioProcessor& processor, const char* id, float value)
{
    processor.apvts.getParameter(id)->setValueNotifyingHost(value);
}

// The real value the audio thread reads.
inline float rawValue(VastrelAudioProcessor& processor, const char* id)
{
    return processor.apvts.getRawParameterValue(id)->load();
}
} // namespace vastrel::test
