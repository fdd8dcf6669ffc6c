#pragma once

#include "processor/VastrelAudioProcessor.h"

#include <cmath>

namespace vastrel::test
{
// The first parameter whose raw value (what the audio thread reads) is not finite or lies outside
// its range, as "id = value"; empty when every parameter is sound.
inline juce::String firstParameterOutOfRange(VastrelAudioProcessor& processor)
{
    for (auto* parameter : processor.getParameterList())
    {
        const float value = processor.apvts.getRawParameterValue(parameter->paramID)->load();
        const auto& range = parameter->getNormalisableRange();
        if (! std::isfinite(value) || value < range.start || value > range.end)
            return parameter->paramID + " = " + juce::String(value);
    }
    return {};
}
} // namespace vastrel::test
