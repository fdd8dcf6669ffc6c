/*
 * Unit tests of KnobWidget, both alone and as placed inside OscCard and LfoCard. They cover the
 * size geometry and layout, painted colours checked on snapshots under a test palette, and the
 * arithmetic of drags, Shift, the centre detent and key steps. Modulation ring drags are checked
 * through DepthFixture's callbacks. Further tests cover the inline editor's parsing and placement,
 * the context menu's items and how its result ids are handled, source drops, and the timed pulses.
 * Input is driven with MouseDriver, direct handler calls or peer calls. Tests that need a real
 * window or the clipboard skip when there is no display, and tests that set a palette call
 * applyPalette({}) before they end.
 */
#include "ui/widgets/KnobWidget.h"
#include "UiEvents.h"
#include "processor/VastrelAudioProcessor.h"
#include "support/PaletteFixture.h"
#include "support/Snapshot.h"
#include "ui/TextStyles.h"
#include "ui/widgets/LfoCard.h"
#include "ui/widgets/OscCard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{
using namespace vastrel::ui::widgets;
using namespace vastrel::test;

const juce::String modulateFromText = "Modulate from";

// One line per item: "id text", "> text" for a submenu, "[text]" for a section header, "---".
juce::StringArray describe(const juce::PopupMenu& menu)
{
    // The iterator here is not recursive, so a sub-menu shows up as a single "> text" line and its
    // items are not listed.
    juce::StringArray lines;
    juce::PopupMenu::MenuItemIterator items(menu);
    while (items.next())
    {
        const auto& item = items.getItem();
        if (item.isSeparator)
            lines.add("---");
        else if (item.isSectionHeader)
            lines.add("[" + item.text + "]");
        else if (item.subMenu != nullptr)
            lines.add("> " + item.text);
        else
            lines.add(juce::String(item.itemID) + " " + item.text);
    }
    return lines;
}

// Builds a StringArray from juce::String values, so entries made by concatenation with
// modulateFromText compare directly with describe's output.
juce::StringArray lines(std::initializer_list<juce::String> texts)
{
    juce::StringArray array;
    for (const auto& text : texts)
        array.add(text);
    return array;
}

// A knob with a modulation depth held here, as the wiring would hold it in a slot.
struct DepthFixture
{
    // The knob's ring reads and writes depth through these lambdas, which capture this, so the
    // fixture must outlive every use of the knob. begins and ends count the gesture calls.
    explicit DepthFixture(KnobWidget& knob)
    {
        knob.setHasModulation(true);
        knob.setModulationDepthCallbacks([this] { return depth; }, [this] { ++begins; }, [this](float d) { depth = d; },
                                         [this] { ++ends; });
    }

    float depth = 0.0f;
    int begins = 0, ends = 0;
};

juce::Point<float> ringPoint(const KnobWidget& knob)
{
    const auto layout = knob.computeLayout();
    return layout.centre.translated(0.0f, -layout.ringDiameter * 0.5f);
}

// Sizes 0 to 3 are listed, and the out-of-range sizes 7 and -1 fall back to size 1. For sizes 0 to
// 2 the width equals the dial and the height is the dial plus 44 (52 + 44 = 96). The hero is wider
// than its 88 px dial, at 96 px, and 88 + 44 = 132 tall.
TEST(KnobWidget, SizesGiveTheirDiametersAndComponentSizes)
{
    struct Case
    {
        KnobSize size;
        int width, height, dial, valueArc, body, ring;
    };
    const Case cases[] = {
        {0, 52, 96, 52, 40, 30, 50},  {1, 56, 100, 56, 44, 34, 54}, {2, 64, 108, 64, 52, 42, 62},
        {3, 96, 132, 88, 76, 62, 88}, {7, 56, 100, 56, 44, 34, 54}, {-1, 56, 100, 56, 44, 34, 54},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.size);
        KnobWidget knob(c.size);
        EXPECT_EQ(knob.getWidth(), c.width);
        EXPECT_EQ(knob.getHeight(), c.height);
        const auto g = knobGeometryFor(c.size);
        EXPECT_EQ((std::array<int, 4>{g.dial, g.valueArc, g.body, g.modRing}),
                  (std::array<int, 4>{c.dial, c.valueArc, c.body, c.ring}));
    }

    KnobWidget hero(3);
    const auto layout = hero.computeLayout();
    // The centre is half of the 96 px width and half of the 88 px dial. The caption and value
    // rows, 22 px each, follow at y 88 and y 110 and end at 132.
    EXPECT_EQ(layout.centre, juce::Point<float>(48.0f, 44.0f));
    EXPECT_EQ(layout.captionRow, juce::Rectangle<int>(0, 88, 96, 22));
    EXPECT_EQ(layout.valueRow, juce::Rectangle<int>(0, 110, 96, 22));
}

