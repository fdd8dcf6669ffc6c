/*
 * Tests the choice-style widgets against a real processor's parameter tree: the dropdown and its
 * compact header form, segmented toggles, enable dots and tab buttons. Each test builds a widget
 * and drives it with simulated mouse, wheel and key events or direct calls. It then checks the
 * widget's own state and the parameter's choice index, and GestureCounter records the begin,
 * change and end calls a host would see. Writes made on other threads reach a widget only through
 * a posted refresh, so those tests spin the message loop with runUntil until the refresh has run.
 */
#include "UiEvents.h"
#include "processor/VastrelAudioProcessor.h"
#include "support/GestureCounter.h"
#include "support/PaletteFixture.h"
#include "support/Parameters.h"
#include "support/Snapshot.h"
#include "ui/LookAndFeel.h"
#include "ui/TextStyles.h"
#include "ui/widgets/ChoiceDropdown.h"
#include "ui/widgets/EnableDot.h"
#include "ui/widgets/HeaderChoice.h"
#include "ui/widgets/SegToggle.h"
#include "ui/widgets/TabButton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace
{
using namespace vastrel::ui;
using namespace vastrel::ui::widgets;
using namespace vastrel::test;
using vastrel::VastrelAudioProcessor;

// Pairs each item's text with its ID as "TEXT#id", so one StringArray comparison checks the
// labels, their order and their 1-based IDs together; an empty box gives an empty array.
juce::StringArray itemTexts(const juce::ComboBox& box)
{
    juce::StringArray texts;
    for (int i = 0; i < box.getNumItems(); ++i)
        texts.add(box.getItemText(i) + "#" + juce::String(box.getItemId(i)));
    return texts;
}

// The 0-based index here is the selected item's ID minus one, as the checks below rely on (ID 3
// gives index 2).
int choiceIndex(VastrelAudioProcessor& processor, const char* id)
{
    return dynamic_cast<juce::AudioParameterChoice&>(*processor.apvts.getParameter(id)).getIndex();
}

// SegToggle takes the choice parameter itself rather than the tree and an ID, so this hands it
// over already cast.
juce::AudioParameterChoice& choiceParameter(VastrelAudioProcessor& processor, const char* id)
{
    return dynamic_cast<juce::AudioParameterChoice&>(*processor.apvts.getParameter(id));
}
} // namespace

TEST(ChoiceDropdown, TitleIsTooltipAndAccessibleNameWithALowerCaseHelpText)
{
    // The help text is "Choose " plus the lower-cased title plus a full stop: "LFO Shape" becomes
    // "Choose lfo shape.", and an empty title still yields "Choose .".
    const struct
    {
        const char* title;
        const char* help;
    } cases[] = {{"Filter model", "Choose filter model."}, {"LFO Shape", "Choose lfo shape."}, {"", "Choose ."}};

    for (const auto& c : cases)
    {
        ChoiceDropdown dropdown(c.title);
        auto& box = dropdown.getComboBox();
        EXPECT_EQ(box.getTitle(), c.title);
        EXPECT_EQ(box.getTooltip(), c.title);
        EXPECT_EQ(box.getHelpText(), c.help);
        EXPECT_TRUE(box.getWantsKeyboardFocus());
        // The wheel scrolls the editor, not the choice.
        dropdown.addItem("A", 1);
        // With two items and item 1 selected, a wheel step that the box handled could move the
        // selection; finding ID 1 still selected afterwards shows the wheel passed it by.
        dropdown.addItem("B", 2);
        dropdown.setSelectedId(1);
        MouseDriver(box).wheel({5.0f, 5.0f}, -1.0f);
        EXPECT_EQ(dropdown.getSelectedId(), 1);
        EXPECT_EQ(box.getJustificationType(), juce::Justification::centredLeft);
    }

    // A new title replaces all three texts.
    ChoiceDropdown dropdown("Wave");
    // setTitle must rebuild the tooltip and help text as well as the title, as the constructor
    // does.
    dropdown.setTitle("Sub Wave");
    EXPECT_EQ(dropdown.getComboBox().getTooltip(), "Sub Wave");
    EXPECT_EQ(dropdown.getComboBox().getHelpText(), "Choose sub wave.");
}

