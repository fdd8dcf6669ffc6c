#include "engine/HalfBandDownsampler.h"

#include <gtest/gtest.h>
#include <juce_dsp/juce_dsp.h>

#include <vector>

namespace
{
using vastrel::HalfBandDownsampler;

// Two channels of oversampled input: noise over the whole band, then a sine, then silence (in which
// the filter states fall below the level that JUCE flushes to zero).
std::vector<float> oversampledInput(int length, int channel)
{
    juce::Random random(17 + channel);
    std::vector<float> input((size_t)length, 0.0f);
    for (int i = 0; i < length / 3; ++i)
        input[(size_t)i] = random.nextFloat() * 2.0f - 1.0f;
    for (int i = length / 3; i < 2 * length / 3; ++i)
        input[(size_t)i] = 0.8f * std::sin(0.37f * (float)i + (float)channel);
    return input;
}
} // namespace

// The voice renders its oversampled block itself and brings it down with HalfBandDownsampler in
// place of juce::dsp::Oversampling's down stage (whose up stage it would only overwrite). The two
// agree to the bit, through blocks of any length up to the prepared one, as the voice calls them
// (denormals off, as in block processing).
TEST(HalfBandDownsampler, MatchesJuceOversamplingToTheBit)
{
    const juce::ScopedNoDenormals noDenormals;
    constexpr int maximumBlock = 256;
    juce::dsp::Oversampling<float> oversampling(2, 1, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true,
                                                false);
    oversampling.initProcessing(maximumBlock);
    oversampling.reset();
    HalfBandDownsampler downsampler;

    const int blockSizes[] = {256, 7, 100, 1, 255, 256, 64};
    int total = 0;
    for (int n : blockSizes)
        total += n;
    const std::vector<float> inputs[] = {oversampledInput(2 * total * 4, 0), oversampledInput(2 * total * 4, 1)};

    juce::AudioBuffer<float> hostBlock(2, maximumBlock), juceOut(2, maximumBlock);
    std::vector<float> left(maximumBlock), right(maximumBlock);
    size_t position = 0; // in oversampled samples
    for (int round = 0; round < 4; ++round)
        for (int n : blockSizes)
        {
            SCOPED_TRACE(testing::Message() << "round " << round << ", block of " << n);
            juce::dsp::AudioBlock<float> host(hostBlock.getArrayOfWritePointers(), 2, (size_t)n);
            auto up = oversampling.processSamplesUp(host);
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < 2 * n; ++i)
                    up.setSample(channel, i, inputs[channel][position + (size_t)i]);
            juce::dsp::AudioBlock<float> out(juceOut.getArrayOfWritePointers(), 2, (size_t)n);
            oversampling.processSamplesDown(out);

            downsampler.process(&inputs[0][position], &inputs[1][position], left.data(), right.data(), n);
            position += 2 * (size_t)n;

            for (int i = 0; i < n; ++i)
            {
                ASSERT_EQ(left[(size_t)i], juceOut.getSample(0, i)) << i;
                ASSERT_EQ(right[(size_t)i], juceOut.getSample(1, i)) << i;
            }
        }
}
