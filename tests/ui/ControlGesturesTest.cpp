// Every edit path of every control, as a host sees it: how many change gestures it opened, that
// each was closed, and that its writes arrived inside the gesture.
#include "UiEvents.h"
#include "processor/VastrelAudioProcessor.h"
#include "support/GestureCounter.h"
#include "support/Parameters.h"
#include "ui/widgets/ChoiceDropdown.h"
#include "ui/widgets/EnableDot.h"
#include "ui/widgets/HeaderChoice.h"
#include "ui/widgets/RouteSwitch.h"
#include "ui/widgets/SegToggle.h"
#include "ui/widgets/ValueChip.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using namespace vastrel::ui::widgets;
using namespace vastrel::test;
using vastrel::VastrelAudioProcessor;

// One way of editing one parameter: a name for the failure trace, the parameter whose host calls
// are counted, how many gestures the edit must open, and the edit itself, run against a fresh
// processor.
struct EditPath
{
    const char* name;
    const char* parameterID;
    int gestures;
    std::function<void(VastrelAudioProcessor&)> edit;
};

// Shared by every route switch below; only their labels and IDs differ.
const RouteSwitch::Side leftSide{"Pre", "left"};
const RouteSwitch::Side rightSide{"Post", "right"};

// Calls keyPressed directly and ignores whether the key was used, so no focus or key dispatch is
// involved.
void pressKey(juce::Component& component, int keyCode)
{
    component.keyPressed(juce::KeyPress(keyCode));
}

// The toggle is destroyed when this function returns, so the posted messages must run while it
// still exists for the counts taken afterwards to include its write.
void clickSegment(VastrelAudioProcessor& processor, const char* parameterID, const juce::StringArray& labels, int cell)
{
    SegToggle toggle(dynamic_cast<juce::AudioParameterChoice&>(*processor.apvts.getParameter(parameterID)), labels);
    toggle.getCell(cell).triggerClick();
    runPostedMessages(); // the click arrives through a posted message
}

