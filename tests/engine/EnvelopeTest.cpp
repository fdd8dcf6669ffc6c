#include "engine/Envelope.h"
#include "support/Fft.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vastrel
{
namespace
{
using test::largestStep;

struct Settings
{
    float attack, decay, sustain, release;
};

// Events at sample positions: a note-on, a note-off, and optionally a retrigger.
struct Script
{
    int noteOffAt;
    int retriggerAt; // -1: none
    int length;
};

TEST(Envelope, MatchesJuceAdsrForFixedSettings)
{
    const Settings settings[] = {
        {0.005f, 0.5f, 0.8f, 0.3f}, {0.001f, 0.1f, 0.0f, 0.2f}, {0.0f, 0.05f, 0.4f, 0.01f},
        {0.0f, 0.0f, 0.6f, 0.1f},   {0.02f, 0.0f, 0.3f, 0.0f},  {0.01f, 0.2f, 1.0f, 0.05f},
    };
    const Script scripts[] = {
        {100, -1, 6000},    // note-off during the attack (or right after an instant one)
        {1500, -1, 20000},  // during the decay
        {30000, -1, 50000}, // from the sustain
        {2000, 2300, 30000} // retrigger during the release
    };

    for (const double rate : {44100.0, 96000.0})
        for (const auto& s : settings)
            for (const auto& script : scripts)
            {
                juce::ADSR reference;
                reference.setSampleRate(rate);
                reference.setParameters({s.attack, s.decay, s.sustain, s.release});
                Envelope envelope;
                envelope.setSampleRate(rate);
                envelope.setParameters({s.attack, s.decay, s.sustain, s.release});

                reference.noteOn();
                envelope.noteOn();
                for (int n = 0; n < script.length; ++n)
                {
                    if (n == script.noteOffAt)
                    {
                        reference.noteOff();
                        envelope.noteOff();
                    }
                    if (n == script.retriggerAt)
                    {
                        reference.noteOn();
                        envelope.noteOn();
                    }
                    const float expected = reference.getNextSample();
                    ASSERT_EQ(envelope.getNextSample(), expected)
                        << "sample " << n << " rate " << rate << " settings " << s.attack << "/" << s.decay << "/"
                        << s.sustain << "/" << s.release;
                    ASSERT_EQ(envelope.isActive(), reference.isActive()) << "sample " << n;
                }
            }
}

// Runs an envelope and records every sample; `change` is applied before sample `changeAt`.
struct Run
{
    std::vector<float> samples;
    int idleFrom = -1; // first sample after which the envelope is idle
};

Run run(double rate, Settings initial, Settings changed, int changeAt, int noteOffAt, int length)
{
    Envelope envelope;
    envelope.setSampleRate(rate);
    envelope.setParameters({initial.attack, initial.decay, initial.sustain, initial.release});
    envelope.noteOn();
    Run result;
    for (int n = 0; n < length; ++n)
    {
        if (n == noteOffAt)
            envelope.noteOff();
        if (n == changeAt)
            envelope.setParameters({changed.attack, changed.decay, changed.sustain, changed.release});
        result.samples.push_back(envelope.getNextSample());
        if (result.idleFrom < 0 && ! envelope.isActive())
            result.idleFrom = n;
    }
    return result;
}

TEST(Envelope, SettingsChangeContinuesFromTheCurrentLevel)
{
    constexpr double rate = 1000.0; // one sample per millisecond keeps the numbers readable
    constexpr int never = -1;
    struct Case
    {
        const char* what;
        Settings initial, changed;
        int changeAt, noteOffAt;
        float settlesTo; // level at the end, -1 when idle is expected
    };
    const Case cases[] = {
        {"attack slows down", {0.1f, 0.1f, 0.5f, 0.1f}, {0.4f, 0.1f, 0.5f, 0.1f}, 50, never, 0.5f},
        {"attack ends at time 0", {0.1f, 0.1f, 0.5f, 0.1f}, {0.0f, 0.1f, 0.5f, 0.1f}, 50, never, 0.5f},
        {"sustain raised during the decay", {0.01f, 0.2f, 0.3f, 0.1f}, {0.01f, 0.2f, 0.9f, 0.1f}, 150, never, 0.9f},
        {"sustain lowered during the decay", {0.01f, 0.2f, 0.6f, 0.1f}, {0.01f, 0.2f, 0.1f, 0.1f}, 60, never, 0.1f},
        {"sustain raised while held", {0.01f, 0.1f, 0.2f, 0.1f}, {0.05f, 0.1f, 0.8f, 0.1f}, 500, never, 0.8f},
        {"sustain lowered while held", {0.01f, 0.1f, 0.8f, 0.1f}, {0.01f, 0.1f, 0.0f, 0.1f}, 500, never, 0.0f},
        {"release time changed", {0.01f, 0.1f, 0.8f, 0.2f}, {0.01f, 0.1f, 0.8f, 0.5f}, 600, 500, -1.0f},
        {"sustain changed in release", {0.01f, 0.1f, 0.5f, 0.2f}, {0.01f, 0.1f, 0.0f, 0.2f}, 600, 500, -1.0f},
    };
    for (const auto& c : cases)
    {
        const auto r = run(rate, c.initial, c.changed, c.changeAt, c.noteOffAt, 3000);
        // No step larger than the steepest slope either setting allows (attack and decay slopes are
        // at most 1 per 10 ms here, release slopes at most 0.8 per 200 ms).
        EXPECT_LE(largestStep(r.samples), 0.1f + 1e-6f) << c.what;
        EXPECT_NEAR(r.samples[(size_t)c.changeAt], r.samples[(size_t)c.changeAt - 1], 0.1f + 1e-6f) << c.what;
        if (c.settlesTo >= 0.0f)
            EXPECT_FLOAT_EQ(r.samples.back(), c.settlesTo) << c.what;
        else
            EXPECT_GE(r.idleFrom, 0) << c.what;
    }
}

TEST(Envelope, SustainChangesMoveAtTheStageSlopes)
{
    constexpr double rate = 1000.0;
    // Lowered from 0.8 to 0.2 while held: falls at the decay slope (1 - 0.2) per 100 ms, so the
    // 0.6 drop takes 75 ms.
    auto lowered = run(rate, {0.01f, 0.1f, 0.8f, 0.1f}, {0.01f, 0.1f, 0.2f, 0.1f}, 500, 5000, 700);
    EXPECT_NEAR(lowered.samples[500 + 37], 0.5f, 0.01f);
    EXPECT_GT(lowered.samples[500 + 73], 0.2f);
    EXPECT_FLOAT_EQ(lowered.samples[500 + 76], 0.2f);

    // Raised from 0.2 to 0.8 while held: rises at the attack slope, 1 per 50 ms, so 30 ms.
    auto raised = run(rate, {0.05f, 0.1f, 0.2f, 0.1f}, {0.05f, 0.1f, 0.8f, 0.1f}, 500, 5000, 700);
    EXPECT_NEAR(raised.samples[500 + 15], 0.5f, 0.021f);
    EXPECT_LT(raised.samples[500 + 28], 0.8f);
    EXPECT_FLOAT_EQ(raised.samples[500 + 31], 0.8f);
}

TEST(Envelope, ReleaseRunsItsFullTimeAfterAChange)
{
    // juce::ADSR recomputes a running release from the sustain level: with sustain 0 it stops at
    // once, otherwise the release stretches or shrinks. Here it runs its set time from the note-off.
    constexpr double rate = 1000.0;
    constexpr int noteOff = 400;
    struct Case
    {
        const char* what;
        Settings initial, changed;
        int changeAt;
    };
    const Case cases[] = {
        {"sustain 0.5, changed to sustain 0", {0.01f, 0.1f, 0.5f, 0.3f}, {0.01f, 0.1f, 0.0f, 0.3f}, 450},
        {"sustain 0 from the start, attack changed", {0.01f, 0.5f, 0.0f, 0.3f}, {0.02f, 0.5f, 0.0f, 0.3f}, 450},
        {"released above the sustain, settings re-applied", {0.01f, 1.0f, 0.5f, 0.3f}, {0.01f, 1.0f, 0.5f, 0.3f}, 450},
        {"released above the sustain, sustain raised", {0.01f, 1.0f, 0.2f, 0.3f}, {0.01f, 1.0f, 0.9f, 0.3f}, 500},
    };
    for (const auto& c : cases)
    {
        const auto unchanged = run(rate, c.initial, c.initial, -1, noteOff, 1500);
        const auto changed = run(rate, c.initial, c.changed, c.changeAt, noteOff, 1500);
        ASSERT_GE(unchanged.idleFrom, 0) << c.what;
        EXPECT_NEAR(unchanged.idleFrom, noteOff + 300, 1) << c.what;
        EXPECT_EQ(changed.idleFrom, unchanged.idleFrom) << c.what;
    }

    // A new release time applies the new slope from where the release stands: half the time left
    // at twice the time takes as long as the whole release at the old time.
    const auto longer = run(rate, {0.01f, 0.1f, 0.5f, 0.2f}, {0.01f, 0.1f, 0.5f, 0.4f}, noteOff + 100, noteOff, 1500);
    EXPECT_NEAR(longer.idleFrom, noteOff + 100 + 200, 1);
}

TEST(Envelope, SampleRateChangeTakesEffectAtOnce)
{
    Envelope envelope;
    envelope.setParameters({0.01f, 0.1f, 0.5f, 0.1f});
    envelope.setSampleRate(1000.0);
    envelope.noteOn();
    EXPECT_FLOAT_EQ(envelope.getNextSample(), 0.1f) << "10 ms attack at 1 kHz";
    envelope.reset();
    EXPECT_FALSE(envelope.isActive());
    EXPECT_EQ(envelope.getNextSample(), 0.0f);
}
} // namespace
} // namespace vastrel
