/*
 * Tests for the strip holding the sub oscillator and noise controls: layout, captions, items and
 * tooltips, level texts, how a sub wave pick maps onto subMode and subWave, and that host or
 * preset changes only refresh the controls. The fixture builds one strip on one processor.
 * Refreshes are posted to the message thread, so tests pump it with runUntil or runPostedMessages
 * before reading what is shown. GestureCounter checks that a pick writes each parameter as one
 * gesture and that a refresh writes nothing.
 */
#include "ui/widgets/SourceUtilityStrip.h"
#include "CardTestSupport.h"
#include "UiEvents.h"
#include "processor/VastrelAudioProcessor.h"
#include "support/GestureCounter.h"
#include "support/Parameters.h"

#include <gtest/gtest.h>

namespace
{
using namespace vastrel;
using namespace vastrel::ui::widgets;
using namespace vastrel::test;

const juce::String minus = juce::String::fromUTF8("\xe2\x88\x92");

struct SourceUtilityStripTest : ::testing::Test
{
    VastrelAudioProcessor processor;
    SourceUtilityStrip strip{processor};

    // Every sub wave test reads and picks through the combo box inside the dropdown.
    juce::ComboBox& subWave() { return strip.getSubWaveDropdown().getComboBox(); }
    // A pick in the open dropdown, as the combo box reports it.
    void pick(int itemId) { subWave().setSelectedId(itemId, juce::sendNotificationSync); }
    // Rounds a choice parameter's raw value to its index.
    int index(const char* id) { return juce::roundToInt(rawValue(processor, id)); }
};
} // namespace

TEST_F(SourceUtilityStripTest, SectionsFieldsAndControlsSitWhereTheStripPlacesThem)
{
    // The strip sizes itself on construction, so no setBounds is needed first.
    EXPECT_EQ(strip.getBounds(), juce::Rectangle<int>(0, 0, 204, 312));
    const auto& layout = SourceUtilityStrip::layout();
    EXPECT_EQ(layout.subFrame, juce::Rectangle<int>(0, 0, 96, 312));
    EXPECT_EQ(layout.noiseFrame, juce::Rectangle<int>(108, 0, 96, 312));
    EXPECT_EQ(layout.subTitle, juce::Rectangle<int>(20, 8, 56, 22));
    EXPECT_EQ(layout.noiseTitle, juce::Rectangle<int>(128, 8, 56, 22));

    // Each grid stacks its fields from y 8 in rows of 93, 93 and 94 px with 8 px between them; a
    // field shows its control from (16, 52), 64 px wide and as high as the row leaves (41 or 42).
    auto* colour = strip.getNoiseColourToggle();
    ASSERT_NE(colour, nullptr);
    // Field rows start at 8, 8 + 93 + 8 = 109 and 109 + 93 + 8 = 210, ending at 304 = 8 + 296;
    // bounds are in strip coordinates, so a control sits 52 px below its field's top (8 + 52 = 60)
    // and the noise column is 108 px over (108 + 16 = 124).
    expectBounds(strip, {
                            {"SUB grid", &strip.getSubGrid(), {0, 8, 96, 296}},
                            {"NOISE grid", &strip.getNoiseGrid(), {108, 8, 96, 296}},
                            {"sub wave field", strip.getSubWaveDropdown().getParentComponent(), {0, 8, 96, 93}},
                            {"sub route field", strip.getSubRoute().getParentComponent(), {0, 109, 96, 93}},
                            {"sub level field", strip.getSubLevelChip().getParentComponent(), {0, 210, 96, 94}},
                            {"sub wave", &strip.getSubWaveDropdown(), {16, 60, 64, 41}},
                            {"sub route", &strip.getSubRoute(), {16, 161, 64, 41}},
                            {"sub level", &strip.getSubLevelChip(), {16, 262, 64, 42}},
                            {"noise colour", colour, {124, 60, 64, 41}},
                            {"noise route", &strip.getNoiseRoute(), {124, 161, 64, 41}},
                            {"noise level", &strip.getNoiseLevelChip(), {124, 262, 64, 42}},
                        });

    // The colour cells share the field's width with 4 px between them.
    EXPECT_EQ(colour->getGap(), 4);
    // The third cell's right edge at 64 means the cells fill the field's full width.
    EXPECT_EQ(colour->getCell(2).getRight(), 64);
}

