/*
 * Tests OscCard against a real processor that a fixture shares between two cards, one for each
 * oscillator. The tests check the card's fixed layout, its captions, tooltips, parameter IDs and
 * matrix destinations, the knobs' value texts and the level detent, and how the wave cells follow
 * osc<N>Wave. A click on a cell writes the parameter in one gesture, but the lit cell changes only
 * when a posted sync brings the value back, which the tests wait for with runUntil or
 * runPostedMessages. GestureCounter shows that changes from the host or a preset are never written
 * back.
 */
#include "ui/widgets/OscCard.h"
#include "CardTestSupport.h"
#include "UiEvents.h"
#include "processor/VastrelAudioProcessor.h"
#include "support/GestureCounter.h"
#include "support/Parameters.h"
#include "ui/widgets/LiveComponentRegistry.h"

#include <gtest/gtest.h>

namespace
{
using namespace vastrel;
using namespace vastrel::ui::widgets;
using namespace vastrel::test;

// The sign that level texts put in front of negative decibel values, built from UTF-8 bytes.
const juce::String minus = juce::String::fromUTF8("\xe2\x88\x92");

struct OscCardTest : ::testing::Test
{
    VastrelAudioProcessor processor;
    OscCard osc1{processor, 1};
    OscCard osc2{processor, 2};

    // Index of the one cell whose toggle is on, or -1 if none is; two lit cells fail the test,
    // since the cells form a radio group.
    int litCell(OscCard& card)
    {
        int lit = -1;
        for (int wave = 0; wave < OscCard::waveCount; ++wave)
            if (card.getWaveCell(wave).getToggleState())
            {
                EXPECT_EQ(lit, -1) << "two cells lit";
                lit = wave;
            }
        return lit;
    }

    // A click at (10, 10) in the cell's own coordinates, which falls inside a 28 by 24 cell.
    void clickCell(OscCard& card, int wave)
    {
        auto& cell = card.getWaveCell(wave);
        MouseDriver mouse(cell);
        mouse.click({10.0f, 10.0f});
    }
};
} // namespace

TEST_F(OscCardTest, ChildrenSitWhereTheCardPlacesThem)
{
    // The card sits at the origin, so the children's bounds below are also offsets into the card.
    EXPECT_EQ(osc1.getBounds(), juce::Rectangle<int>(0, 0, 420, 312));
    expectBounds(osc1, {
                           {"visualiser", &osc1.getVisualiser(), {16, 62, 172, 126}},
                           {"envelope", &osc1.getEnvelopeEditor(), {232, 62, 172, 126}},
                           {"knob row", &osc1.getKnobRow(), {216, 216, 105, 96}},
                           {"SEMI", &osc1.getSemiChip(), {333, 216, 41, 96}},
                           {"FINE", &osc1.getFineChip(), {378, 216, 42, 96}},
                           {"wave 0", &osc1.getWaveCell(0), {16, 232, 28, 24}},
                           {"wave 4", &osc1.getWaveCell(4), {160, 232, 28, 24}},
                           {"wave 5", &osc1.getWaveCell(5), {16, 264, 28, 24}},
                           {"wave 9", &osc1.getWaveCell(9), {160, 264, 28, 24}},
                           // Two columns of (105 - 12) / 2 px in the row, the knobs 96 high.
                           {"DCW", &osc1.getDcwKnob(), {216, 216, 46, 96}},
                           {"LEVEL", &osc1.getLevelKnob(), {274, 216, 47, 96}},
                       });
    // The envelope's graph is the 30 px strip over its knobs.
    EXPECT_EQ(osc1.getEnvelopeEditor().getGraphRow().getBounds(), juce::Rectangle<int>(0, 0, 172, 30));
    // layout() is called on the class itself, so these rectangles do not depend on either card.
    EXPECT_EQ(OscCard::layout().title, juce::Rectangle<int>(20, 8, 164, 22));
    EXPECT_EQ(OscCard::layout().envelopeCaption, juce::Rectangle<int>(236, 8, 164, 22));

    // No two wave cells overlap, and each card has its own radio group.
    for (int a = 0; a < OscCard::waveCount; ++a)
        for (int b = a + 1; b < OscCard::waveCount; ++b)
            EXPECT_FALSE(osc1.getWaveCell(a).getBounds().intersects(osc1.getWaveCell(b).getBounds())) << a << " " << b;
    // Separate group IDs keep a click on one card from turning off the other card's lit cell.
    EXPECT_NE(osc1.getRadioGroupId(), osc2.getRadioGroupId());
    EXPECT_EQ(osc2.getWaveCell(3).getRadioGroupId(), osc2.getRadioGroupId());
}

