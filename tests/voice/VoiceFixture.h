#pragma once

#include "processor/VastrelAudioProcessor.h"
#include "support/OfflineRender.h"
#include "support/Parameters.h"

#include <gtest/gtest.h>

namespace vastrel::test
{
// A processor with a few helpers for setting parameters by ID and rendering through it.
class VoiceFixture : public ::testing::Test
{
protected:
    VastrelAudioProcessor processor;

    void set(const char* id, float realValue) { setParameter(processor, id, realValue); }

    Rendered render(int numSamples, const std::vector<TimedMidi>& events = {}, int blockSize = 256, int channels = 2,
                    double sampleRate = 48000.0)
    {
        return renderOffline(processor, {sampleRate, blockSize, numSamples, channels}, events);
    }

    Rendered renderOn(int numSamples, const std::vector<TimedMidi>& events = {}, int blockSize = 256, int channels = 2,
                      double sampleRate = 48000.0)
    {
        return renderMore(processor, {sampleRate, blockSize, numSamples, channels}, events);
    }
};

inline std::vector<float> slice(const std::vector<float>& signal, size_t from, size_t to)
{
    return {signal.begin() + (long)std::min(from, signal.size()), signal.begin() + (long)std::min(to, signal.size())};
}

// The largest difference between neighbouring samples: a click shows as a step larger than the
// signal's own.
inline float largestStep(const std::vector<float>& signal, size_t from = 0, size_t to = SIZE_MAX)
{
    float largest = 0.0f;
    for (size_t i = std::max<size_t>(from, 1); i < std::min(to, signal.size()); ++i)
        largest = std::max(largest, std::abs(signal[i] - signal[i - 1]));
    return largest;
}
} // namespace vastrel::test
