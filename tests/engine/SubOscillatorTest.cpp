/*
 * Tests the sub oscillator: its pitch ratio from semitones, an octave choice and cents, its sine
 * and phase-distortion output sample by sample, its frequency and phase wrap, and that the voice's
 * paired and deferred-sine paths match single steps exactly. The rendering tests prepare each
 * SubOscillator at 96 kHz, then set mode, wave, amount and frequency before rendering.
 */
#include "engine/SubOscillator.h"
#include "engine/DcwWave.h"
#include "support/Fft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vastrel
{
namespace
{
constexpr double rate = 96000.0;

TEST(SubOscillator, PitchRatio)
{
    struct Case
    {
        float semitones;
        int octaveChoice;
        float cents, expected;
    };
    // Choice 2 is unison and each step down halves (1 gives 0.5, 0 gives 0.25), while 4 gives 4;
    // 12 semitones with choice 1 cancel back to 1; 7 semitones give 2^(7/12) ≈ 1.4983, 50 cents
    // 2^(50/1200) ≈ 1.0293, and -12 semitones with -50 cents 0.5 × 0.9715 ≈ 0.4857.
    const Case cases[] = {
        {0.0f, 2, 0.0f, 1.0f},  {0.0f, 1, 0.0f, 0.5f},    {0.0f, 0, 0.0f, 0.25f},    {0.0f, 4, 0.0f, 4.0f},
        {12.0f, 1, 0.0f, 1.0f}, {7.0f, 2, 0.0f, 1.4983f}, {0.0f, 2, 50.0f, 1.0293f}, {-12.0f, 2, -50.0f, 0.4857f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(SubOscillator::pitchRatio(c.semitones, c.octaveChoice, c.cents), c.expected, 1e-4f)
            << c.semitones << " " << c.octaveChoice << " " << c.cents;
}

TEST(SubOscillator, SineAndPhaseDistortionModes)
{
    struct Case
    {
        int mode, wave;
        float amount;
    };
    // The sine case with a pulse wave shows the wave is ignored in sine mode; mode 5 is neither
    // mode and is expected to play the sine.
    for (const Case c :
         {Case{SubOscillator::sine, Wave::pulse, 1.0f}, Case{SubOscillator::phaseDistortion, Wave::saw, 0.7f},
          Case{SubOscillator::phaseDistortion, Wave::resPulse, 1.0f}, Case{5, Wave::saw, 1.0f}})
    {
        SubOscillator sub;
        sub.prepare(rate);
        sub.setMode(c.mode);
        sub.setWave(c.wave);
        sub.setDcwAmount(c.amount);
        // The first sample is checked at phase 0, so renderSample reads the phase before stepping
        // it by 1/64.
        sub.setFrequency((float)rate / 64.0f); // phases n/64
        for (int n = 0; n < 64; ++n)
        {
            const float p = (float)n / 64.0f;
            const float expected = c.mode == SubOscillator::phaseDistortion
                                       ? renderDcwWave(c.wave, p, c.amount, 16.0f) * waveGainTable()[(size_t)c.wave]
                                       : std::sin(6.2831853f * p);
            ASSERT_NEAR(sub.renderSample(), expected, 1e-5f) << "mode " << c.mode << " phase " << p;
        }
    }
}

TEST(SubOscillator, RunsAtItsFrequencyAndWraps)
{
    SubOscillator sub;
    sub.prepare(rate);
    // Octave choice 1 halves the pitch, so 55 Hz becomes the 27.5 Hz the spectrum must find.
    sub.setFrequency(55.0f * SubOscillator::pitchRatio(0.0f, 1, 0.0f));
    std::vector<float> out(65536);
    for (auto& s : out)
    {
        s = sub.renderSample();
        ASSERT_TRUE(sub.getPhase() >= 0.0f && sub.getPhase() < 1.0f);
    }
    EXPECT_NEAR(test::Spectrum(out, rate).dominantFrequency(), 27.5, 0.1);

    // A negative frequency runs the phase backwards; it must still wrap into [0, 1).
    sub.setFrequency(-200.0f);
    for (int n = 0; n < 10000; ++n)
    {
        sub.renderSample();
        ASSERT_TRUE(sub.getPhase() >= 0.0f && sub.getPhase() < 1.0f);
    }
}
} // namespace
} // namespace vastrel

namespace vastrel
{
// The voice renders the sub two steps per host sample: renderPair for the phase-distortion waves,
// and for the sine the phases through the block first (takeSinePhases) with their sines four at a
// time after (fast::replaceBySines). Both give what renderSample gives one step at a time, with
// pitch and amount changing every host sample.
TEST(SubOscillator, PairedAndDeferredStepsMatchSingleSteps)
{
    // 1001 host samples give 2002 phases: 500 groups of four and two left over.
    constexpr int hostSamples = 1001; // the last sines go one by one
    for (int mode : {(int)SubOscillator::sine, (int)SubOscillator::phaseDistortion})
        for (int wave = 0; wave < (mode == SubOscillator::sine ? 1 : Wave::count); ++wave)
        {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", wave " << wave);
            SubOscillator single, paired, deferred;
            for (auto* sub : {&single, &paired, &deferred})
            {
                sub->prepare(rate);
                sub->setMode(mode);
                sub->setWave(wave);
            }

            std::vector<float> expected, deferredSamples;
            for (int s = 0; s < hostSamples; ++s)
            {
                for (auto* sub : {&single, &paired, &deferred})
                {
                    // Pitch climbs from 40 Hz by an octave every 300 host samples while the amount
                    // swings between 0 and 1.
                    sub->setFrequency(40.0f * std::exp2((float)s / 300.0f));
                    sub->setDcwAmount(0.5f + 0.5f * std::sin((float)s * 0.02f));
                }
                const float first = single.renderSample(), second = single.renderSample();
                float pairFirst, pairSecond;
                paired.renderPair(pairFirst, pairSecond);
                // Exact equality: the paired path must give the same bits, not merely close
                // values.
                ASSERT_EQ(pairFirst, first) << s;
                ASSERT_EQ(pairSecond, second) << s;

                expected.insert(expected.end(), {first, second});
                // Only the sine mode collects phases; in phase-distortion mode the deferred
                // oscillator is never rendered.
                if (deferred.playsSine())
                {
                    float a, b;
                    deferred.takeSinePhases(a, b);
                    deferredSamples.insert(deferredSamples.end(), {a, b});
                }
            }
            if (mode == SubOscillator::sine)
            {
                // Turns the collected phases into their sines in place, so the vector can be
                // compared whole.
                fast::replaceBySines(deferredSamples.data(), (int)deferredSamples.size());
                EXPECT_EQ(deferredSamples, expected);
            }
        }
}
} // namespace vastrel