// Captions and the DCW and LEVEL tooltips are the same on both cards, while the pitch tooltips and
// the parameter IDs carry the oscillator's number. The matrix destinations are found by scanning
// liveComponentsOf for each knob's address, and stay -1 if the knob was never registered.
TEST_F(OscCardTest, CaptionsTooltipsAndModulationDestinationsFollowTheOscillator)
{
    struct Case
    {
        OscCard* card;
        const char* oscName;
        int dcwDestination, levelDestination;
    };
    for (const auto& c : {Case{&osc1, "OSC 1", 4, 8}, Case{&osc2, "OSC 2", 5, 9}})
    {
        SCOPED_TRACE(c.oscName);
        auto& card = *c.card;
        EXPECT_EQ(card.getDcwKnob().getCaption(), "DCW");
        EXPECT_EQ(card.getLevelKnob().getCaption(), "LEVEL");
        EXPECT_EQ(card.getDcwKnob().getTooltip(), "Phase distortion amount for this oscillator.");
        EXPECT_EQ(card.getLevelKnob().getTooltip(), "Oscillator level into the main filter.");
        EXPECT_EQ(card.getSemiChip().getLabel(), "SEMI");
        EXPECT_EQ(card.getFineChip().getLabel(), "FINE");
        EXPECT_EQ(card.getSemiChip().getTooltip(), juce::String(c.oscName) + " coarse pitch in semitones.");
        EXPECT_EQ(card.getFineChip().getTooltip(), juce::String(c.oscName) + " fine pitch in cents.");

        const auto prefix = "osc" + juce::String(card.getOscillator());
        EXPECT_EQ(card.getSemiChip().getParameterID(), prefix + "Semitone");
        EXPECT_EQ(card.getFineChip().getParameterID(), prefix + "Fine");

        int dcw = -1, level = -1;
        for (const auto& entry : ui::matrix::liveComponentsOf(processor))
        {
            if (entry.knob == &card.getDcwKnob())
                dcw = entry.destination;
            if (entry.knob == &card.getLevelKnob())
                level = entry.destination;
        }
        EXPECT_EQ(dcw, c.dcwDestination);
        EXPECT_EQ(level, c.levelDestination);
    }
}

// Each value is set on the parameter and read back as the knob's text: 0.25 of DCW depth shows as
// 25%, and levels show one decimal place in dB.
TEST_F(OscCardTest, KnobTextsAndTheLevelDetent)
{
    struct Case
    {
        const char* id;
        float value;
        juce::String expected;
    };
    const Case cases[] = {
        {"osc1DcwDepth", 0.25f, "25%"},           {"osc1DcwDepth", 1.0f, "100%"},
        {"osc1Level", -6.0f, minus + "6.0 dB"},   {"osc1Level", 3.0f, "3.0 dB"},
        {"osc1Level", -60.0f, minus + "60.0 dB"},
    };
    for (const auto& c : cases)
    {
        setParameter(processor, c.id, c.value);
        auto& knob = juce::String(c.id).endsWith("Level") ? osc1.getLevelKnob() : osc1.getDcwKnob();
        EXPECT_EQ(knob.getValueText(), c.expected) << c.id << " " << c.value;
    }

    // Levels within half a decibel of 0 dB snap there while dragging; beyond they do not.
    auto& level = osc1.getLevelKnob();
    // Within ±0.5 dB the value snaps to 0, with -0.5 itself still snapping, while 0.6 passes
    // through unchanged.
    EXPECT_EQ(level.snapValue(0.4, juce::Slider::absoluteDrag), 0.0);
    EXPECT_EQ(level.snapValue(-0.5, juce::Slider::absoluteDrag), 0.0);
    EXPECT_EQ(level.snapValue(0.6, juce::Slider::absoluteDrag), 0.6);
}

