#include "engine/ModMatrix.h"
#include "engine/Enumerations.h"

#include <gtest/gtest.h>

namespace vastrel
{
namespace
{
// Sources by code: off, velocity, key, mod wheel, aftertouch, lfo 1, dcw env 1, dcw env 2.
ModSourceValues sourcesWith(float velocity, float lfo = 0.0f)
{
    return {0.0f, velocity, 0.5f, 0.0f, 0.0f, lfo, 0.0f, 0.0f};
}

TEST(ModMatrix, SlotValuesAndTheirOffsets)
{
    ModSlotValues published{};

    // Skipped slots (source, destination or amount off) publish 0 and add nothing, whatever the curve.
    const ModSlots skipped{{{ModSource::off, ModDestination::cutoff, 1.0f, 1},
                            {ModSource::velocity, ModDestination::off, 1.0f, 1},
                            {ModSource::velocity, ModDestination::cutoff, 0.0f, 1},
                            {ModSource::count, ModDestination::cutoff, 1.0f, 0}}};
    published.fill(9.0f);
    const auto none = evaluateModMatrix(skipped, sourcesWith(1.0f), published);
    EXPECT_EQ(none.cutoffSemitones, 0.0f);
    EXPECT_EQ(published, (ModSlotValues{0.0f, 0.0f, 0.0f, 0.0f})); // a source code past the list reads 0

    // Slots on the same destination add up; the exp curve keeps the sign.
    const ModSlots summed{{{ModSource::velocity, ModDestination::cutoff, 0.5f, 0},
                           {ModSource::velocity, ModDestination::cutoff, 0.5f, 0},
                           {ModSource::lfo1, ModDestination::resonance, 1.0f, 1},
                           {ModSource::key, ModDestination::osc2Phase, 1.0f, 0}}};
    const auto offsets = evaluateModMatrix(summed, sourcesWith(1.0f, -0.5f), published);
    EXPECT_FLOAT_EQ(offsets.cutoffSemitones, 48.0f);
    EXPECT_FLOAT_EQ(offsets.resonance, -0.25f);
    EXPECT_FLOAT_EQ(offsets.osc2PhaseDegrees, 90.0f);
    EXPECT_EQ(published, (ModSlotValues{0.5f, 0.5f, -0.25f, 0.5f}));
}

TEST(ModMatrix, AmpScalesTheLevelAndPublishesTheSlotValue)
{
    struct Case
    {
        float amount, velocity, expectedFactor;
    };
    const Case cases[] = {{1.0f, 0.3f, 0.3f}, {-1.0f, 0.3f, 0.7f}, {0.5f, 0.0f, 0.5f}, {-0.5f, 1.0f, 0.5f}};
    for (const auto& c : cases)
    {
        ModSlotValues published{};
        const ModSlots slots{{{ModSource::velocity, ModDestination::amp, c.amount, 0}}};
        const auto offsets = evaluateModMatrix(slots, sourcesWith(c.velocity), published);
        EXPECT_FLOAT_EQ(offsets.amp, c.expectedFactor) << c.amount << " at " << c.velocity;
        EXPECT_FLOAT_EQ(published[0], c.amount * c.velocity);
    }
}

TEST(ModMatrix, LevelOffsetsInDecibels)
{
    ModSlotValues published{};
    const ModSlots one{{{ModSource::velocity, ModDestination::osc1Level, -1.0f, 0}}};
    const auto minus60 = evaluateModMatrix(one, sourcesWith(1.0f), published);
    EXPECT_FLOAT_EQ(minus60.osc1LevelDb, -60.0f);
    EXPECT_NEAR(modLevelFactor(minus60.osc1LevelDb), 0.001f, 1.0e-7f);

    const ModSlots two{{one[0], one[0]}};
    EXPECT_EQ(modLevelFactor(evaluateModMatrix(two, sourcesWith(1.0f), published).osc1LevelDb), 0.0f);
    EXPECT_EQ(modLevelFactor(0.0f), 1.0f);
}

// Every destination at source velocity, amount 1, with each curve: the offset is the destination's
// scale times the slot value (velocity, or its signed square with the exp curve), in the field of
// its own destination and no other. The scales are the matrix's table: 48 semitones on cutoff,
// pitch and filter envelope, 24 dB on drive and output, 60 dB on the levels, 100 cents or 20 Hz of
// detune, 180 degrees of phase, 20 Hz of LFO rate, 0.45 of pulse width, 1 on the depths.
TEST(ModMatrix, EveryDestinationAtItsScale)
{
    struct Destination
    {
        int code;
        float ModOffsets::*offset;
        float scale;
    };
    const Destination destinations[] = {{1, &ModOffsets::cutoffSemitones, 48.0f},
                                        {2, &ModOffsets::driveDb, 24.0f},
                                        {4, &ModOffsets::osc1Dcw, 1.0f},
                                        {5, &ModOffsets::osc2Dcw, 1.0f},
                                        {6, &ModOffsets::subLevelDb, 60.0f},
                                        {7, &ModOffsets::pitchSemitones, 48.0f},
                                        {8, &ModOffsets::osc1LevelDb, 60.0f},
                                        {9, &ModOffsets::osc2LevelDb, 60.0f},
                                        {10, &ModOffsets::osc2DetuneCents, 100.0f},
                                        {11, &ModOffsets::osc2DetuneHz, 20.0f},
                                        {12, &ModOffsets::osc2PhaseDegrees, 180.0f},
                                        {13, &ModOffsets::subDcw, 1.0f},
                                        {14, &ModOffsets::resonance, 1.0f},
                                        {15, &ModOffsets::filterEnvSemitones, 48.0f},
                                        {16, &ModOffsets::drift, 1.0f},
                                        {17, &ModOffsets::lfoRateHz, 20.0f},
                                        {18, &ModOffsets::lfoDepth, 1.0f},
                                        {19, &ModOffsets::outputDb, 24.0f},
                                        {20, &ModOffsets::noiseLevelDb, 60.0f},
                                        {21, &ModOffsets::osc1PulseWidth, 0.45f},
                                        {22, &ModOffsets::osc2PulseWidth, 0.45f}};
    constexpr float velocity = 0.8f;

    for (int curve : {0, 1})
    {
        const float slotValue = curve == 0 ? velocity : velocity * velocity;
        for (const auto& d : destinations)
        {
            SCOPED_TRACE(testing::Message() << "destination " << d.code << ", curve " << curve);
            ModSlotValues published{};
            const ModSlots slots{{{ModSource::velocity, d.code, 1.0f, curve}, {}, {}, {}}};
            const auto offsets = evaluateModMatrix(slots, sourcesWith(velocity), published);

            EXPECT_FLOAT_EQ(published[0], slotValue);
            ModOffsets expected;
            expected.*(d.offset) = d.scale * slotValue;
            for (const auto& other : destinations)
                EXPECT_FLOAT_EQ(offsets.*(other.offset), expected.*(other.offset)) << "field of " << other.code;
            EXPECT_EQ(offsets.amp, 1.0f);
        }

        // Amp is a factor: 1 - |a| + |a| y, y the curved source, so the slot value itself at amount 1.
        ModSlotValues published{};
        const ModSlots amp{{{ModSource::velocity, 3, 1.0f, curve}, {}, {}, {}}};
        EXPECT_FLOAT_EQ(evaluateModMatrix(amp, sourcesWith(velocity), published).amp, slotValue) << curve;
    }
}
} // namespace
} // namespace vastrel