TEST_F(SourceUtilityStripTest, LabelsItemsAndTooltips)
{
    juce::StringArray items;
    for (int i = 0; i < subWave().getNumItems(); ++i)
    {
        items.add(subWave().getItemText(i));
        // Item IDs start at 1, one above the item's position.
        EXPECT_EQ(subWave().getItemId(i), i + 1);
    }
    // The last item, the resonant pulse, lets presets that use it show their wave.
    EXPECT_EQ(items,
              juce::StringArray({"SINE", "SAW", "SQR", "PLS", "SPLS", "HALF", "RSAW", "RTRI", "RTRP", "PWM", "RPLS"}));
    EXPECT_EQ(subWave().getTitle(), "Sub wave");

    // Each control's parent must be the FieldBox that captions it.
    auto captionOf = [](juce::Component& control)
    { return dynamic_cast<FieldBox*>(control.getParentComponent())->getCaption(); };
    EXPECT_EQ(captionOf(strip.getSubWaveDropdown()), "WAVE");
    EXPECT_EQ(captionOf(strip.getSubRoute()), "ROUTE");
    EXPECT_EQ(captionOf(strip.getSubLevelChip()), "LEVEL");
    EXPECT_EQ(captionOf(*strip.getNoiseColourToggle()), "COLOUR");
    EXPECT_EQ(captionOf(strip.getNoiseRoute()), "ROUTE");
    EXPECT_EQ(captionOf(strip.getNoiseLevelChip()), "LEVEL");

    auto& colour = *strip.getNoiseColourToggle();
    const char* const cells[][2] = {{"W", "White noise."}, {"P", "Pink noise."}, {"B", "Brown noise."}};
    ASSERT_EQ(colour.getNumCells(), 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(colour.getCell(i).getButtonText(), cells[i][0]);
        EXPECT_EQ(colour.getCell(i).getTooltip(), cells[i][1]);
    }

    // Route switches: the tooltip names the side in force.
    EXPECT_EQ(strip.getSubRoute().displayText(), "DRV");
    EXPECT_EQ(strip.getSubRoute().getTooltip(), "Before drive and filter.");
    EXPECT_EQ(strip.getNoiseRoute().displayText(), "PRE");
    EXPECT_EQ(strip.getNoiseRoute().getTooltip(), "Noise before the filter.");
    // Writing 1 selects each switch's other side; the switches refresh through posted messages,
    // hence runUntil before reading.
    setParameter(processor, "subRouting", 1.0f);
    setParameter(processor, "noiseRouting", 1.0f);
    runUntil([this]
             { return ! strip.getSubRoute().hasPendingRefresh() && ! strip.getNoiseRoute().hasPendingRefresh(); });
    EXPECT_EQ(strip.getSubRoute().displayText(), "CLN");
    EXPECT_EQ(strip.getSubRoute().getTooltip(), "After drive and filter.");
    EXPECT_EQ(strip.getNoiseRoute().displayText(), "POST");
    EXPECT_EQ(strip.getNoiseRoute().getTooltip(), "Noise after the filter.");

    // The level chips show no label of their own; their tooltips hold until the first change.
    EXPECT_TRUE(strip.getSubLevelChip().getLabel().isEmpty());
    EXPECT_EQ(strip.getSubLevelChip().getTooltip(), "Sub oscillator level into the bass path.");
    EXPECT_EQ(strip.getNoiseLevelChip().getTooltip(), "Noise source level into the filter and amp envelope.");
}

TEST_F(SourceUtilityStripTest, LevelTexts)
{
    struct Case
    {
        const char* id;
        float value;
        juce::String expected;
    };
    const juce::String minusInfinity = minus + juce::String::fromUTF8("\xe2\x88\x9e dB");
    // Each level shows minus infinity only at its own floor: -120 for subLevel, where -119.96
    // already reads 120.0 dB, and -90 for noiseLevel, while -90 on subLevel is an ordinary -90.0
    // dB.
    const Case cases[] = {
        {"subLevel", -120.0f, minusInfinity},
        {"subLevel", -119.96f, minus + "120.0 dB"},
        {"subLevel", -90.0f, minus + "90.0 dB"}, // the noise floor is not the sub's
        {"subLevel", 0.0f, "0.0 dB"},
        {"noiseLevel", -90.0f, minusInfinity},
        {"noiseLevel", -6.0f, minus + "6.0 dB"},
    };
    for (const auto& c : cases)
    {
        // The text is read straight after the write with no message pumping, so the chip must
        // already show the new value.
        setParameter(processor, c.id, c.value);
        auto& chip = juce::String(c.id) == "subLevel" ? strip.getSubLevelChip() : strip.getNoiseLevelChip();
        EXPECT_EQ(chip.displayText(), c.expected) << c.id << " " << c.value;
    }
}

