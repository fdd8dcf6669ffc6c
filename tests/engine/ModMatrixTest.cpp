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
} // namespace
} // namespace vastrel
