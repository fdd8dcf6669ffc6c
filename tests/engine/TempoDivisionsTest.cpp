/*
 * Tests the tempo-sync table of ten divisions, whole to thirty-second notes in beats, and how a
 * normalised value picks the nearest entry.
 */
#include "engine/TempoDivisions.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace vastrel
{
namespace
{
TEST(TempoDivisions, TableFromWholeToThirtySecondNotes)
{
    const char* labels[] = {"1/1", "1/2", "1/3", "1/4", "1/6", "1/8", "1/12", "1/16", "1/24", "1/32"};
    const float beats[] = {4.0f, 2.0f, 4.0f / 3.0f, 1.0f, 2.0f / 3.0f, 0.5f, 1.0f / 3.0f, 0.25f, 1.0f / 6.0f, 0.125f};
    ASSERT_EQ(syncDivisions.size(), 10u);
    for (size_t i = 0; i < syncDivisions.size(); ++i)
    {
        EXPECT_EQ(std::string(syncDivisions[i].label), labels[i]);
        EXPECT_FLOAT_EQ(syncDivisions[i].beats, beats[i]) << labels[i];
    }
}

TEST(TempoDivisions, NormalisedValuesPickTheNearestDivision)
{
    struct Case
    {
        float normalised;
        int index;
    };
    // The index is the value times 9, rounded: 0.05 gives 0.45, so 0; 0.06 gives 0.54, so 1; 0.94
    // gives 8.46, 0.95 gives 8.55. Out-of-range values and NaN land on the ends.
    const Case cases[] = {
        {0.0f, 0},
        {1.0f, 9},
        {0.5f, 5}, // 4.5 rounds away from zero
        {0.05f, 0},
        {0.06f, 1},
        {0.94f, 8},
        {0.95f, 9},
        {-2.0f, 0},
        {7.0f, 9},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(syncDivisionIndex(c.normalised), c.index) << c.normalised;
        // The beats come from the same entry the index picks.
        EXPECT_EQ(lfoSyncDivisions(c.normalised), syncDivisions[(size_t)c.index].beats) << c.normalised;
    }
}
} // namespace
} // namespace vastrel