TEST(ChoiceDropdown, BoundFormListsTheChoicesUpperCasedAndFollowsTheParameter)
{
    VastrelAudioProcessor processor;
    // setParameter takes the real value, so 1.0 is index 1 and the "filterModel" case expects
    // selected ID 2.
    setParameter(processor, "filterModel", 1.0f);

    // Each case binds a fresh dropdown; a float parameter and an unknown ID both leave the box
    // empty with nothing selected (ID 0).
    const struct
    {
        const char* id;
        juce::StringArray items;
        int selectedId;
    } cases[] = {
        {"filterModel", {"LADDER#1", "DIODE#2", "STATE#3", "PHASE#4"}, 2},
        {"lfo1Shape", {"SINE#1", "TRI#2", "SQR#3", "S&H#4"}, 1},
        {"drive", {}, 0},           // attached, but a float has no items
        {"noSuchParameter", {}, 0}, // unbound
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        ChoiceDropdown dropdown(processor.apvts, c.id, "Title");
        EXPECT_EQ(itemTexts(dropdown.getComboBox()), c.items);
        EXPECT_EQ(dropdown.getSelectedId(), c.selectedId);
    }

    ChoiceDropdown dropdown(processor.apvts, "filterModel", "Filter model");
    // Written on the message thread, the new index 3 shows as ID 4 at once, with no loop run
    // between the write and the check.
    setParameter(processor, "filterModel", 3.0f);
    EXPECT_EQ(dropdown.getSelectedId(), 4);

    // A change on another thread arrives through the message thread.
    std::thread([&] { setParameter(processor, "filterModel", 0.0f); }).join();
    // The write from the joined thread only posts a refresh; the selection changes once the
    // message loop runs it.
    runUntil([&] { return dropdown.getSelectedId() == 1; });
    EXPECT_EQ(dropdown.getSelectedId(), 1);

    // A user pick with synchronous notification writes back: ID 3 becomes choice index 2.
    dropdown.getComboBox().setSelectedId(3, juce::sendNotificationSync);
    EXPECT_EQ(choiceIndex(processor, "filterModel"), 2);

    // Without notification, nothing reaches the parameter.
    dropdown.setSelectedId(2);
    // ID 2 would be index 1, so the index staying at 2 proves the silent setSelectedId did not
    // write.
    EXPECT_EQ(choiceIndex(processor, "filterModel"), 2);
}

// The ideal width is the widest item's text plus padding, never below a floor of 56 when compact
// or 88 otherwise. Compact measures in the small-caption font plus 28; the normal form measures in
// the value font plus 14 plus 28. An empty box gets the normal floor.
TEST(ChoiceDropdown, IdealWidthFitsTheWidestItemAboveAFloor)
{
    const auto wide = juce::String("RESTRAPEZOID");
    // The measured glyph width is rounded up, matching the whole-pixel width the dropdown reports.
    const auto measured = [&](int role) { return (int)std::ceil(glyphArrangementWidth(fontForRole(role), wide)); };

    const struct
    {
        bool compact;
        juce::StringArray items;
        int expected;
    } cases[] = {
        {true, {"A", "B"}, 56},
        {false, {"A", "B"}, 88},
        {true, {"A", wide}, measured(roleSmallCaption) + 28},
        {false, {wide, "A"}, measured(roleValue) + 14 + 28},
        {false, {}, 88},
    };
    for (const auto& c : cases)
    {
        ChoiceDropdown dropdown("Title");
        for (int i = 0; i < c.items.size(); ++i)
            dropdown.addItem(c.items[i], i + 1);
        if (c.compact)
            dropdown.setCompact();
        EXPECT_EQ(dropdown.getIdealWidth(), c.expected) << c.items.joinIntoString(",");
    }
}