// Each edit builds its control locally, so the control is destroyed when the edit returns. For the
// "cut short" paths, that destruction is what must close the gesture left open by the missing
// mouse-up.
std::vector<EditPath> choiceAndToggleEditPaths()
{
    return {
        {"dropdown pick", "filterModel", 1,
         [](VastrelAudioProcessor& p)
         {
             ChoiceDropdown dropdown(p.apvts, "filterModel", "Filter model");
             // Item ID 3 writes choice index 2 through one begin, change and end.
             dropdown.getComboBox().setSelectedId(3, juce::sendNotificationSync);
         }},
        {"header choice pick", "lfo1Shape", 1,
         [](VastrelAudioProcessor& p)
         {
             HeaderChoice choice(p.apvts, "lfo1Shape", "LFO shape");
             choice.getComboBox().setSelectedId(2, juce::sendNotificationSync);
         }},
        {"noise colour segment click", "noiseColour", 1,
         [](VastrelAudioProcessor& p) {
             // "noiseColour" starts at index 0, so clicking cell 2 is a real change rather than a
             // repeat of the current selection.
             clickSegment(p, "noiseColour", {"W", "P", "B"}, 2);
         }},
        {"matrix slot curve segment click", "matrix3Curve", 1,
         [](VastrelAudioProcessor& p) {
             clickSegment(p, "matrix3Curve", {"LIN", "EXP"}, 1);
         }},
        {"route switch click", "drivePosition", 1,
         [](VastrelAudioProcessor& p)
         {
             RouteSwitch s(p.apvts, "drivePosition", RouteSwitch::twoState, leftSide, rightSide);
             MouseDriver(s).click({80.0f, 20.0f});
         }},
        {"route switch key", "drivePosition", 1,
         [](VastrelAudioProcessor& p)
         {
             RouteSwitch s(p.apvts, "drivePosition", RouteSwitch::twoState, leftSide, rightSide);
             pressKey(s, juce::KeyPress::rightKey);
         }},
        {"route switch wheel", "drivePosition", 1,
         [](VastrelAudioProcessor& p)
         {
             RouteSwitch s(p.apvts, "drivePosition", RouteSwitch::twoState, leftSide, rightSide);
             // One wheel step on the two-state switch must count as its own complete gesture.
             MouseDriver(s).wheel({10.0f, 10.0f}, 1.0f);
         }},
        {"balance drag", "noiseRouting", 1,
         [](VastrelAudioProcessor& p)
         {
             RouteSwitch s(p.apvts, "noiseRouting", RouteSwitch::continuous, leftSide, rightSide);
             MouseDriver mouse(s);
             // A drag writes once per move, so it makes several changes, but they must all fall
             // inside the single gesture opened at mouse-down.
             mouse.down({10.0f, 20.0f});
             mouse.drag({40.0f, 20.0f});
             mouse.drag({70.0f, 20.0f});
             mouse.up({70.0f, 20.0f});
         }},
        {"balance drag cut short by closing the editor", "noiseRouting", 1,
         [](VastrelAudioProcessor& p)
         {
             // With no mouse-up, only the switch's destruction can end the gesture opened by the
             // drag.
             RouteSwitch s(p.apvts, "noiseRouting", RouteSwitch::continuous, leftSide, rightSide);
             MouseDriver mouse(s);
             mouse.down({10.0f, 20.0f});
             mouse.drag({40.0f, 20.0f});
         }},
        {"balance key", "noiseRouting", 1,
         [](VastrelAudioProcessor& p)
         {
             RouteSwitch s(p.apvts, "noiseRouting", RouteSwitch::continuous, leftSide, rightSide);
             pressKey(s, juce::KeyPress::upKey);
         }},
        {"balance wheel", "noiseRouting", 1,
         [](VastrelAudioProcessor& p)
         {
             RouteSwitch s(p.apvts, "noiseRouting", RouteSwitch::continuous, leftSide, rightSide);
             MouseDriver(s).wheel({10.0f, 10.0f}, -1.0f);
         }},
        {"enable dot click", "filterEnabled", 1,
         [](VastrelAudioProcessor& p)
         {
             EnableDot dot(p.apvts, "filterEnabled", "Filter", "Help", 12);
             MouseDriver(dot).click({5.0f, 5.0f});
         }},
        {"enable dot Space", "filterEnabled", 1,
         [](VastrelAudioProcessor& p)
         {
             EnableDot dot(p.apvts, "filterEnabled", "Filter", "Help", 12);
             pressKey(dot, juce::KeyPress::spaceKey);
         }},
        {"enable dot Return", "filterEnabled", 1,
         [](VastrelAudioProcessor& p)
         {
             EnableDot dot(p.apvts, "filterEnabled", "Filter", "Help", 12);
             pressKey(dot, juce::KeyPress::returnKey);
         }},
    };
}

