/*
 * Exercises the ADSR envelope widgets against a real processor's parameter tree. AdsrRow in graph
 * mode places four drag handles in a plot, picks them by distance and turns drags into normalised
 * parameter values; in knob mode it follows the same parameters through knobs. A row only sees
 * parameter values when its timerCallback polls them, so the tests call it directly after each
 * change instead of waiting for the timer. AdsrEnvelopeEditor stacks a graph row over a knob row
 * beside an optional caller-owned side component, and AmpEnvelopePanel places a title and one
 * editor in a card. Two tests also write snapshot images after checking pixels.
 */
#include "VisualiserTestSupport.h"
#include "processor/VastrelAudioProcessor.h"
#include "support/GestureCounter.h"
#include "support/PaletteFixture.h"
#include "support/Parameters.h"
#include "ui/ThemeColours.h"
#include "ui/widgets/AdsrEnvelopeEditor.h"
#include "ui/widgets/AdsrRow.h"
#include "ui/widgets/AmpEnvelopePanel.h"

#include <gtest/gtest.h>

namespace
{
using namespace vastrel::ui::widgets;
using namespace vastrel::test;

// Parameter IDs in stage order; setStages and the drag checks index this array by stage number 0
// to 3, so the order must match attack, decay, sustain, release.
const char* const ampIDs[] = {"ampAttack", "ampDecay", "ampSustain", "ampRelease"};

// Each test gets a fresh processor and a graph-mode row bound to the amp envelope.
struct EnvelopeEditor : ::testing::Test
{
    // Declared before the row so the parameter tree exists when the row's initialiser binds to it,
    // since members are built in declaration order.
    vastrel::VastrelAudioProcessor processor;
    AdsrRow row{processor.apvts, "ampAttack", "ampDecay", "ampSustain", "ampRelease"};

    // Puts the built-in dark theme back after every test, so the palette applied in the
    // thirty-pixel test does not colour the tests that follow.
    void TearDown() override { vastrel::ui::applyBuiltInTheme("dark"); }

    // Takes normalised values and sends each through the host path, as automation would.
    void setStages(float attack, float decay, float sustain, float release)
    {
        const float values[] = {attack, decay, sustain, release};
        for (int stage = 0; stage < 4; ++stage)
            processor.apvts.getParameter(ampIDs[stage])->setValueNotifyingHost(values[stage]);
        // Without this poll the row would still hold the previous values and the handles would not
        // move.
        row.timerCallback();
    }
};

// Compares both coordinates within a thousandth of a pixel and labels any failure with what.
void expectPoint(juce::Point<float> actual, juce::Point<float> expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1.0e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1.0e-3f) << what;
}
} // namespace

TEST_F(EnvelopeEditor, HandlesLaySideBySideWithTheSustainAlwaysOneUnitWide)
{
    // The default row: a plot of 264 by 125 from (8, 8).
    EXPECT_EQ(row.getPlotArea(), juce::Rectangle<float>(8.0f, 8.0f, 264.0f, 125.0f));

    // Before the first poll: attack 0.1, decay 0.1, sustain 0.7, release 0.2 of 1.4 units.
    AdsrRow fresh(processor.apvts, "ampAttack", "ampDecay", "ampSustain", "ampRelease");
    // The peak sits 0.1 of 1.4 units across, which is 264 × 0.1 / 1.4 = 264 / 14 px right of the
    // plot's left edge, and the release end lands on the plot's bottom-right corner.
    auto handles = *fresh.getHandlePositions();
    expectPoint(handles[0], {8.0f + 264.0f / 14.0f, 8.0f}, "stand-in peak");
    expectPoint(handles[3], {272.0f, 133.0f}, "stand-in release end");

    // With every stage at zero only the one-unit sustain has width, so it spans all 264 px: peak
    // and decay end share x = 8, the peak at the top and the decay end on the bottom edge at 8 +
    // 125 = 133.
    setStages(0.0f, 0.0f, 0.0f, 0.0f);
    handles = *row.getHandlePositions();
    expectPoint(handles[0], {8.0f, 8.0f}, "all zero: peak top left");
    expectPoint(handles[1], {8.0f, 133.0f}, "all zero: decay end bottom left");
    expectPoint(handles[2], {272.0f, 133.0f}, "all zero: sustain end bottom right");
    expectPoint(handles[3], {272.0f, 133.0f}, "all zero: release end bottom right");

    // All at one makes four units of 264 / 4 = 66 px each, so handle i sits at 8 + 66 × (i + 1),
    // and a sustain of one lifts the decay end to the top.
    setStages(1.0f, 1.0f, 1.0f, 1.0f);
    handles = *row.getHandlePositions();
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(handles[(size_t)i].x, 8.0f + 66.0f * (float)(i + 1), 1.0e-3f) << "all one: quarters";
    EXPECT_FLOAT_EQ(handles[1].y, 8.0f); // sustain at the top
}

