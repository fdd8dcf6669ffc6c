#include "engine/DcwWave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vastrel
{
namespace
{
constexpr double twoPiD = 6.283185307179586;

TEST(DcwWave, AtAmountZeroTheBentWavesAreCosines)
{
    struct Case
    {
        int wave;
        double cycles; // cosine cycles per period
    };
    for (const Case c : {Case{Wave::saw, 1}, Case{Wave::square, 1}, Case{Wave::pulse, 1}, Case{Wave::halfSine, 1},
                         Case{Wave::sinePulse, 2}})
    {
        for (int n = 0; n < 64; ++n)
        {
            const float p = (float)n / 64.0f;
            EXPECT_NEAR(renderDcwWave(c.wave, p, 0.0f, 16.0f), std::cos(twoPiD * c.cycles * p), 1e-5)
                << "wave " << c.wave << " phase " << p;
        }
    }
}

TEST(DcwWave, ResonantWavesKeepTheirCarrierAtTheFundamentalAtAmountZero)
{
    // At amount 0 the carrier ratio is 1 whatever the resonance, which is what a resonance of 1
    // gives at any amount: the carrier is the fundamental's cosine (or sine) under each window,
    // written out here over the whole period, both halves of every window.
    const double pi = twoPiD / 2.0;
    auto expected = [pi](int wave, double p)
    {
        const double q = 1.0 - p, cosine = std::cos(2.0 * pi * p);
        switch (wave)
        {
        case Wave::resSaw:
            return 1.0 - (0.5 - 0.5 * cosine) * 2.0 * q;
        case Wave::resTriangle:
            return (p < 0.5 ? 2.0 * p : 2.0 - 2.0 * p) * (0.5 * cosine + 0.5) * 2.0 - 1.0;
        case Wave::resTrapezoid:
            return std::sin(2.0 * pi * p) * std::min(2.0 * q, 1.0);
        default: // resPulse
            return cosine * (p < 0.5 ? 1.0 - 2.0 * p : 2.0 * (p - 0.5));
        }
    };
    for (const int wave : {Wave::resSaw, Wave::resTriangle, Wave::resTrapezoid, Wave::resPulse})
        for (int n = 0; n < 64; ++n)
        {
            const float p = (float)n / 64.0f;
            EXPECT_NEAR(renderDcwWave(wave, p, 0.0f, 16.0f), expected(wave, p), 1e-5) << wave << " at " << p;
            EXPECT_NEAR(renderDcwWave(wave, p, 0.7f, 1.0f), expected(wave, p), 1e-5) << wave << " at " << p;
        }
}

TEST(DcwWave, FullAmountShapes)
{
    struct Case
    {
        int wave;
        float phase;
        float expected;
        const char* what;
        double tolerance = 1e-4;
    };
    const Case cases[] = {
        {Wave::saw, 0.01f, -1.0f, "the saw reaches its trough at the knee l = 0.01"},
        {Wave::saw, 0.5f, -0.015866f, "then climbs slowly"},
        {Wave::square, 0.25f, 1.0f, "holds the crest in the first half"},
        {Wave::square, 0.75f, -1.0f, "holds the trough in the second half"},
        {Wave::square, 0.99975f, 0.0f, "swings within the last 0.1 per cent", 0.01},
        {Wave::pulse, 0.5f, 1.0f, "holds the crest until p = 0.99"},
        {Wave::pulse, 0.995f, -1.0f, "plays its cycle in the last 1 per cent"},
        {Wave::halfSine, 0.25f, 0.0f, "first half undistorted"},
        {Wave::halfSine, 0.505f, 0.0f, "second half squeezed into 0.01"},
        {Wave::halfSine, 0.6f, 1.0f, "and then rests at the crest"},
        {Wave::sinePulse, 0.01f, 1.0f, "a whole cosine cycle by the knee"},
        {Wave::resSaw, 1.0f / 32.0f, -0.9375f, "carrier at 16x under a falling ramp"},
        {Wave::resTriangle, 0.5f, 1.0f, "triangle window peaks mid-period"},
        {Wave::resTrapezoid, 1.0f / 64.0f, 1.0f, "trapezoid window open at the start"},
        {Wave::resPulse, 1.0f / 32.0f, -0.9375f, "V window, carrier inverted early on"},
        {Wave::pwm, 0.49f, 1.0f, "plain square"},
        {Wave::pwm, 0.5f, -1.0f, "plain square"},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(renderDcwWave(c.wave, c.phase, 1.0f, 16.0f), c.expected, c.tolerance) << c.what;
}

TEST(DcwWave, AmountIsClampedAndUnknownWavesAreSilent)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int wave = 0; wave < Wave::count; ++wave)
        for (const float p : {0.1f, 0.37f, 0.8f})
        {
            EXPECT_EQ(renderDcwWave(wave, p, -0.5f, 16.0f), renderDcwWave(wave, p, 0.0f, 16.0f));
            EXPECT_EQ(renderDcwWave(wave, p, 3.0f, 16.0f), renderDcwWave(wave, p, 1.0f, 16.0f));
            EXPECT_EQ(renderDcwWave(wave, p, nan, 16.0f), renderDcwWave(wave, p, 0.0f, 16.0f));
        }
    for (const int wave : {-1, 10, 99})
        EXPECT_EQ(renderDcwWave(wave, 0.3f, 0.5f, 16.0f), 0.0f);
}

TEST(DcwWave, GainTableMatchesTheRmsOfEachWaveAtFullAmount)
{
    const float stated[Wave::count] = {1.0000f, 0.7073f, 0.7089f, 1.0000f, 0.8192f,
                                       1.0004f, 0.9983f, 1.2248f, 0.7071f, 1.7315f};
    const auto& table = waveGainTable();
    for (int wave = 0; wave < Wave::count; ++wave)
        EXPECT_NEAR(table[(size_t)wave], stated[wave], 5e-5) << wave;
    EXPECT_FLOAT_EQ(table[(size_t)Wave::saw], 1.0f) << "the saw is the reference itself";
    EXPECT_EQ(&waveGainTable(), &table) << "built once";

    // The same gains from the waves' mean squares over a period, worked out as integrals rather
    // than summed. A cosine whose phase runs linearly over a whole half-cycle has a mean square of
    // 1/2 there; a wave held at its crest or trough has 1. At full amount the saw and the
    // sinepulse are bent cosines all through (1/2), the square holds for 0.999 of the period
    // (0.9995), the pulse for 0.99 (0.995), the halfsine plays half a cosine cycle, squeezes a
    // half-cycle into 0.01 and holds for 0.49 (0.745), and the pwm is a plain +-1 square (1). The
    // gain is the saw's RMS over the wave's: sqrt(0.5 / mean square).
    const std::pair<int, double> meanSquares[] = {{Wave::saw, 0.5},       {Wave::square, 0.9995},  {Wave::pulse, 0.995},
                                                  {Wave::sinePulse, 0.5}, {Wave::halfSine, 0.745}, {Wave::pwm, 1.0}};
    for (const auto& [wave, meanSquare] : meanSquares)
        EXPECT_NEAR(table[(size_t)wave], std::sqrt(0.5 / meanSquare), 2e-5) << wave;
}

TEST(DcwWave, PolyBlepResidual)
{
    const float dt = 0.1f;
    struct Case
    {
        float t, dt, expected;
    };
    for (const Case c : {Case{0.0f, dt, -1.0f}, Case{0.05f, dt, -0.25f}, Case{0.95f, dt, 0.25f}, Case{0.5f, dt, 0.0f},
                         Case{0.1f, dt, 0.0f}, Case{0.9f, dt, 0.0f}, Case{0.0f, 0.0f, 0.0f}, Case{0.99f, -0.1f, 0.0f}})
        EXPECT_NEAR(polyBlep(c.t, c.dt), c.expected, 1e-6) << c.t << " " << c.dt;
}
} // namespace
} // namespace vastrel
