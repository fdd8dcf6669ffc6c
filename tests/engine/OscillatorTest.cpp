#include "engine/Oscillator.h"
#include "engine/DcwWave.h"
#include "support/Fft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace vastrel
{
namespace
{
constexpr double rate = 96000.0;

// An oscillator with its DCW envelope held at full level, so the amount is depth and pitch limit.
Oscillator makeOscillator(int wave, float hz, float depth)
{
    Oscillator osc;
    osc.prepare(rate);
    osc.setWave(wave);
    osc.setFrequency(hz);
    osc.setDcwDepth(depth);
    osc.dcwEnvelope().setParameters({0.0f, 0.0f, 1.0f, 0.1f});
    osc.dcwEnvelope().noteOn();
    return osc;
}

TEST(Oscillator, RunsAtItsFrequency)
{
    auto osc = makeOscillator(Wave::saw, 440.0f, 0.0f);
    std::vector<float> out(32768);
    for (auto& s : out)
        s = osc.renderSample();
    EXPECT_NEAR(test::Spectrum(out, rate).dominantFrequency(), 440.0, 0.5);
}

TEST(Oscillator, DcwAmountFollowsEnvelopeDepthAndFadesWithPitch)
{
    struct Case
    {
        double increment;
        float depth;
        float expectedAmount;
    };
    for (const Case c : {Case{1.0 / 60.0, 1.0f, 0.0f}, Case{1.0 / 30.0, 1.0f, 0.0f}, Case{1.0 / 120.0, 1.0f, 0.5f},
                         Case{1.0 / 120.0, 0.3f, 0.3f}, Case{1.0 / 120.0, 4.0f, 0.5f}, Case{1e-4, 0.8f, 0.8f},
                         Case{1e-4, -1.0f, 0.0f}})
    {
        auto osc = makeOscillator(Wave::saw, (float)(c.increment * rate), c.depth);
        osc.renderSample();
        EXPECT_NEAR(osc.getDcwAmount(), c.expectedAmount, 1e-4) << c.increment << " " << c.depth;
    }

    // With the envelope idle there is no distortion at all.
    auto idle = makeOscillator(Wave::saw, 100.0f, 1.0f);
    idle.dcwEnvelope().reset();
    idle.renderSample();
    EXPECT_EQ(idle.getDcwAmount(), 0.0f);
}

TEST(Oscillator, PwmPulseWidthSetsTheDutyCycleAndTheOffset)
{
    // The square's own mean, 2w - 1, less the offset 1 - 2w: 4w - 2 over whole cycles (the edge
    // residuals add up to nothing), times the pwm's gain, that of a +-1 square: 1/sqrt 2.
    for (const float width : {0.1f, 0.5f, 0.8f})
    {
        auto osc = makeOscillator(Wave::pwm, 100.0f, 0.0f);
        osc.setPulseWidth(width);
        int high = 0;
        const int samples = (int)rate;
        float mean = 0.0f;
        for (int n = 0; n < samples; ++n)
        {
            const float v = osc.renderSample();
            high += v > 0.0f ? 1 : 0;
            mean += v / (float)samples;
        }
        EXPECT_NEAR((double)high / samples, width, 0.002) << width;
        EXPECT_NEAR(mean, (4.0f * width - 2.0f) * 0.70710678f, 0.002f) << width;
    }
}

// Runs a slave synced to a detuned master, in both render orders the voice uses (the slave after
// its master in the same sample, and before it), and returns the slave's output.
std::vector<float> renderSynced(int wave, float depth, bool slaveFirst)
{
    auto master = makeOscillator(Wave::saw, 110.37f, 0.0f);
    auto slave = makeOscillator(wave, 313.1f, depth);
    slave.setSyncMaster(&master);
    slave.setSyncEnabled(true);

    std::vector<float> out((size_t)rate);
    for (auto& s : out)
    {
        if (slaveFirst)
        {
            s = slave.renderSample();
            master.renderSample();
        }
        else
        {
            master.renderSample();
            s = slave.renderSample();
        }
    }
    return out;
}

TEST(Oscillator, HardSyncStaysWithinTheWavesBounds)
{
    // Every wave stays within +-1 before its gain (the pwm at width 0.5 too); the sync step's
    // residual may add only a little more than the wave moves in one sample.
    for (int wave = 0; wave < Wave::count; ++wave)
    {
        const float bound = waveGainTable()[(size_t)wave];
        for (const float depth : {0.0f, 1.0f})
            for (const bool slaveFirst : {false, true})
            {
                const auto out = renderSynced(wave, depth, slaveFirst);
                EXPECT_LE(test::peak(out), bound * 1.1)
                    << "wave " << wave << " depth " << depth << (slaveFirst ? " slave first" : "");
            }
    }
}

TEST(Oscillator, HardSyncResidualKeepsAliasesDown)
{
    // A synced cosine has a step at every restart. Its true spectrum holds only harmonics of the
    // master; with the master on an FFT bin, energy between the harmonics is aliasing. Without
    // the residual it stands at about -34 dB, with it near -50 dB.
    constexpr double syncRate = 48000.0;
    constexpr int masterBin = 97;
    const float masterHz = (float)(syncRate / 65536.0 * masterBin);
    Oscillator master, slave;
    for (auto* osc : {&master, &slave})
    {
        osc->prepare(syncRate);
        osc->setDcwDepth(0.0f);
    }
    master.setFrequency(masterHz);
    slave.setFrequency(masterHz * 2.731f);
    slave.setSyncMaster(&master);
    slave.setSyncEnabled(true);

    std::vector<float> out(65536 + 4096);
    for (auto& s : out)
    {
        master.renderSample();
        s = slave.renderSample();
    }
    const test::Spectrum spectrum(out, syncRate);
    const auto& bins = spectrum.bins();
    double harmonic = 0.0, between = 0.0;
    for (size_t k = 1; k < bins.size(); ++k)
    {
        const auto fromHarmonic = k % masterBin;
        const bool onHarmonic = fromHarmonic <= 2 || fromHarmonic >= masterBin - 2;
        (onHarmonic ? harmonic : between) += bins[k] * bins[k];
    }
    EXPECT_LT(10.0 * std::log10(between / harmonic), -45.0);
}

TEST(Oscillator, HardSyncRestartsTheCycleWhereTheMasterWrapped)
{
    // The master wraps at fraction m of its step; the slave's next sample starts the new cycle
    // (1 - m) of a step in. A master running backwards wraps where it crosses 0.
    struct Case
    {
        float masterStart, masterIncrement, expectedFraction;
    };
    for (const Case c :
         {Case{0.75f, 0.25f, 1.0f}, Case{0.85f, 0.3f, 0.5f}, Case{0.99f, 0.2f, 0.05f}, Case{0.1f, -0.3f, 1.0f / 3.0f}})
    {
        Oscillator master;
        master.prepare(rate);
        master.setFrequency(c.masterIncrement * (float)rate);
        master.setPhase(c.masterStart);

        auto slave = makeOscillator(Wave::saw, 0.01f * (float)rate, 0.0f);
        slave.setPhase(0.4f);
        slave.setSyncMaster(&master);
        slave.setSyncEnabled(true);

        master.renderSample();
        ASSERT_TRUE(master.hasWrapped());
        EXPECT_NEAR(master.getWrapFraction(), c.expectedFraction, 1e-5);

        slave.renderSample();
        EXPECT_NEAR(slave.getPhase(), (1.0f - c.expectedFraction) * 0.01f, 1e-6);
        master.renderSample();
        slave.renderSample();
        EXPECT_NEAR(slave.getPhase(), (2.0f - c.expectedFraction) * 0.01f, 1e-6) << "runs on normally";
    }
}

TEST(Oscillator, PhaseWrapsInBothDirections)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        float hz;
        int expectedWraps; // over one second; -1 when not checked
    };
    for (const Case c : {Case{-20.0f, 20}, Case{-30000.0f, 30000}, Case{250000.0f, -1}, Case{0.0f, 0}, Case{nan, 0}})
    {
        auto osc = makeOscillator(Wave::resSaw, c.hz, 1.0f);
        int wraps = 0;
        bool allInRange = true, allFinite = true;
        for (int n = 0; n < (int)rate; ++n)
        {
            const float v = osc.renderSample();
            allFinite = allFinite && std::isfinite(v);
            allInRange = allInRange && osc.getPhase() >= 0.0f && osc.getPhase() < 1.0f;
            wraps += osc.hasWrapped() ? 1 : 0;
            if (osc.hasWrapped())
                allInRange = allInRange && osc.getWrapFraction() >= 0.0f && osc.getWrapFraction() <= 1.0f;
        }
        EXPECT_TRUE(allInRange) << c.hz;
        EXPECT_TRUE(allFinite) << c.hz;
        if (c.expectedWraps >= 0)
        {
            EXPECT_NEAR(wraps, c.expectedWraps, 1) << c.hz;
        }
    }

    // A slave synced to a master running backwards stays in its cycle as well.
    auto master = makeOscillator(Wave::saw, -517.0f, 0.0f);
    auto slave = makeOscillator(Wave::saw, -211.0f, 0.0f);
    slave.setSyncMaster(&master);
    slave.setSyncEnabled(true);
    int resets = 0;
    for (int n = 0; n < (int)rate; ++n)
    {
        master.renderSample();
        resets += master.hasWrapped() ? 1 : 0;
        EXPECT_LE(std::abs(slave.renderSample()), 1.1f);
        ASSERT_TRUE(slave.getPhase() >= 0.0f && slave.getPhase() < 1.0f);
    }
    EXPECT_NEAR(resets, 517, 1);
}

TEST(Oscillator, SetPhaseWraps)
{
    Oscillator osc;
    for (const float p : {-0.25f, 1.25f, 3.0f, -1e-9f})
    {
        osc.setPhase(p);
        EXPECT_TRUE(osc.getPhase() >= 0.0f && osc.getPhase() < 1.0f) << p;
    }
    osc.setPhase(-0.25f);
    EXPECT_FLOAT_EQ(osc.getPhase(), 0.75f);
}
} // namespace
} // namespace vastrel
