/*
 * Keeps the engine's integer enumerations in step with the UI choice lists. Each list's length
 * must equal the enum's count, and its last index must carry the expected text. A few middle
 * entries are pinned too, so that an inserted or reordered name fails the test.
 */
#include "engine/Enumerations.h"
#include "processor/ChoiceLists.h"

#include <gtest/gtest.h>

namespace vastrel
{
namespace
{
TEST(Enumerations, FollowTheChoiceLists)
{
    struct Case
    {
        // These are references to the lists themselves, so the checks read the live choice arrays.
        const juce::StringArray& list;
        int count;
        int lastIndex;
        const char* lastText;
    };
    const Case cases[] = {
        {waveChoices, Wave::count, Wave::resPulse, "respulse"},
        {driveModeChoices, DriveMode::count, DriveMode::fold, "fold"},
        {filterModelChoices, FilterModel::count, FilterModel::phase, "phase"},
        {noiseColourChoices, NoiseColour::count, NoiseColour::brown, "brown"},
        {lfoShapeChoices, LfoShape::count, LfoShape::sampleAndHold, "s&h"},
        {phaseModeChoices, PhaseMode::count, PhaseMode::perNote, "per"},
        {modSourceChoices, ModSource::count, ModSource::dcwEnvOsc2, "dcw env osc 2"},
        {modDestinationChoices, ModDestination::count, ModDestination::osc2PulseWidth, "osc2 pw"},
    };
    // The message names each case by its last text, so a failure shows which list drifted.
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.list.size(), c.count) << c.lastText;
        EXPECT_EQ(c.list[c.lastIndex], c.lastText);
    }
    EXPECT_EQ(waveChoices[Wave::pwm], "pwm");
    EXPECT_EQ(waveChoices[Wave::sinePulse], "sinepulse");
    EXPECT_EQ(modSourceChoices[ModSource::lfo1], "lfo 1");
    EXPECT_EQ(modDestinationChoices[ModDestination::subDcw], "sub dcw");
    EXPECT_EQ(modDestinationChoices[ModDestination::lfo1Rate], "lfo1 rate");
    EXPECT_EQ(modDestinationChoices[ModDestination::noiseLevel], "noise level");
}
} // namespace
} // namespace vastrel