// Every ValueChip edit path, including its inline text editor; each expects exactly one gesture on
// the named parameter.
std::vector<EditPath> valueChipEditPaths()
{
    return {
        {"chip drag", "filterCutoff", 1,
         [](VastrelAudioProcessor& p)
         {
             ValueChip chip(p.apvts, "filterCutoff", "CUT");
             MouseDriver mouse(chip);
             mouse.down({20.0f, 30.0f});
             mouse.drag({20.0f, 10.0f});
             // Holding Shift partway through the drag must stay within the gesture already open
             // rather than start another one.
             mouse.drag({20.0f, 0.0f}, shiftKey);
             mouse.up({20.0f, 0.0f});
         }},
        {"chip drag cut short by closing the editor", "filterCutoff", 1,
         [](VastrelAudioProcessor& p)
         {
             ValueChip chip(p.apvts, "filterCutoff", "CUT");
             MouseDriver mouse(chip);
             mouse.down({20.0f, 30.0f});
             mouse.drag({20.0f, 10.0f});
         }},
        {"chip moved to another parameter mid-drag", "filterCutoff", 1,
         [](VastrelAudioProcessor& p)
         {
             ValueChip chip(p.apvts, "filterCutoff", "CUT");
             MouseDriver mouse(chip);
             mouse.down({20.0f, 30.0f});
             mouse.drag({20.0f, 10.0f});
             // Rebinding mid-drag must close the gesture on "filterCutoff". expectBalanced also
             // requires that all changes belong to "filterCutoff", so the moves after the rebind
             // must not write "glideTime".
             chip.attach(p.apvts, "glideTime", "GLIDE");
             mouse.drag({20.0f, 0.0f});
             mouse.up({20.0f, 0.0f});
         }},
        {"chip Alt-click", "filterCutoff", 1,
         [](VastrelAudioProcessor& p)
         {
             ValueChip chip(p.apvts, "filterCutoff", "CUT");
             MouseDriver(chip).click({5.0f, 5.0f}, altKey);
         }},
        {"on/off chip click", "legato", 1,
         [](VastrelAudioProcessor& p)
         {
             ValueChip chip(p.apvts, "legato", "LEGATO");
             // A click on a boolean chip toggles it as one gesture, with no drag involved.
             MouseDriver(chip).click({5.0f, 5.0f});
         }},
        {"on/off chip Space", "legato", 1,
         [](VastrelAudioProcessor& p)
         {
             ValueChip chip(p.apvts, "legato", "LEGATO");
             pressKey(chip, juce::KeyPress::spaceKey);
         }},
        {"chip arrow key", "filterReso", 1,
         [](VastrelAudioProcessor& p)
         {
             ValueChip chip(p.apvts, "filterReso", "RESO");
             pressKey(chip, juce::KeyPress::upKey);
         }},
        {"choice chip arrow key", "filterModel", 1,
         [](VastrelAudioProcessor& p)
         {
             ValueChip chip(p.apvts, "filterModel", "MODEL");
             // On a choice parameter the right arrow steps to the next choice, again as one
             // gesture.
             pressKey(chip, juce::KeyPress::rightKey);
         }},
        {"chip wheel", "filterReso", 1,
         [](VastrelAudioProcessor& p)
         {
             ValueChip chip(p.apvts, "filterReso", "RESO");
             MouseDriver(chip).wheel({5.0f, 5.0f}, 2.0f);
         }},
        {"chip typed value", "filterReso", 1,
         [](VastrelAudioProcessor& p)
         {
             ValueChip chip(p.apvts, "filterReso", "RESO");
             // Opens the inline editor, types a value and calls its Return handler directly, so
             // the commit path runs without real key events.
             chip.beginInlineEdit();
             chip.getInlineEditor()->setText("0.7");
             chip.getInlineEditor()->onReturnKey();
         }},
    };
}

// Runs one path against its own processor with the counter attached before the edit, so earlier
// paths cannot affect the counts.
void expectBalanced(const EditPath& path)
{
    SCOPED_TRACE(path.name);
    VastrelAudioProcessor processor;
    GestureCounter counter(processor);
    path.edit(processor);

    const auto counts = counter.countsFor(path.parameterID);
    // At least one change, not exactly one, because drags write several times within their single
    // gesture.
    EXPECT_GE(counts.changes, 1);
    EXPECT_EQ(counts.begins, path.gestures);
    EXPECT_EQ(counts.ends, counts.begins);
    // Every change must arrive while a gesture is open; a write after the end or before the begin
    // makes openAtChange smaller than changes.
    EXPECT_EQ(counts.openAtChange, counts.changes);
    EXPECT_TRUE(counter.balanced());
    EXPECT_EQ(counter.totalChanges(), counts.changes); // no other parameter moved
}
} // namespace

TEST(ControlGestures, ChoiceAndToggleControlsBalanceEveryEditPath)
{
    // Each path gets a fresh processor and counter from expectBalanced, and SCOPED_TRACE names the
    // path that failed.
    for (const auto& path : choiceAndToggleEditPaths())
        expectBalanced(path);
}

TEST(ControlGestures, ValueChipBalancesEveryEditPath)
{
    for (const auto& path : valueChipEditPaths())
        expectBalanced(path);
}
