/*
 * Tests Lfo one behaviour per test: the value of each shape at fixed phases, the phase offset,
 * free and tempo-synced rates with their limits, when sample-and-hold draws, repeatable output
 * after prepare, and whether Random48 reproduces juce::Random. Every Lfo is built the same way,
 * with prepare at 48 kHz before shape or rate is set. Values are read through next(), which at a
 * reset phase returns the value at that phase before it advances.
 */
#include "engine/Lfo.h"
#include "engine/Enumerations.h"
#include "engine/Random.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace vastrel
{
namespace
{
constexpr double hostRate = 48000.0;

// Resetting to phase 0 gives each test a fixed start, so expected values can be given as exact
// points on the cycle.
Lfo makeLfo(int shape)
{
    Lfo lfo;
    lfo.prepare(hostRate);
    lfo.setShape(shape);
    lfo.resetPhase(0.0f);
    return lfo;
}

// The value at phase x, read without advancing any further than one step.
float valueAt(int shape, float x)
{
    auto lfo = makeLfo(shape);
    lfo.resetPhase(x);
    return lfo.next();
}

TEST(Lfo, ShapeValues)
{
    struct Case
    {
        int shape;
        float x, expected;
    };
    const Case cases[] = {
        {LfoShape::sine, 0.0f, 0.0f},      {LfoShape::sine, 0.25f, 1.0f},     {LfoShape::sine, 0.75f, -1.0f},
        {LfoShape::triangle, 0.0f, -1.0f}, {LfoShape::triangle, 0.25f, 0.0f}, {LfoShape::triangle, 0.5f, 1.0f},
        {LfoShape::triangle, 0.75f, 0.0f}, {LfoShape::square, 0.25f, 1.0f},   {LfoShape::square, 0.5f, -1.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(valueAt(c.shape, c.x), c.expected, 1e-6f) << c.shape << " at " << c.x;
}

TEST(Lfo, PhaseOffsetShiftsTheReadPosition)
{
    auto lfo = makeLfo(LfoShape::sine);
    lfo.setPhaseOffsetDegrees(90.0f);
    EXPECT_NEAR(lfo.next(), 1.0f, 1e-5f);
    lfo.resetPhase(0.0f);
    lfo.setPhaseOffsetDegrees(-90.0f);
    EXPECT_NEAR(lfo.next(), -1.0f, 1e-5f);
}

TEST(Lfo, FreeAndSyncedRates)
{
    struct Case
    {
        bool synced;
        float freeHz, bpm, beats, expectedHz;
    };
    // Synced rate is BPM / 60 / beats: 120 / 60 / 0.125 gives 16 Hz. Out-of-range divisions are
    // clamped before dividing, so 0.001 beats becomes 1/32 and gives 2 / 0.03125 = 64 Hz, and 100
    // beats becomes 16 and gives 0.125 Hz.
    const Case cases[] = {
        {false, 3.0f, 120.0f, 1.0f, 3.0f},    {false, 500.0f, 120.0f, 1.0f, 200.0f}, // free rate held at 200 Hz
        {false, 0.0f, 120.0f, 1.0f, 0.001f},                                         // and at 0.001 Hz
        {true, 3.0f, 120.0f, 1.0f, 2.0f},                                            // "1/4" at 120 BPM
        {true, 3.0f, 120.0f, 0.125f, 16.0f},                                         // "1/32"
        {true, 3.0f, 90.0f, 4.0f, 0.375f},                                           // "1/1" at 90 BPM
        {true, 3.0f, 120.0f, 0.001f, 64.0f},                                         // division held at 1/32 beat
        {true, 3.0f, 120.0f, 100.0f, 0.125f},                                        // and at 16 beats
    };
    for (const auto& c : cases)
    {
        Lfo lfo;
        lfo.prepare(hostRate);
        lfo.setFreeRate(c.freeHz);
        lfo.setTempo(c.bpm);
        lfo.setBeats(c.beats);
        lfo.setSynced(c.synced);
        // The increment is in cycles per host sample, so multiplying by the host rate gives Hz,
        // checked to a relative 1e-5.
        EXPECT_NEAR(lfo.getIncrement() * hostRate, c.expectedHz, c.expectedHz * 1e-5) << c.freeHz << " " << c.beats;
    }
}

TEST(Lfo, SampleAndHoldChangesOnlyAtCycleStarts)
{
    auto lfo = makeLfo(LfoShape::sampleAndHold);
    lfo.setFreeRate(100.0f); // 480 host samples per cycle
    std::set<float> values;
    float current = lfo.next();
    int changes = 0;
    for (int n = 1; n < 4800; ++n)
    {
        const float v = lfo.next();
        ASSERT_GE(v, -1.0f);
        // Held values are bipolar draws, so the upper bound is exclusive.
        ASSERT_LT(v, 1.0f);
        if (v != current)
        {
            ++changes;
            // A change may only land on a multiple of 480. Over 4800 samples that is at most nine
            // new draws, so the thresholds below allow a draw to repeat now and then.
            EXPECT_EQ(n % 480, 0) << "changes at the cycle start, sample " << n;
        }
        current = v;
        values.insert(v);
    }
    EXPECT_GE(changes, 8);
    EXPECT_GE(values.size(), 9u);
}

TEST(Lfo, ShapeChangesToSampleAndHoldDrawAtOnce)
{
    auto lfo = makeLfo(LfoShape::sine);
    EXPECT_EQ(lfo.getHeldValue(), 0.0f);
    lfo.setShape(LfoShape::sampleAndHold);
    const float first = lfo.getHeldValue();
    EXPECT_NE(first, 0.0f);
    lfo.setShape(LfoShape::sampleAndHold);
    EXPECT_EQ(lfo.getHeldValue(), first) << "no change, no draw";
    lfo.setShape(LfoShape::triangle);
    // Shape codes are clamped rather than rejected: 7 is held at sample-and-hold, which counts as
    // a change and so draws, and -3 is held at sine.
    lfo.setShape(7); // held at sample-and-hold, and it draws
    EXPECT_EQ(lfo.getShape(), LfoShape::sampleAndHold);
    EXPECT_NE(lfo.getHeldValue(), first);
    lfo.setShape(-3);
    EXPECT_EQ(lfo.getShape(), LfoShape::sine);
}

TEST(Lfo, PrepareMakesItRepeatable)
{
    auto sequence = [](Lfo& lfo)
    {
        lfo.prepare(hostRate);
        lfo.setShape(LfoShape::sampleAndHold);
        lfo.setFreeRate(50.0f);
        std::vector<float> out;
        for (int n = 0; n < 10000; ++n)
            out.push_back(lfo.next());
        return out;
    };
    Lfo a, b;
    // Only prepare's reseed and reset can make b's output match the fresh a's.
    sequence(b); // b has been used before
    EXPECT_EQ(sequence(a), sequence(b));
}

TEST(Lfo, RandomFollowsJuceRandom)
{
    for (const uint64_t seed : {Lfo::seedAfterPrepare, Lfo::seedAtConstruction, uint64_t(0x5A0D1234)})
    {
        Random48 random(seed);
        juce::Random reference((juce::int64)seed);
        for (int n = 0; n < 1000; ++n)
        {
            const float unit = random.nextUnit();
            // The comparison is exact, so the unit draw must match JUCE's float bit for bit, not
            // just closely.
            ASSERT_EQ(unit, reference.nextFloat()) << n;
            ASSERT_GE(unit, 0.0f);
            ASSERT_LT(unit, 1.0f);
        }

        // Bipolar values: 2 min(u, 0.9999999) - 1 of JUCE's draw, in [-1, 1).
        Random48 bipolar(seed);
        juce::Random bipolarReference((juce::int64)seed);
        for (int n = 0; n < 1000; ++n)
            ASSERT_EQ(bipolar.nextBipolar(), 2.0f * std::min(bipolarReference.nextFloat(), 0.9999999f) - 1.0f) << n;
    }
}
} // namespace
} // namespace vastrel