TEST(KnobWidget, SmallBoundsScaleTheDialAndTheRingHitBand)
{
    KnobWidget knob(1);
    // A 28 px width against size 1's 56 px dial gives a scale of 0.5, so the 54 px ring becomes 27
    // px, a radius of 13.5.
    knob.setSize(28, 100); // v = 28, half the dial
    DepthFixture depth(knob);
    const auto layout = knob.computeLayout();
    EXPECT_FLOAT_EQ(layout.scale, 0.5f);
    EXPECT_FLOAT_EQ(layout.ringDiameter, 27.0f);

    const auto centre = layout.centre;
    // Points 4.9 px outside and inside the 13.5 px radius still hit the ring. A point 5.5 px
    // outside misses, and so does the centre.
    EXPECT_TRUE(knob.hitsModulationRing(centre.translated(13.5f + 4.9f, 0.0f)));
    EXPECT_TRUE(knob.hitsModulationRing(centre.translated(0.0f, -(13.5f - 4.9f))));
    EXPECT_FALSE(knob.hitsModulationRing(centre.translated(13.5f + 5.5f, 0.0f)));
    EXPECT_FALSE(knob.hitsModulationRing(centre));

    KnobWidget inert(1);
    inert.setHasModulation(true); // no depth callbacks: the ring cannot be dragged
    EXPECT_FALSE(inert.hitsModulationRing(ringPoint(inert)));
}