// The click on wave 6 must write exactly one change, and it must come while its gesture is open
// (openAtChange 1).
TEST_F(OscCardTest, CellClickSetsTheWaveAsOneGestureAndLightsOnlyWhenTheChangeComesBack)
{
    ASSERT_EQ(litCell(osc1), 0);
    GestureCounter gestures(processor);

    // The selected wave again: nothing written, no gesture.
    clickCell(osc1, 0);
    // The click on the wave already selected writes nothing and opens no gesture.
    EXPECT_EQ(gestures.totalBegins(), 0);
    EXPECT_EQ(gestures.totalChanges(), 0);

    // Wave 6 is picked here, and the parameter reads 6 once the click returns.
    clickCell(osc1, 6);
    const auto counts = gestures.countsFor("osc1Wave");
    EXPECT_EQ(counts.begins, 1);
    EXPECT_EQ(counts.ends, 1);
    EXPECT_EQ(counts.changes, 1);
    EXPECT_EQ(counts.openAtChange, 1);
    EXPECT_EQ(gestures.totalChanges(), 1);
    EXPECT_EQ(
        processor.apvts.getParameter("osc1Wave")->convertFrom0to1(processor.apvts.getParameter("osc1Wave")->getValue()),
        6.0f);
    // The click did not toggle the cell by itself.
    EXPECT_EQ(litCell(osc1), 0);
    EXPECT_TRUE(osc1.hasPendingWaveSync());

    // runUntil drives the message loop until the posted sync has run and lit the cell.
    runUntil([this] { return ! osc1.hasPendingWaveSync(); });
    EXPECT_EQ(litCell(osc1), 6);
    // The other card's cells are in another radio group: its selection stays.
    EXPECT_EQ(litCell(osc2), 0);
    EXPECT_TRUE(gestures.balanced());
}

// osc2's wave, DCW and level come from host-side writes, its pitch and envelope attack from a
// preset, and osc1's wave from the same preset.
TEST_F(OscCardTest, HostAndPresetChangesMoveEveryControlWithoutWritingBack)
{
    GestureCounter gestures(processor);

    // The host, from outside any gesture of the card.
    setParameter(processor, "osc2Wave", 7.0f);
    setParameter(processor, "osc2DcwDepth", 0.5f);
    setParameter(processor, "osc2Level", -12.0f);
    // A preset load.
    processor.applyState(
        *presetWith({{"osc2Semitone", -7.0f}, {"osc2Fine", 12.0f}, {"osc2DcwAttack", 1.0f}, {"osc1Wave", 3.0f}}));
    const int changesBefore = gestures.totalChanges();
    // The count is taken before the syncs run, so any write made by a refresh would raise it.
    runUntil([this] { return ! osc1.hasPendingWaveSync() && ! osc2.hasPendingWaveSync(); });

    EXPECT_EQ(litCell(osc2), 7);
    EXPECT_EQ(litCell(osc1), 3);
    EXPECT_DOUBLE_EQ(osc2.getDcwKnob().getValue(), 0.5);
    EXPECT_DOUBLE_EQ(osc2.getLevelKnob().getValue(), -12.0);
    EXPECT_EQ(osc2.getSemiChip().displayText(), "-7 st");
    EXPECT_EQ(osc2.getFineChip().displayText(), "12.0 " + juce::String::fromUTF8("\xc2\xa2"));
    EXPECT_NEAR(osc2.getEnvelopeEditor().getKnobRow().getKnob(0).getValue(), 1.0, 1e-4);

    // No refresh wrote anything back.
    EXPECT_EQ(gestures.totalChanges(), changesBefore);
    EXPECT_EQ(gestures.totalBegins(), 0);
}

// Setting the wave posts a sync for the temporary card; destroying the card before the message
// loop runs must drop that sync without touching the freed card.
TEST_F(OscCardTest, AWaveChangeLeftPendingWhenTheCardGoesAwayIsDropped)
{
    auto card = std::make_unique<OscCard>(processor, 1);
    setParameter(processor, "osc1Wave", 2.0f);
    EXPECT_TRUE(card->hasPendingWaveSync());
    card.reset();
    // The fixture's osc1 got its own sync for the same change, so it still lights cell 2.
    runPostedMessages(); // the posted sync finds no card and does nothing; the fixture's card follows
    EXPECT_EQ(litCell(osc1), 2);
}