TEST(ChoiceDropdown, HeaderChoiceIsTheCompactBoundForm)
{
    VastrelAudioProcessor processor;
    HeaderChoice choice(processor.apvts, "lfo1Shape", "LFO shape");
    // The combo box fills the header choice's bounds exactly. Its short shape labels keep the
    // ideal width at the compact floor of 56.
    choice.setBounds(0, 0, 80, 30);

    EXPECT_TRUE(LookAndFeel::isCompactChoice(choice.getComboBox()));
    EXPECT_EQ(choice.getComboBox().getNumItems(), 4);
    EXPECT_EQ(choice.getComboBox().getBounds(), juce::Rectangle<int>(0, 0, 80, 30));
    EXPECT_EQ(choice.getIdealWidth(), 56);
}

// The toggle's width minus the gaps is split over the cells, and the remainder goes one pixel each
// to the leftmost cells. For width 100, gap 4 and three cells: 100 − 8 = 92, and 92 / 3 = 30
// remainder 2, so the widths are 31, 31, 30 at x 0, 35, 70. When the gaps exceed the width, every
// cell gets width 0 but the gaps still step x.
TEST(SegToggle, OwnerWidthIsSharedEvenlyWithTheSparePixelsOnTheLeft)
{
    VastrelAudioProcessor processor;
    const struct
    {
        juce::StringArray labels;
        int width, gap;
        std::vector<int> xs, widths;
    } cases[] = {
        {{"SOFT", "DIODE", "FOLD"}, 100, 4, {0, 35, 70}, {31, 31, 30}},
        {{"A", "B"}, 90, 0, {0, 45}, {45, 45}},
        {{"A", "B", "C", "D"}, 105, 1, {0, 27, 54, 80}, {26, 26, 25, 25}},
        {{"A", "B", "C"}, 5, 4, {0, 4, 8}, {0, 0, 0}}, // gaps wider than the toggle: no cell shows
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.labels.joinIntoString(","));
        SegToggle toggle(choiceParameter(processor, "driveMode"), c.labels);
        toggle.setGap(c.gap);
        toggle.setSize(c.width, 30);
        // Each case needs one xs and one widths entry per cell, because both are indexed by the
        // cell number.
        for (int i = 0; i < toggle.getNumCells(); ++i)
        {
            EXPECT_EQ(toggle.getCell(i).getBounds(), juce::Rectangle<int>(c.xs[(size_t)i], 0, c.widths[(size_t)i], 30));
        }
    }
}

TEST(SegToggle, SizesItselfFromTheCellsIdealWidthsAndGaps)
{
    VastrelAudioProcessor processor;
    // A cell's ideal width is its label's section-header text width plus 32, with a floor of 44;
    // the toggle's natural height is 44.
    const auto ideal = [](const juce::String& label)
    { return std::max(44, styledTextWidth(roleSectionHeader, label) + 32); };

    SegToggle toggle(choiceParameter(processor, "drivePosition"), {"I", "POST FILTER"});
    EXPECT_EQ(toggle.getCell(0).getIdealWidth(), 44);
    EXPECT_EQ(toggle.getCell(1).getIdealWidth(), ideal("POST FILTER"));
    // Unsized, the toggle takes the sum of its cells' ideal widths with no gap between them; "I"
    // falls to the 44 floor.
    EXPECT_EQ(toggle.getBounds(), juce::Rectangle<int>(0, 0, 44 + ideal("POST FILTER"), 44));

    toggle.setTopLeftPosition(10, 20);
    // Setting a gap resizes the toggle in place: the top-left stays at (10, 20) and the width
    // grows by the one gap.
    toggle.setGap(6);
    EXPECT_EQ(toggle.getBounds(), juce::Rectangle<int>(10, 20, 44 + 6 + ideal("POST FILTER"), 44));
    EXPECT_EQ(toggle.getCell(1).getX(), toggle.getWidth() - toggle.getCell(1).getWidth());

    // A lone cell also resizes itself to its ideal width whenever its label changes.
    SegCell cell("x");
    cell.setLabel("post filter");
    EXPECT_EQ(cell.getBounds(), juce::Rectangle<int>(0, 0, ideal("post filter"), 44));
    EXPECT_EQ(cell.getButtonText(), "post filter");

    // Every toggle has a radio group of its own.
    SegToggle other(choiceParameter(processor, "drivePosition"), {"A", "B"});
    // Group IDs above 1000 come from a counter that rises by one per toggle, so this check holds
    // only while no other toggle is built between these two.
    EXPECT_GT(toggle.getRadioGroupId(), 1000);
    EXPECT_EQ(other.getRadioGroupId(), toggle.getRadioGroupId() + 1);
    EXPECT_EQ(toggle.getCell(0).getRadioGroupId(), toggle.getRadioGroupId());
}