TEST_F(EnvelopeEditor, PickingReachesTwelvePixelsAndTiesGoToTheLaterHandle)
{
    // All zero puts the peak at (8, 8), the decay end at (8, 133), and both the sustain and
    // release ends at (272, 133).
    setStages(0.0f, 0.0f, 0.0f, 0.0f);
    struct Case
    {
        juce::Point<float> press;
        int handle;
    };
    // (272, 140) is 7 px from both coincident ends; (8, 125) is 8 px from the decay end but 117 px
    // from the peak.
    const Case cases[] = {
        {{20.0f, 8.0f}, AdsrRow::attackPeak},    // 12 px from the peak
        {{20.5f, 8.0f}, AdsrRow::noHandle},      // 12.5 px from every handle
        {{272.0f, 140.0f}, AdsrRow::releaseEnd}, // sustain and release ends coincide: the later wins
        {{8.0f, 125.0f}, AdsrRow::decayEnd},
    };
    for (const auto& c : cases)
        EXPECT_EQ(row.handleAt(c.press), c.handle) << c.press.toString();

    // Two handles at the same distance in a row only 30 px high: peak (8, 8), decay end (8, 22).
    row.setSize(280, 30);
    // A 30 px row leaves a plot 14 px high, so (8, 15) is 7 px from both handles and the tie goes
    // to the decay end, while (8, 14) is 6 px from the peak and 8 px from the decay end.
    EXPECT_EQ(row.handleAt({8.0f, 15.0f}), AdsrRow::decayEnd);
    EXPECT_EQ(row.handleAt({8.0f, 14.0f}), AdsrRow::attackPeak);

    // A press that picks nothing makes the following drag change nothing.
    row.setSize(280, 141);
    // The row is back at 280 by 141, whose plot is 264 by 125; (150, 60) is more than 12 px from
    // every handle, so the drag finds nothing to move.
    GestureCounter gestures(processor);
    dragAcross(row, {150.0f, 60.0f}, {10.0f, 10.0f});
    EXPECT_EQ(gestures.totalChanges(), 0);
}

TEST_F(EnvelopeEditor, DragsMoveTheirStagesWithoutAGestureAndTheDecayEndMovesTwo)
{
    struct Case
    {
        int handle;
        float dx, dy;
        std::array<float, 4> expected; // attack, decay, sustain, release after the drag
    };
    // From 0.2, 0.2, 0.5, 0.2 in a plot of 264 by 125: 26.4 px and 12.5 px are a tenth.
    const Case cases[] = {
        {AdsrRow::attackPeak, 26.4f, -50.0f, {0.3f, 0.2f, 0.5f, 0.2f}},
        {AdsrRow::decayEnd, 26.4f, -12.5f, {0.2f, 0.3f, 0.6f, 0.2f}}, // diagonally: decay and sustain
        {AdsrRow::sustainEnd, 50.0f, 25.0f, {0.2f, 0.2f, 0.3f, 0.2f}},
        {AdsrRow::releaseEnd, -52.8f, 0.0f, {0.2f, 0.2f, 0.5f, 0.0f}},
        {AdsrRow::decayEnd, 2000.0f, -2000.0f, {0.2f, 1.0f, 1.0f, 0.2f}}, // held at the ends
        {AdsrRow::attackPeak, -2000.0f, 0.0f, {0.0f, 0.2f, 0.5f, 0.2f}},
    };
    GestureCounter gestures(processor);
    for (const auto& c : cases)
    {
        // Every case starts from the same values, so each drag is measured from one known layout.
        setStages(0.2f, 0.2f, 0.5f, 0.2f);
        // Handle constants count from one, so attackPeak takes position index 0 after the
        // subtraction.
        const auto from = (*row.getHandlePositions())[(size_t)c.handle - 1];
        // Confirms the press lands on the intended handle; a miss would turn the drag into a no-op
        // and hide the real failure.
        ASSERT_EQ(row.handleAt(from), c.handle);
        // Drags scale by the plot, not by the unit widths. So +26.4 px is 26.4 / 264 = 0.1 along
        // the time axis and −12.5 px is 12.5 / 125 = 0.1 upward, moving the decay end's decay 0.2
        // → 0.3 and sustain 0.5 → 0.6. The peak ignores its −50 px of height, the sustain end
        // ignores its 50 px of width, and the 2000 px drags clamp at 0 and 1.
        dragAcross(row, from, from.translated(c.dx, c.dy));
        for (int stage = 0; stage < 4; ++stage)
            EXPECT_NEAR(normalised(processor, ampIDs[stage]), c.expected[(size_t)stage], 1.0e-4f)
                << "handle " << c.handle << ", " << ampIDs[stage];
        // Releasing the mouse clears the dragged handle, so no drag carries over into the next
        // case.
        EXPECT_EQ(row.getDraggedHandle(), AdsrRow::noHandle);
    }
    // The drags wrote values without ever beginning a host gesture.
    EXPECT_EQ(gestures.totalBegins(), 0);
    EXPECT_GT(gestures.totalChanges(), 0);
}

