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

// The real value the audio thread reads.
inline float rawValue(VastrelAudioProcessor& processor, const char* id)
{
    return processor.apvts.getRawParameterValue(id)->load();
}
} // namespace vastrel::test