TEST(SegToggle, AClickOnAnotherSegmentSetsTheParameterAsOneGesture)
{
    VastrelAudioProcessor processor;
    SegToggle toggle(choiceParameter(processor, "driveMode"), {"SOFT", "DIODE", "FOLD"});
    std::vector<int> reported;
    // onChange reports the newly chosen index, so a click on the already selected cell must not
    // call it.
    toggle.onChange = [&](int index) { reported.push_back(index); };
    GestureCounter counter(processor);

    toggle.getCell(2).triggerClick();
    // The click and the refresh it posts.
    runUntil([&] { return ! reported.empty() && ! toggle.hasPendingRefresh(); });
    EXPECT_EQ(choiceIndex(processor, "driveMode"), 2);
    EXPECT_EQ(reported, std::vector<int>{2});
    const auto counts = counter.countsFor("driveMode");
    EXPECT_EQ(counts.changes, 1);
    EXPECT_EQ(counts.begins, 1);
    EXPECT_EQ(counts.ends, 1);
    // openAtChange counts the writes that arrived while a gesture was open; 1 means the single
    // write sat inside its begin/end pair.
    EXPECT_EQ(counts.openAtChange, 1);
    EXPECT_TRUE(toggle.getCell(2).getToggleState());
    EXPECT_FALSE(toggle.getCell(0).getToggleState());

    // The selected segment again: nothing moves, no gesture opens, nobody is told.
    toggle.getCell(2).triggerClick();
    // A click on the segment already selected still goes through the message loop, so the loop is
    // run before checking that nothing was written.
    runPostedMessages(); // the click, which must change nothing
    EXPECT_EQ(reported, std::vector<int>{2});
    EXPECT_EQ(counter.countsFor("driveMode").changes, 1);
    EXPECT_EQ(counter.countsFor("driveMode").begins, 1);
    EXPECT_TRUE(counter.balanced());
}

TEST(SegToggle, FollowsTheParameterFromAnyThread)
{
    VastrelAudioProcessor processor;
    SegToggle toggle(choiceParameter(processor, "noiseColour"), {"WHITE", "PINK", "BROWN"});
    EXPECT_TRUE(toggle.getCell(0).getToggleState());

    std::thread(
        [&]
        {
            // 500 writes cycling through 0, 1, 2 and then a final 1 test that the burst collapses
            // into one refresh that shows the last value.
            for (int i = 0; i < 500; ++i)
                setParameter(processor, "noiseColour", (float)(i % 3));
            setParameter(processor, "noiseColour", 1.0f);
        })
        .join();
    // After the thread has finished, the refresh is queued but not yet run, so the cells still
    // show the old selection.
    EXPECT_TRUE(toggle.hasPendingRefresh());
    EXPECT_TRUE(toggle.getCell(0).getToggleState()); // nothing touched off the message thread

    runUntil([&] { return ! toggle.hasPendingRefresh(); });
    EXPECT_FALSE(toggle.hasPendingRefresh());
    EXPECT_TRUE(toggle.getCell(1).getToggleState());
    EXPECT_FALSE(toggle.getCell(0).getToggleState());
}