TEST_F(EnvelopeEditor, PollRepaintsTheGraphOnlyWhenAValueMoved)
{
    // A second row on the same parameters, switched to knob mode.
    AdsrRow knobs(processor.apvts, "ampAttack", "ampDecay", "ampSustain", "ampRelease");
    knobs.setMode(AdsrRow::Mode::knobs);
    // Only the graph row polls on a timer; the knob-mode row has its timer stopped.
    EXPECT_TRUE(row.isTimerRunning());
    EXPECT_FALSE(knobs.isTimerRunning()); // the knobs follow through their attachments
    // One poll each first, so the counters below see only the changes the steps make.
    row.timerCallback();
    knobs.timerCallback();
    RepaintCounter graphRepaints(row);
    RepaintCounter knobRepaints(knobs);

    struct Step
    {
        const char* id;
        float delta;
        int graphRepaints;
    };
    // A delta of 0.000005 is below what the poll counts as a change, so it causes no repaint,
    // while a real change repaints once over three polls rather than once per poll.
    const Step steps[] = {
        {nullptr, 0.0f, 0},         // a still patch
        {"ampDecay", 0.000005f, 0}, // within the poll's step
        {"ampDecay", 0.1f, 1},      // host automation shows at the next poll
        {"ampSustain", -0.2f, 1},   //
        {"filterAttack", 0.1f, 0},  // another envelope
    };
    for (const auto& step : steps)
    {
        graphRepaints.reset();
        knobRepaints.reset();
        if (step.id != nullptr)
        {
            auto* parameter = processor.apvts.getParameter(step.id);
            parameter->setValueNotifyingHost(parameter->getValue() + step.delta);
        }
        // Three polls per step show that a change repaints only at the first poll that sees it.
        for (int tick = 0; tick < 3; ++tick)
        {
            row.timerCallback();
            knobs.timerCallback();
        }
        EXPECT_EQ(graphRepaints.count(), step.graphRepaints) << (step.id != nullptr ? step.id : "still");
        // The knob row has no graph for the poll to repaint; only its knobs repaint themselves.
        for (const auto& area : knobRepaints.areas())
            EXPECT_NE(area, knobs.getLocalBounds());
    }

    // A knob edit reaches the graph the same way.
    knobs.getKnob(0).setValueAsGesture(4.0); // seconds: the top of the range
    // The attack knob set to 4 s reaches the graph through the shared parameter and shows in the
    // polled values as normalised 1.
    graphRepaints.reset();
    row.timerCallback();
    EXPECT_EQ(graphRepaints.count(), 1);
    EXPECT_FLOAT_EQ(row.getPolledValues()[0], 1.0f);
}