TEST(KnobWidget, ValueRowIsTertiaryAtTheReferenceAndTheBipolarArcStartsAtTheTop)
{
    // Red stands for tertiary text, green for primary text and blue for the accent, so each colour
    // found in the snapshot tells which role was painted.
    applyPalette(
        {{"text", "tertiary", 0xffff0000u}, {"text", "primary", 0xff00ff00u}, {"accent", "primary", 0xff0000ffu}});
    const auto isBlue = [](juce::Colour c) { return c.getBlue() > 160 && c.getRed() < 60 && c.getGreen() < 60; };

    struct Case
    {
        const char* name;
        bool bipolar;
        double value;
        bool tertiaryText;
        bool valueArc;
    };
    const Case cases[] = {
        {"unipolar at its reset value", false, 3.0, true, true},
        {"unipolar off its reset value", false, 3.5, false, true},
        {"unipolar within 1e-6 of its reset value", false, 3.0000005, true, true},
        {"unipolar at its minimum", false, -1.0, false, false},
        {"bipolar at zero, the middle", true, 0.0, true, false},
        {"bipolar off zero", true, 3.0, false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        KnobWidget knob(2, c.bipolar);
        // Every case gets -1 .. 10 first; bipolar cases then replace it with -10 .. 10.
        knob.setRange(-1.0, 10.0, 0.0);
        if (c.bipolar)
            knob.setRange(-10.0, 10.0, 0.0);
        knob.setDoubleClickReturnValue(true, 3.0);
        knob.setValue(c.value, juce::dontSendNotification);

        const auto image = snapshotComponent(knob);
        const auto layout = knob.computeLayout();
        const auto valueRow = image.getClippedImage(layout.valueRow);
        EXPECT_EQ(! boundsOfPixels(valueRow, isReddish).isEmpty(), c.tertiaryText);
        EXPECT_EQ(! boundsOfPixels(valueRow, isGreenish).isEmpty(), ! c.tertiaryText);
        // Only the top dialSide rows are searched for the arc, so blue pixels elsewhere in the
        // knob do not count.
        const auto dial = image.getClippedImage({0, 0, knob.getWidth(), static_cast<int>(layout.dialSide)});
        EXPECT_EQ(! boundsOfPixels(dial, isBlue).isEmpty(), c.valueArc);
    }
    applyPalette({});
}

TEST(KnobWidget, CentreDetentCatchesDragsNearZeroNarrowerWithShiftButNeverKeys)
{
    struct Case
    {
        const char* name;
        juce::ModifierKeys modifiers;
        float pixelsUp; // from -0.5: 250 px span the range -1 .. 1, 2500 px with Shift
        double expected;
    };
    // Starting at -0.5, 250 px over a range of 2 is 0.008 per pixel: 75 px gives 0.1, inside the
    // 0.2 detent, so the value snaps to 0, while 100 px gives 0.3. With Shift it is 0.0008 per
    // pixel and the detent shrinks to 0.04: 650 px gives 0.02, which snaps, and 750 px gives 0.1,
    // which stays.
    const Case cases[] = {
        {"inside the detent", {}, 75.0f, 0.0},                      // 0.1 is within 0.2 of zero
        {"outside the detent", {}, 100.0f, 0.3},                    // 0.3
        {"inside a fifth of it with Shift", shiftKey, 650.0f, 0.0}, // 0.02 is within 0.04
        {"inside the detent but not its fifth, with Shift", shiftKey, 750.0f, 0.1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        KnobWidget knob(1, true);
        knob.setRange(-1.0, 1.0, 0.0);
        knob.setCentreDetent(0.2);
        knob.setValue(-0.5, juce::dontSendNotification);
        MouseDriver mouse(knob);
        // Only the press carries the modifiers, and the drag below passes none, so the Shift state
        // taken at the press decides the pace here.
        mouse.down({28.0f, 200.0f}, c.modifiers);
        mouse.drag({28.0f, 200.0f - c.pixelsUp});
        mouse.up({28.0f, 200.0f - c.pixelsUp});
        EXPECT_NEAR(knob.getValue(), c.expected, 1e-9);
    }

    // Keys step through zero: -0.01 → 0.01 → 0.03 (1 % of the range a step).
    KnobWidget knob(1, true);
    knob.setRange(-1.0, 1.0, 0.0);
    knob.setCentreDetent(0.2);
    knob.setValue(-0.01, juce::dontSendNotification);
    EXPECT_TRUE(knob.keyPressed(juce::KeyPress(juce::KeyPress::upKey)));
    EXPECT_NEAR(knob.getValue(), 0.01, 1e-9);
    EXPECT_TRUE(knob.keyPressed(juce::KeyPress(juce::KeyPress::rightKey)));
    EXPECT_NEAR(knob.getValue(), 0.03, 1e-9);
}

// A drag moves the value by the pointer's vertical travel: 250 px span the range, 2500 px with
// Shift. Shift pressed or released mid-drag changes the pace from that point on: the value never
// jumps where it changes.
TEST(KnobWidget, ShiftSlowsTheDragTenfoldFromWhereverItIsPressed)
{
    struct Step
    {
        float y;
        bool shift;
        double expected;
    };
    struct Case
    {
        const char* name;
        bool shiftAtPress;
        std::vector<Step> steps;
    };
    // Pressed at y 100 on the range 0 .. 1, a plain drag moves 0.004 per pixel and a Shift drag
    // 0.0004. So 50 px up gives 0.7, or 0.52 with Shift. In the last case, 25 px plain gives 0.6,
    // 25 px with Shift 0.61, 25 px plain 0.71, and 75 px down with Shift 0.68.
    const Case cases[] = {
        {"50 px up", false, {{50.0f, false, 0.7}}},
        {"50 px up with Shift", true, {{50.0f, true, 0.52}}},
        {"50 px down with Shift", true, {{150.0f, true, 0.48}}},
        {"Shift pressed half-way", false, {{75.0f, false, 0.6}, {75.0f, true, 0.6}, {50.0f, true, 0.61}}},
        {"Shift released half-way", true, {{75.0f, true, 0.51}, {75.0f, false, 0.51}, {50.0f, false, 0.61}}},
        {"Shift pressed, released and pressed again, then back to the start",
         false,
         {{75.0f, false, 0.6}, {50.0f, true, 0.61}, {25.0f, false, 0.71}, {100.0f, true, 0.68}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        KnobWidget knob;
        knob.setRange(0.0, 1.0, 0.0);
        knob.setValue(0.5, juce::dontSendNotification);
        MouseDriver mouse(knob);
        mouse.down({28.0f, 100.0f}, c.shiftAtPress ? shiftKey : juce::ModifierKeys());
        for (const auto& step : c.steps)
        {
            // Each drag event carries its own modifiers, which is how Shift is pressed or released
            // between steps.
            mouse.drag({28.0f, step.y}, step.shift ? shiftKey : juce::ModifierKeys());
            EXPECT_NEAR(knob.getValue(), step.expected, 1e-6) << "at y " << step.y;
        }
        mouse.up({28.0f, c.steps.back().y});
    }
}

TEST(KnobWidget, KeysStepByTheIntervalOpenTheEditorAndLeaveModifiedKeysAlone)
{
    KnobWidget knob;
    knob.setRange(0.0, 10.0, 0.5);
    knob.setValue(5.0, juce::dontSendNotification);

    // Down and Left each step one 0.5 interval, taking 5 to 4.
    EXPECT_TRUE(knob.keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_TRUE(knob.keyPressed(juce::KeyPress(juce::KeyPress::leftKey)));
    EXPECT_DOUBLE_EQ(knob.getValue(), 4.0);
    // Modified arrows and Escape return false and leave the value alone, so the keys can go to
    // other handlers.
    EXPECT_FALSE(knob.keyPressed(juce::KeyPress(juce::KeyPress::upKey, shiftKey, 0)));
    EXPECT_FALSE(knob.keyPressed(juce::KeyPress(juce::KeyPress::upKey, juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_FALSE(knob.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_DOUBLE_EQ(knob.getValue(), 4.0);

    // Space opens the editor, which shows the value with two decimals.
    EXPECT_TRUE(knob.keyPressed(juce::KeyPress(juce::KeyPress::spaceKey)));
    ASSERT_NE(knob.getInlineEditor(), nullptr);
    EXPECT_EQ(knob.getInlineEditor()->getText(), "4.00");
}

TEST(KnobWidget, RingDragMovesTheDepthAHundredPixelsAUnitAndClamps)
{
    struct Case
    {
        const char* name;
        juce::ModifierKeys modifiers;
        float startDepth, pixelsUp, expected;
    };
    // The ring moves one unit of depth per 100 px, and four times slower with Shift (100 px adds
    // 0.25). The depth is clamped to -1 .. 1: from 0.5, 30 px down gives 0.2, while 100 px up
    // stops at 1.
    const Case cases[] = {
        {"up 100 px from 0.5 clamps at 1", {}, 0.5f, 100.0f, 1.0f},
        {"up 100 px with Shift adds 0.25", shiftKey, 0.5f, 100.0f, 0.75f},
        {"down 30 px", {}, 0.5f, -30.0f, 0.2f},
        {"down far clamps at -1", {}, 0.0f, -500.0f, -1.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        KnobWidget knob;
        knob.setRange(0.0, 1.0);
        knob.setValue(0.25, juce::dontSendNotification);
        DepthFixture depth(knob);
        depth.depth = c.startDepth;

        MouseDriver mouse(knob);
        const auto start = ringPoint(knob);
        mouse.down(start, c.modifiers);
        // The ring drag begins at the press itself, before any movement.
        EXPECT_TRUE(knob.isRingDragging());
        mouse.drag(start.translated(0.0f, -c.pixelsUp), c.modifiers);
        mouse.up(start.translated(0.0f, -c.pixelsUp));

        EXPECT_NEAR(depth.depth, c.expected, 1e-5f);
        EXPECT_EQ(depth.begins, 1);
        EXPECT_EQ(depth.ends, 1);
        EXPECT_FALSE(knob.isRingDragging());
        EXPECT_DOUBLE_EQ(knob.getValue(), 0.25); // the slider never saw the press
    }
}

TEST(KnobWidget, OpenEditorMakesAPressAPlainSliderPressAndCommitsOnlyFiniteParsedText)
{
    KnobWidget knob;
    knob.setRange(20.0, 20000.0);
    knob.setValue(1000.0, juce::dontSendNotification);
    DepthFixture depth(knob);

    knob.enterEditMode();
    ASSERT_NE(knob.getInlineEditor(), nullptr);
    // The value row, as wide as the knob lets it be: "20000.00" needs more than the knob's 52 px.
    EXPECT_EQ(knob.getInlineEditor()->getBoundsInControl(), juce::Rectangle<int>(0, 78, 56, 22));

    MouseDriver mouse(knob);
    // While the editor is open, a press on the ring is a plain slider press: there is no ring drag
    // and no depth gesture.
    mouse.down(ringPoint(knob));
    EXPECT_FALSE(knob.isRingDragging());
    mouse.up(ringPoint(knob));
    EXPECT_EQ(depth.begins, 0);

    struct Case
    {
        const char* text;
        bool commit;
        double expected;
    };
    // The cases run in order on one knob, each starting from the value the previous one left. Text
    // that does not parse, or parses to nan or an infinite value, leaves the value. 99999 is
    // clamped to the 20000 maximum. An exit without commit ignores "440", so only the last case
    // sets it.
    const Case cases[] = {
        {"3000", true, 3000.0},
        {"abc", true, 3000.0},
        {"nan", true, 3000.0},
        {"1e999", true, 3000.0},
        {"99999", true, 20000.0},
        {"440", false, 20000.0},
        // A unit typed on a knob that shows none is a slip, not a value.
        {"440hz", true, 20000.0},
        {"440", true, 440.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        knob.enterEditMode();
        knob.getInlineEditor()->setText(c.text);
        knob.exitEditMode(c.commit);
        EXPECT_EQ(knob.getInlineEditor(), nullptr);
        EXPECT_DOUBLE_EQ(knob.getValue(), c.expected);
    }
}

// The typed-value box lies over the value text where the knob paints it: on every size at its own
// size, and on the small knobs that their cards make narrower than the size's dial (the dial, and
// with it the rows under it, then move up).
TEST(KnobWidget, TypedValueBoxLiesOverThePaintedValueTextOnEveryKnob)
{
    // Only the value text is red; the caption keeps text.secondary.
    applyPalette({{"text", "tertiary", 0xffff0000u}, {"text", "primary", 0xffff0000u}});
    vastrel::VastrelAudioProcessor processor;
    OscCard osc(processor, 1);
    // The cards lay out their knobs narrower than the knobs' own dials, so these cases cover the
    // moved-up rows.
    LfoCard lfo(processor.apvts, processor);
    std::vector<std::unique_ptr<KnobWidget>> sizes;
    for (KnobSize size = 0; size < 4; ++size)
        sizes.push_back(std::make_unique<KnobWidget>(size));

    struct Case
    {
        const char* name;
        KnobWidget& knob;
        bool narrow;
    };
    const Case cases[] = {
        {"small", *sizes[0], false},
        {"normal", *sizes[1], false},
        {"large", *sizes[2], false},
        {"hero", *sizes[3], false},
        {"OSC 1 DCW", osc.getDcwKnob(), true},
        {"OSC 1 LEVEL", osc.getLevelKnob(), true},
        {"LFO RATE", lfo.getKnob(LfoCard::rateKnob), true},
        {"LFO DEPTH", lfo.getKnob(LfoCard::depthKnob), true},
    };
    // The value font's height rounded up, the least whole-pixel height the text can need.
    const int textHeight = static_cast<int>(std::ceil(vastrel::ui::fontForRole(vastrel::ui::roleValue).getHeight()));

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto& knob = c.knob;
        if (c.narrow)
        {
            EXPECT_LT(knob.getWidth(), knobGeometryFor(knob.getSizeKind()).dial);
        }

        // With the palette above, the red pixels are exactly the painted value text, and their
        // bounds are what the box has to cover.
        const auto text = boundsOfPixels(snapshotComponent(knob), isReddish);
        ASSERT_FALSE(text.isEmpty());

        knob.enterEditMode();
        ASSERT_NE(knob.getInlineEditor(), nullptr);
        // The box may be wider than a narrow knob (it then lies in an ancestor), never narrower than
        // the row less its 2 px insets.
        const auto box = knob.getInlineEditor()->getBoundsInControl();
        EXPECT_TRUE(box.getHorizontalRange().contains(knob.getLocalBounds().reduced(2, 0).getHorizontalRange()))
            << box.toString();
        EXPECT_TRUE(box.contains(text)) << box.toString() << " over the text at " << text.toString();
        EXPECT_LE(std::abs(box.getCentreY() - text.getCentreY()), 2) << box.toString() << " " << text.toString();
        // Room for the value text with the box's 1 px indents above and below it.
        EXPECT_GE(box.getHeight(), textHeight + 2) << box.toString();
        // Closed without a commit, so the next case starts with no box and the value unchanged.
        knob.exitEditMode(false);
    }
    applyPalette({});
}

// A click on a popup menu's item takes the system focus to the menu's window. When the knob's
// window has it back, JUCE returns the focus to the component that had it before, the knob, and
// does not tell the box opened from the menu meanwhile: the keys typed next must still reach the box.
TEST(KnobWidget, TheBoxOpenedFromTheMenuKeepsTheKeysWhenTheWindowTakesTheFocusBack)
{
    if (! hasDisplay())
        GTEST_SKIP() << "the keyboard focus of a window needs an X server";

    KnobWidget knob;
    knob.setRange(0.0, 1.0);
    // A desktop window gives the knob a peer, so focus changes and key presses can be sent through
    // the peer as a host window would deliver them.
    knob.addToDesktop(0);
    knob.setVisible(true);
    ASSERT_TRUE(takeSystemFocus(knob));
    auto* peer = knob.getPeer();

    peer->handleFocusLoss();  // the menu's window takes the focus
    // Item 6 opens the box while the window has no focus.
    knob.handleMenuResult(6); // "Enter value..."
    peer->handleFocusGain();  // the knob's window has it back
    ASSERT_NE(knob.getInlineEditor(), nullptr);
    EXPECT_TRUE(knob.getInlineEditor()->hasKeyboardFocus(false));

    // Each character is sent through the peer, so it goes to whichever component holds the focus,
    // and reaching the box shows the box has it.
    for (const auto character : juce::String("0.5"))
        peer->handleKeyPress(juce::KeyPress(static_cast<int>(character), {}, character));
    peer->handleKeyPress(juce::KeyPress(juce::KeyPress::returnKey));
    // The box tells of Return through a posted message.
    runUntil([&] { return knob.getInlineEditor() == nullptr; });
    EXPECT_EQ(knob.getInlineEditor(), nullptr);
    EXPECT_DOUBLE_EQ(knob.getValue(), 0.5);
    knob.removeFromDesktop();
}

TEST(KnobWidget, ContextMenuListsItsItemsInOrderForTheCallbacksSet)
{
    KnobWidget bare;
    // A knob with no callbacks set lists only items 3 to 6.
    EXPECT_EQ(describe(bare.buildContextMenu()),
              juce::StringArray({"3 Reset to default", "4 Copy value", "5 Paste value", "6 Enter value..."}));

    KnobWidget sourcesOnly;
    sourcesOnly.setModulationSources({"Velocity", "Key"}, [](int) {});
    sourcesOnly.setModulationInfoCallbacks([] { return juce::String(); }, [] {});
    EXPECT_EQ(describe(sourcesOnly.buildContextMenu()), lines({"> " + modulateFromText, "3 Reset to default",
                                                               "4 Copy value", "5 Paste value", "6 Enter value..."}));

    bool armed = true;
    KnobWidget full;
    full.setModulationSources({"Velocity", "Key"}, [](int) {});
    full.setModulationInfoCallbacks([] { return juce::String("Modulating: Key"); }, [] {});
    full.setMidiLearnCallback([](bool) {}, [&armed] { return armed; });
    full.setRevealInMatrixCallback([] {});
    full.setMenuExtender([](juce::PopupMenu& menu) { menu.addItem(900, "Extra"); });
    // The full menu in order: the summary as a section header, the source sub-menu, item 8, then
    // the learn item and items 3 to 6, the reveal item, and the extender's items last, with
    // separators between the groups. sourcesOnly's empty summary gives a menu with neither the
    // header nor item 8.
    const auto expected = lines({"[Modulating: Key]", "> " + modulateFromText, "8 Remove modulation", "---",
                                 "2 Cancel MIDI learn", "3 Reset to default", "4 Copy value", "5 Paste value",
                                 "6 Enter value...", "---", "7 Reveal in matrix", "---", "900 Extra"});
    EXPECT_EQ(describe(full.buildContextMenu()), expected);
    // Building the menu reads the armed query, so the knob's learn state follows it: armed shows
    // item 2 as Cancel MIDI learn, unarmed as MIDI learn.
    EXPECT_TRUE(full.isLearnArmed());

    // The learn item follows the processor's state as the query reports it when the menu opens.
    armed = false;
    EXPECT_TRUE(describe(full.buildContextMenu()).contains("2 MIDI learn"));
    EXPECT_FALSE(full.isLearnArmed());

    const auto menu = full.buildContextMenu();
    juce::PopupMenu::MenuItemIterator items(menu);
    // Steps to the first item with a sub-menu; the empty body is intended.
    while (items.next() && items.getItem().subMenu == nullptr)
    {
    }
    // Sub-menu ids are 100 plus the source's one-based position.
    EXPECT_EQ(describe(*items.getItem().subMenu), juce::StringArray({"101 Velocity", "102 Key"}));
}

// The menu draws an arrow on every item with a sub-menu; an arrow in the text would be a second one
// (or, in a font without the glyph, a box).
TEST(KnobWidget, TheSubMenuItemCarriesOnlyTheMenusOwnArrow)
{
    KnobWidget knob;
    knob.setModulationSources({"Velocity", "Key"}, [](int) {});
    for (const auto* summary : {"", "Modulating: Key"})
    {
        SCOPED_TRACE(summary);
        knob.setModulationInfoCallbacks([summary] { return juce::String(summary); }, [] {});
        const auto menu = knob.buildContextMenu();

        int subMenus = 0;
        // The true flag makes the iterator descend into sub-menus, so the count of one also shows
        // that the sub-menu holds no nested sub-menu.
        for (juce::PopupMenu::MenuItemIterator items(menu, true); items.next();)
        {
            const auto& item = items.getItem();
            EXPECT_FALSE(item.text.containsAnyOf(juce::String::fromUTF8(">\xe2\x96\xb8\xe2\x96\xb6\xe2\x96\xba"
                                                                        "\xe2\x80\xba\xe2\x86\x92")))
                << item.text;
            if (item.subMenu != nullptr)
            {
                ++subMenus;
                EXPECT_EQ(item.text, "Modulate from");
            }
        }
        EXPECT_EQ(subMenus, 1);
    }
}

TEST(KnobWidget, MenuPicksCallTheirCallbacksAndShowTheRingAtOnce)
{
    KnobWidget knob;
    knob.setRange(0.0, 10.0);
    knob.setDoubleClickReturnValue(true, 2.0);
    knob.setValue(7.0, juce::dontSendNotification);

    int modulatedFrom = 0, removed = 0, revealed = 0;
    std::vector<bool> learnPicks;
    // With no callbacks set, a source pick or a removal does nothing, and the ring stays off.
    knob.handleMenuResult(105); // no callbacks yet: nothing, the ring stays off
    knob.handleMenuResult(8);
    EXPECT_FALSE(knob.getHasModulation());

    knob.setModulationSources({"1", "2", "3", "4", "5", "6", "7"}, [&](int source) { modulatedFrom = source; });
    knob.setModulationInfoCallbacks({}, [&] { ++removed; });
    knob.setRevealInMatrixCallback([&] { ++revealed; });
    knob.setMidiLearnCallback([&](bool cancel) { learnPicks.push_back(cancel); });

    knob.handleMenuResult(105);
    // Id 105 passes source 5 and turns the ring on at once, with no wait for the processor. Id 108
    // is past the seven sources, so it calls nothing.
    EXPECT_EQ(modulatedFrom, 5);
    EXPECT_TRUE(knob.getHasModulation());
    knob.handleMenuResult(108); // past the seven names
    EXPECT_EQ(modulatedFrom, 5);

    knob.handleMenuResult(8);
    EXPECT_EQ(removed, 1);
    EXPECT_FALSE(knob.getHasModulation());

    knob.handleMenuResult(7);
    EXPECT_EQ(revealed, 1);

    knob.handleMenuResult(2);
    knob.setLearnArmed(true);
    knob.handleMenuResult(2);
    // Item 2 passes the knob's armed state as the cancel flag: false before setLearnArmed(true),
    // true after.
    EXPECT_EQ(learnPicks, (std::vector<bool>{false, true}));

    // Ids 0 and 99 match no item and change nothing.
    knob.handleMenuResult(0);
    knob.handleMenuResult(99);
    EXPECT_DOUBLE_EQ(knob.getValue(), 7.0);
    knob.handleMenuResult(3);
    EXPECT_DOUBLE_EQ(knob.getValue(), 2.0);

    knob.handleMenuResult(6);
    EXPECT_NE(knob.getInlineEditor(), nullptr);
}

TEST(KnobWidget, PasteValueReadsTheClipboardThroughTheParser)
{
    if (! hasDisplay())
        GTEST_SKIP() << "the clipboard needs an X server";

    KnobWidget knob;
    knob.setRange(20.0, 20000.0);
    knob.setValue(1000.0, juce::dontSendNotification);
    // Pasting goes through the knob's parser, so "3 kHz" becomes 3000. Text it rejects ("abc",
    // "inf") leaves the value as it was.
    const std::pair<const char*, double> cases[] = {{"3 kHz", 3000.0}, {"abc", 3000.0}, {"inf", 3000.0}};
    for (const auto& [text, expected] : cases)
    {
        juce::SystemClipboard::copyTextToClipboard(text);
        knob.handleMenuResult(5);
        EXPECT_DOUBLE_EQ(knob.getValue(), expected) << text;
    }

    knob.setValue(1234.5, juce::dontSendNotification);
    knob.handleMenuResult(4);
    // Copy writes the value without padding it to two decimals, unlike the editor's text.
    EXPECT_EQ(juce::SystemClipboard::getTextFromClipboard(), "1234.5");
}

TEST(KnobWidget, SourcesDropOnlyOnKnobsThatAcceptThemAndTheRingFollowsTheHandler)
{
    const auto details = [](juce::var description) { return KnobWidget::SourceDetails(description, nullptr, {}); };

    KnobWidget knob;
    // Drops are refused until setAcceptsSourceDrops is called. After that the accepted
    // descriptions are case-sensitive: "lfo1" passes but "LFO1" does not. Numbers pass only up to
    // some limit, since 7 passes and 8 does not.
    EXPECT_FALSE(knob.isInterestedInDragSource(details("lfo1")));
    knob.setAcceptsSourceDrops();
    EXPECT_TRUE(knob.isInterestedInDragSource(details("lfo1")));
    EXPECT_TRUE(knob.isInterestedInDragSource(details(7)));
    EXPECT_FALSE(knob.isInterestedInDragSource(details("LFO1")));
    EXPECT_FALSE(knob.isInterestedInDragSource(details(8)));

    knob.itemDragEnter(details("lfo1"));
    EXPECT_TRUE(knob.isDragHovering());
    knob.itemDropped(details("lfo1")); // no handler: the hover ends, nothing else
    EXPECT_FALSE(knob.isDragHovering());
    EXPECT_FALSE(knob.getHasModulation());

    std::vector<int> dropped;
    bool slotFree = false;
    knob.setSourceDropHandler(
        [&](int source)
        {
            dropped.push_back(source);
            // The handler's return value decides whether the ring turns on: false keeps it off,
            // true turns it on.
            return slotFree;
        });
    knob.itemDropped(details("lfo1"));
    EXPECT_FALSE(knob.getHasModulation());
    slotFree = true;
    knob.itemDropped(details("nope"));
    knob.itemDropped(details("velocity"));
    EXPECT_TRUE(knob.getHasModulation());
    // "lfo1" arrives as 5 and "velocity" as 1; "nope" never reaches the handler.
    EXPECT_EQ(dropped, (std::vector<int>{5, 1}));
}

TEST(KnobWidget, AltClickAndDoubleClickResetButADisabledKnobTakesNoPress)
{
    KnobWidget knob;
    knob.setRange(0.0, 10.0);
    knob.setDoubleClickReturnValue(true, 2.0);
    MouseDriver mouse(knob);

    knob.setValue(7.0, juce::dontSendNotification);
    mouse.click({28.0f, 28.0f}, altKey);
    EXPECT_DOUBLE_EQ(knob.getValue(), 2.0);

    knob.setValue(7.0, juce::dontSendNotification);
    mouse.doubleClick({28.0f, 28.0f});
    EXPECT_DOUBLE_EQ(knob.getValue(), 2.0);

    knob.setValue(7.0, juce::dontSendNotification);
    // Once disabled, the knob ignores both the Alt-click and the drag, so the value stays at 7.
    knob.setEnabled(false);
    mouse.click({28.0f, 28.0f}, altKey);
    mouse.down({28.0f, 28.0f});
    mouse.drag({28.0f, 0.0f});
    mouse.up({28.0f, 0.0f});
    EXPECT_DOUBLE_EQ(knob.getValue(), 7.0);
}

TEST(KnobWidget, LearnPulseRunsOnlyWhileArmedAndTheMatrixPulseEndsAfterASecond)
{
    KnobWidget knob;
    knob.setLearnArmed(true);
    // The learn pulse advances on a timer, so the test waits for its phase to rise above 0.
    runUntil([&] { return knob.getPulsePhase() > 0.0f; });
    EXPECT_GT(knob.getPulsePhase(), 0.0f);
    knob.setLearnArmed(false);
    // Disarming resets the phase to 0 at once, and the fixed wait that follows shows no timer
    // moves it again.
    EXPECT_EQ(knob.getPulsePhase(), 0.0f);
    pumpMessages(80); // a fixed time: the stopped pulse is not to move
    EXPECT_EQ(knob.getPulsePhase(), 0.0f);

    const auto now = juce::Time::getMillisecondCounter();
    knob.startMatrixPulse();
    // Right after the start the pulse shows at 500 ms, inside its length.
    EXPECT_TRUE(knob.isMatrixPulseShowing(now + 500));
    knob.refreshTimedState(now + 500);
    EXPECT_TRUE(knob.isMatrixPulseShowing(now + 500));
    knob.refreshTimedState(now + KnobWidget::matrixPulseLengthMs + 50);
    // After a refresh past the pulse length, the pulse no longer shows even when asked about the
    // 500 ms mark, so the answer follows the state refreshTimedState stored, not only the time
    // passed in.
    EXPECT_FALSE(knob.isMatrixPulseShowing(now + 500));
}
} // namespace
