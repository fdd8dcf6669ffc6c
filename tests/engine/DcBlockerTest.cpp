/*
 * Checks the DC blocker against the corner frequency it was prepared with, the passband above it,
 * and its clamping of out-of-range cutoffs and of an unknown sample rate.
 */
#include "engine/DcBlocker.h"
#include "support/Fft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vastrel
{
namespace
{
// The blocker is taken by value, so each call filters from a fresh copy of the prepared state. It
// plays four seconds of sine and returns the output-to-input RMS ratio in dB, both RMS values
// measured with length / 2.
double gainDb(DcBlocker blocker, double rate, double hz)
{
    const auto length = (size_t)(rate * 4.0);
    std::vector<float> in(length), out(length);
    for (size_t n = 0; n < length; ++n)
    {
        in[n] = (float)std::sin(2.0 * 3.141592653589793 * hz * (double)n / rate);
        out[n] = blocker.process(in[n]);
    }
    return test::toDb(test::rms(out, length / 2) / test::rms(in, length / 2));
}

TEST(DcBlocker, CornerAndPassband)
{
    // Output blockers: 10 Hz at the host rate; mix blockers: 15 Hz at the oversampled rate.
    struct Case
    {
        double rate;
        float cornerHz;
    };
    for (const Case c : {Case{48000.0, 10.0f}, Case{96000.0, 15.0f}})
    {
        DcBlocker blocker;
        blocker.prepare(c.rate, c.cornerHz);
        // At the corner the gain is expected near -3.01 dB. Twenty times the corner (200 Hz or 300
        // Hz) should lose less than 0.02 dB.
        EXPECT_NEAR(gainDb(blocker, c.rate, c.cornerHz), -3.01, 0.05) << c.cornerHz;
        EXPECT_GT(gainDb(blocker, c.rate, 20.0 * c.cornerHz), -0.02) << c.cornerHz;

        float y = 0.0f;
        for (int n = 0; n < (int)c.rate; ++n)
            y = blocker.process(1.0f);
        EXPECT_LT(std::abs(y), 1e-6f) << "DC is gone after a second";
    }
}

TEST(DcBlocker, CutoffLimitsAndUnknownRate)
{
    DcBlocker blocker;
    // A 1 MHz corner is clamped to 21600 Hz, which is 0.45 of 48 kHz.
    blocker.prepare(48000.0, 1.0e6f);
    EXPECT_FLOAT_EQ(blocker.getCutoff(), 21600.0f);
    blocker.setCutoff(-5.0f);
    EXPECT_EQ(blocker.getCutoff(), 0.0f);
    EXPECT_EQ(blocker.getCoefficient(), 1.0f) << "a corner of 0 Hz passes everything";

    // A rate of 0 gives a coefficient of 0, which silences the output.
    blocker.prepare(0.0, 10.0f);
    EXPECT_EQ(blocker.getCoefficient(), 0.0f);
    EXPECT_EQ(blocker.process(0.8f), 0.0f);
}
} // namespace
} // namespace vastrel