TEST_F(EnvelopeEditor, AGraphThirtyPixelsHighStillDraws)
{
    // Pure red for the primary accent and pure green for the mod ring let the snapshot's pixels be
    // told apart by colour.
    applyPalette({{"accent", "primary", 0xffff0000u}, {"accent", "modRing", 0xff00ff00u}});
    row.setSize(280, 30);
    setStages(0.2f, 0.3f, 0.6f, 0.3f);
    // A 30 px row leaves 30 − 8 − 8 = 14 px of plot height, the same margins that give 125 px in a
    // 141 px row.
    EXPECT_EQ(row.getPlotArea().getHeight(), 14.0f);
    const auto image = snapshotComponent(row);
    const auto curve = boundsOfPixels(image, isReddish);
    // Even at that height the red curve must span at least 200 of the plot's 264 px.
    EXPECT_GE(curve.getWidth(), 200);
    EXPECT_FALSE(boundsOfPixels(image, isGreenish).isEmpty());
    EXPECT_TRUE(writeSnapshot(row, "adsr-graph-30px"));

    // Without a plot: the panel only, no handles, no drags.
    row.setSize(280, 16);
    // At 16 px the margins leave no plot height, so the row has no handle positions, draws no
    // curve and picks nothing.
    EXPECT_FALSE(row.getHandlePositions().has_value());
    EXPECT_TRUE(boundsOfPixels(snapshotComponent(row), isReddish).isEmpty());
    EXPECT_EQ(row.handleAt({8.0f, 8.0f}), AdsrRow::noHandle);
}

TEST_F(EnvelopeEditor, AMissingParameterShowsAtZeroAndItsDragsDoNothing)
{
    // The decay ID names no parameter in the tree.
    AdsrRow partial(processor.apvts, "ampAttack", "noSuchDecay", "ampSustain", "ampRelease");
    // Its knob, bound to nothing, rests at its minimum.
    EXPECT_EQ(partial.getKnob(1).getValue(), partial.getKnob(1).getMinimum()); // unbound
    processor.apvts.getParameter("ampSustain")->setValueNotifyingHost(0.5f);
    partial.timerCallback();
    // The poll reads the missing stage as 0.
    EXPECT_EQ(partial.getPolledValues()[1], 0.0f);

    // A decay-end drag still moves the sustain.
    const auto from = (*partial.getHandlePositions())[1];
    // The 50 px sideways would move the decay, which has no parameter, so only the upward 12.5 px
    // acts: 12.5 / 125 = 0.1 raises sustain from 0.5 to 0.6.
    dragAcross(partial, from, from.translated(50.0f, -12.5f));
    EXPECT_NEAR(normalised(processor, "ampSustain"), 0.6f, 1.0e-4f);
}

TEST_F(EnvelopeEditor, EditorStacksTheGraphOverTheKnobsWithAnOptionalSideComponent)
{
    AdsrEnvelopeEditor editor(processor.apvts, "ampAttack", "ampDecay", "ampSustain", "ampRelease");
    juce::Component side;
    struct Case
    {
        int w, h;
        bool withSide;
        juce::Rectangle<int> graph, knobs, side;
    };
    // Knobs keep 88 px with an 8 px gap above them, and the graph takes the rest: 234 − 88 − 8 =
    // 138 and 100 − 88 − 8 = 4. At 60 px there is no room for a graph, so the gap goes too. A 52
    // px side component plus an 8 px gap pushes the knobs to x = 60, and at 56 px wide the gap
    // shrinks to 4, leaving the knobs zero width.
    const Case cases[] = {
        {280, 234, false, {0, 0, 280, 138}, {0, 146, 280, 88}, {}},
        {280, 234, true, {0, 0, 280, 138}, {60, 146, 220, 88}, {0, 146, 52, 88}},
        {280, 100, true, {0, 0, 280, 4}, {60, 12, 220, 88}, {0, 12, 52, 88}},
        {280, 60, true, {0, 0, 280, 0}, {60, 0, 220, 60}, {0, 0, 52, 60}},    // no graph, no gap
        {56, 234, true, {0, 0, 56, 138}, {56, 146, 0, 88}, {0, 146, 52, 88}}, // the side gap shrinks
    };
    for (const auto& c : cases)
    {
        editor.setSideComponent(c.withSide ? &side : nullptr);
        editor.setSize(c.w, c.h);
        // Called directly because setSize does not trigger resized when the size is the same as in
        // the previous case.
        editor.resized();
        EXPECT_EQ(editor.getGraphRow().getBounds(), c.graph) << c.w << "x" << c.h;
        EXPECT_EQ(editor.getKnobRow().getBounds(), c.knobs) << c.w << "x" << c.h;
        if (c.withSide)
        {
            EXPECT_EQ(side.getBounds(), c.side) << c.w << "x" << c.h;
        }
        // Passing nullptr detaches the side component, so it is no longer the editor's child.
        EXPECT_EQ(side.getParentComponent(), c.withSide ? &editor : nullptr);
    }

    // The editor's two rows are the same AdsrRow type, one in each mode.
    EXPECT_EQ(editor.getGraphRow().getMode(), AdsrRow::Mode::graph);
    EXPECT_EQ(editor.getKnobRow().getMode(), AdsrRow::Mode::knobs);
}