TEST_F(SourceUtilityStripTest, SubWavePicksWriteOnlyTheParametersThatChangeEachAsOneGesture)
{
    struct Case
    {
        const char* name;
        int modeBefore, waveBefore;
        int itemId;
        int mode, wave; // after the pick
        int modeGestures, waveGestures;
    };
    // With subMode 1 the item ID is subWave + 2 (RSAW 7 is wave 5, PWM 10 wave 8, SAW 2 wave 0,
    // RPLS 11 wave 9); SINE sets mode 0 and keeps the wave. Only a parameter whose value differs
    // gets a gesture, so re-picking the selected item writes nothing.
    const Case cases[] = {
        {"SINE keeps the wave", 1, 5, 1, 0, 5, 1, 0},
        {"RSAW from the sine: the wave is already 5", 0, 5, 7, 1, 5, 1, 0},
        {"PWM from the sine", 0, 0, 10, 1, 8, 1, 1},
        {"SAW from PWM: the mode is already 1", 1, 8, 2, 1, 0, 0, 1},
        {"RPLS", 1, 0, 11, 1, 9, 0, 1},
        {"the selected item again", 1, 3, 5, 1, 3, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        setParameter(processor, "subMode", static_cast<float>(c.modeBefore));
        setParameter(processor, "subWave", static_cast<float>(c.waveBefore));
        // Lets the strip show the starting state before counting, so its refresh does not land
        // inside the pick's counts.
        runUntil([this] { return ! strip.hasPendingSubWaveSync(); });

        GestureCounter gestures(processor);
        pick(c.itemId);
        EXPECT_EQ(index("subMode"), c.mode);
        EXPECT_EQ(index("subWave"), c.wave);
        EXPECT_TRUE(gestures.balanced());
        EXPECT_EQ(gestures.countsFor("subMode").begins, c.modeGestures);
        EXPECT_EQ(gestures.countsFor("subWave").begins, c.waveGestures);
        EXPECT_EQ(gestures.totalChanges(), c.modeGestures + c.waveGestures);
        // Every change must fall inside an open gesture.
        EXPECT_EQ(gestures.countsFor("subMode").openAtChange + gestures.countsFor("subWave").openAtChange,
                  gestures.totalChanges());

        runUntil([this] { return ! strip.hasPendingSubWaveSync(); });
        // After the pick's own refresh has run, the dropdown still shows the picked item.
        EXPECT_EQ(subWave().getSelectedId(), c.itemId);
    }
}

TEST_F(SourceUtilityStripTest, HostAndPresetChangesMoveEveryControlWithoutWritingBack)
{
    int picks = 0;
    // Counts every onChange call, applying the item as a real pick would; a refresh must change
    // the selection without triggering this.
    subWave().onChange = [this, &picks]
    {
        ++picks;
        strip.applySubWaveItem();
    };
    GestureCounter gestures(processor);

    setParameter(processor, "subMode", 1.0f);
    setParameter(processor, "subWave", 3.0f);
    // Two changes, one for each setParameter, counted before the strip refreshes.
    const int hostChanges = gestures.totalChanges();
    runUntil([this] { return ! strip.hasPendingSubWaveSync(); });
    // Mode 1 with wave 3 shows item 5.
    EXPECT_EQ(subWave().getSelectedId(), 5);
    EXPECT_EQ(subWave().getText(), "SPLS");

    processor.applyState(*presetWith({{"subMode", 0.0f},
                                      {"subRouting", 1.0f},
                                      {"subLevel", -12.0f},
                                      {"noiseColour", 2.0f},
                                      {"noiseRouting", 0.25f},
                                      {"noiseLevel", -30.0f}}));
    // From here on, new changes could only come from refreshes.
    const int presetChanges = gestures.totalChanges();
    runPostedMessages(); // every refresh the load posted
    EXPECT_EQ(subWave().getText(), "SINE");
    EXPECT_EQ(strip.getSubRoute().activeSide(), 1);
    EXPECT_EQ(strip.getSubLevelChip().displayText(), minus + "12.0 dB");
    EXPECT_TRUE(strip.getNoiseColourToggle()->getCell(2).getToggleState());
    EXPECT_FALSE(strip.getNoiseColourToggle()->getCell(0).getToggleState());
    // A routing between the two sides shows as a percentage: 0.25 reads 25%.
    EXPECT_EQ(strip.getNoiseRoute().displayText(), "25%");
    EXPECT_EQ(strip.getNoiseLevelChip().displayText(), minus + "30.0 dB");

    EXPECT_EQ(hostChanges, 2);
    EXPECT_EQ(gestures.totalChanges(), presetChanges) << "a refresh wrote a parameter";
    EXPECT_EQ(gestures.totalBegins(), 0);
    EXPECT_EQ(picks, 0) << "a refresh reported itself as a pick";
}

TEST_F(SourceUtilityStripTest, ASyncLeftPendingWhenTheStripGoesAwayIsDropped)
{
    // A second strip on the same processor, so its posted sync is queued beside the fixture
    // strip's.
    auto other = std::make_unique<SourceUtilityStrip>(processor);
    setParameter(processor, "subMode", 1.0f);
    EXPECT_TRUE(other->hasPendingSubWaveSync());
    other.reset();
    runPostedMessages(); // the dropped sync, and the fixture's strip's own
    // The fixture's strip still refreshes to the new mode, even though the destroyed strip's sync
    // was dropped.
    EXPECT_EQ(subWave().getText(), "SAW");
}