TEST(EnableDot, TogglesItsBooleanParameterByClickSpaceAndReturn)
{
    VastrelAudioProcessor processor;
    EnableDot dot(processor.apvts, "filterEnabled", "Filter enabled", "Turns the filter on or off.", 12);
    dot.setSize(24, 24);
    EXPECT_EQ(dot.getTitle(), "Filter enabled");
    EXPECT_EQ(dot.getHelpText(), "Turns the filter on or off.");
    EXPECT_TRUE(dot.getWantsKeyboardFocus());
    // "filterEnabled" starts on, so the click at the dot's centre must turn it off.
    ASSERT_TRUE(dot.isOn());

    MouseDriver(dot).click({12.0f, 12.0f});
    EXPECT_FALSE(dot.isOn());

    // Only unmodified Space and Return toggle the dot and report the key as used; Shift or Ctrl
    // with those keys, and any other key, are left for other handlers.
    const struct
    {
        juce::KeyPress key;
        bool used;
    } keys[] = {
        {juce::KeyPress(juce::KeyPress::spaceKey), true},
        {juce::KeyPress(juce::KeyPress::returnKey), true},
        {juce::KeyPress(juce::KeyPress::spaceKey, juce::ModifierKeys::shiftModifier, 0), false},
        {juce::KeyPress(juce::KeyPress::returnKey, juce::ModifierKeys::ctrlModifier, 0), false},
        {juce::KeyPress('x'), false},
    };
    for (const auto& k : keys)
    {
        const bool before = dot.isOn();
        EXPECT_EQ(dot.keyPressed(k.key), k.used) << k.key.getTextDescription();
        // A used key flips the state and any other key leaves it as it was.
        EXPECT_EQ(dot.isOn(), k.used ? ! before : before) << k.key.getTextDescription();
    }
}

TEST(EnableDot, DrawsOnAndIgnoresClicksWithoutABooleanParameter)
{
    // Red is the primary accent and green the disabled text colour, so a pixel read tells which of
    // the two the dot was drawn in.
    applyPalette({{"accent", "primary", 0xffff0000u}, {"text", "disabled", 0xff00ff00u}});
    VastrelAudioProcessor processor;
    setParameter(processor, "filterEnabled", 0.0f);

    // A float parameter and an unknown ID give the dot nothing to toggle: clicks and keys write
    // nothing and it stays on. It still reports Space as used.
    for (const auto* id : {"drive", "noSuchParameter"})
    {
        EnableDot dot(processor.apvts, id, "Title", "Help", 0);
        dot.setSize(24, 24);
        GestureCounter counter(processor);
        MouseDriver(dot).click({12.0f, 12.0f});
        EXPECT_TRUE(dot.keyPressed(juce::KeyPress(juce::KeyPress::spaceKey)));
        EXPECT_TRUE(dot.isOn()) << id;
        EXPECT_EQ(counter.totalChanges(), 0) << id;
        EXPECT_TRUE(isReddish(snapshotComponent(dot).getPixelAt(12, 12))) << id;
    }

    // A dot bound to a boolean that is off draws in the disabled colour, unlike the unbound dots
    // above, which draw in the accent colour.
    EnableDot off(processor.apvts, "filterEnabled", "Title", "Help", 0);
    off.setSize(24, 24);
    EXPECT_TRUE(isGreenish(snapshotComponent(off).getPixelAt(12, 12)));
}

TEST(TabButton, IsATogglingControlSizedButton)
{
    TabButton tab("Themes");
    // An unsized tab button is 96 by 44, and its text serves as both its name and its accessible
    // title.
    EXPECT_EQ(tab.getBounds(), juce::Rectangle<int>(0, 0, 96, 44));
    EXPECT_EQ(tab.getTitle(), "Themes");
    EXPECT_EQ(tab.getName(), "Themes");
    EXPECT_TRUE(tab.getWantsKeyboardFocus());

    tab.triggerClick();
    // The toggle state flips only once the message loop has run after the click, so the test waits
    // for it.
    runUntil([&] { return tab.getToggleState(); });
    EXPECT_TRUE(tab.getToggleState());
}