TEST_F(EnvelopeEditor, EditorLeavesItsSideComponentToItsOwner)
{
    // The side component outlives the first editor, which on destruction removes it as a child but
    // leaves it allocated.
    auto side = std::make_unique<juce::Component>();
    {
        AdsrEnvelopeEditor editor(processor.apvts, "ampAttack", "ampDecay", "ampSustain", "ampRelease");
        editor.setSideComponent(side.get());
    }
    EXPECT_EQ(side->getParentComponent(), nullptr); // removed, not deleted

    // An owner that deletes the side component first leaves the editor nothing to remove.
    auto editor =
        std::make_unique<AdsrEnvelopeEditor>(processor.apvts, "ampAttack", "ampDecay", "ampSustain", "ampRelease");
    // The side component is deleted while still attached; the test has no expectation and passes
    // as long as destroying the editor afterwards does not touch it.
    editor->setSideComponent(side.get());
    side.reset();
    editor.reset();
}

TEST_F(EnvelopeEditor, KnobRowShowsTimesAndSustainInTheirUnits)
{
    AdsrEnvelopeEditor editor(processor.apvts, "ampAttack", "ampDecay", "ampSustain", "ampRelease");
    auto& knobs = editor.getKnobRow();
    struct Case
    {
        const char* id;
        int stage;
        float value;
        const char* text;
    };
    // Times go in as seconds: 0.25 s shows as 250ms, 0.0994 s rounds to 99ms, and 1.5 s switches
    // to seconds with one decimal. Sustain shows as a percentage, 0.7 as 70 %.
    const Case cases[] = {
        {"ampAttack", 0, 0.25f, "250ms"}, {"ampDecay", 1, 0.0994f, "99ms"}, {"ampDecay", 1, 1.5f, "1.5s"},
        {"ampRelease", 3, 4.0f, "4.0s"},  {"ampSustain", 2, 0.7f, "70 %"},  {"ampSustain", 2, 0.0f, "0 %"},
    };
    for (const auto& c : cases)
    {
        setParameter(processor, c.id, c.value);
        EXPECT_EQ(knobs.getKnob(c.stage).getValueText(), c.text) << c.id << " " << c.value;
    }
    // The knob row captions each knob with one letter of ADSR in stage order, while the graph
    // row's knobs carry full words.
    for (int stage = 0; stage < 4; ++stage)
        EXPECT_EQ(knobs.getKnob(stage).getCaption(), juce::String::charToString("ADSR"[stage]));
    EXPECT_EQ(editor.getGraphRow().getKnob(0).getCaption(), "ATTACK");
}

TEST_F(EnvelopeEditor, AmpCardPlacesItsTitleAndEditor)
{
    AmpEnvelopePanel panel(processor.apvts);
    // The panel starts at 312 by 312, and layoutFor gives the same rectangles the panel applies to
    // its editor.
    EXPECT_EQ(panel.getBounds(), juce::Rectangle<int>(0, 0, 312, 312));
    const auto layout = AmpEnvelopePanel::layoutFor(312, 312);
    EXPECT_EQ(layout.title, juce::Rectangle<int>(20, 8, 272, 22));
    EXPECT_EQ(layout.editor, juce::Rectangle<int>(16, 62, 280, 234));
    EXPECT_EQ(panel.getEditor().getBounds(), layout.editor);

    auto& graph = panel.getEditor().getGraphRow();
    // Inside the panel the editor is 280 by 234, so the graph row is 138 high and its plot 138 −
    // 16 = 122 px, three less than a 141 px row's 125.
    EXPECT_EQ(graph.getBounds(), juce::Rectangle<int>(0, 0, 280, 138));
    EXPECT_EQ(graph.getPlotArea(), juce::Rectangle<float>(8.0f, 8.0f, 264.0f, 122.0f));
    EXPECT_EQ(panel.getEditor().getKnobRow().getBounds(), juce::Rectangle<int>(0, 146, 280, 88));

    // Polls once so the snapshot draws the current parameter values.
    panel.getEditor().getGraphRow().timerCallback();
    EXPECT_TRUE(writeSnapshot(panel, "amp-envelope-panel"));
}
