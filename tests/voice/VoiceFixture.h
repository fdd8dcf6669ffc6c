/*
 * A gtest fixture that owns one processor for the whole test and wraps the shared helpers around
 * it. set writes a parameter by its real value, render runs the processor through renderOffline,
 * and renderOn runs it through renderMore, which the tests use to carry on from the state an
 * earlier render or direct call left.
 */
#pragma once

#include "processor/VastrelAudioProcessor.h"
#include "support/Fft.h"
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
} // namespace vastrel::test
