/*
 * Checks every way a knob wired to filterCutoff can edit a parameter, each run on a fresh
 * processor and knob. The editPaths table pairs a name with a lambda that drives the knob by
 * mouse, wheel, keys, typed text, menu results or a drop, some of them reaching the modulation
 * ring or the modulation matrix instead of the knob's own value. Before each run the test sets the
 * cutoff and a mod1 source, destination and amount, attaches and wires the knob, and only then
 * starts a GestureCounter, so the setup itself is not counted. expectBalancedEdit then checks the
 * counts for every parameter. Paths marked needsDisplay are skipped where no display is available.
 */
#include "UiEvents.h"
#include "processor/VastrelAudioProcessor.h"
#include "support/GestureCounter.h"
#include "support/Parameters.h"
#include "ui/widgets/KnobWidget.h"
#include "ui/widgets/KnobWiring.h"
#include "ui/widgets/ModulationWiring.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using namespace vastrel;
using namespace vastrel::test;
using namespace vastrel::ui::widgets;

// The top of the modulation ring: the centre moved up by half the ring's diameter, so a press
// there lands on the ring band, not the dial.
juce::Point<float> ringPoint(const KnobWidget& knob)
{
    const auto layout = knob.computeLayout();
    return layout.centre.translated(0.0f, -layout.ringDiameter * 0.5f);
}

struct EditPath
{
    const char* name;
    std::function<void(KnobWidget&, VastrelAudioProcessor&)> edit;
    // True for paths that use the system clipboard, which needs a display.
    bool needsDisplay = false;
};

// Every way a knob edits its own parameter: each must reach the host inside one balanced gesture.
const EditPath editPaths[] = {
    {"drag",
     [](KnobWidget& knob, VastrelAudioProcessor&)
     {
         MouseDriver mouse(knob);
         // The press lands at x 28, the middle of the 56 px knob. Moving up from y 40 to y 10 in
         // two drag steps raises the value.
         mouse.down({28.0f, 40.0f});
         mouse.drag({28.0f, 20.0f});
         mouse.drag({28.0f, 10.0f});
         mouse.up({28.0f, 10.0f});
     }},
    {"drag with Shift",
     [](KnobWidget& knob, VastrelAudioProcessor&)
     {
         MouseDriver mouse(knob);
         mouse.down({28.0f, 40.0f}, shiftKey);
         mouse.drag({28.0f, 10.0f}, shiftKey);
         mouse.up({28.0f, 10.0f});
     }},
    {"wheel",
     [](KnobWidget& knob, VastrelAudioProcessor&) {
         MouseDriver(knob).wheel({28.0f, 28.0f}, 0.5f);
     }},
    {"typed value",
     [](KnobWidget& knob, VastrelAudioProcessor&)
     {
         knob.enterEditMode();
         // 2000 lies inside the cutoff range used in these tests, so the commit changes the value.
         knob.getInlineEditor()->setText("2000");
         knob.exitEditMode(true);
     }},
    {"typed value, committed by Return",
     [](KnobWidget& knob, VastrelAudioProcessor&)
     {
         knob.enterEditMode();
         auto* editor = knob.getInlineEditor();
         editor->setText("2000");
         editor->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
         // Return arrives through a posted message.
         runUntil([&knob] { return knob.getInlineEditor() == nullptr; });
     }},
    {"Alt-click",
     [](KnobWidget& knob, VastrelAudioProcessor&) {
         MouseDriver(knob).click({28.0f, 28.0f}, altKey);
     }},
    {"double-click",
     [](KnobWidget& knob, VastrelAudioProcessor&) {
         MouseDriver(knob).doubleClick({28.0f, 28.0f});
     }},
    {"menu: Reset to default", [](KnobWidget& knob, VastrelAudioProcessor&) { knob.handleMenuResult(3); }},
    {"menu: Paste value",
     [](KnobWidget& knob, VastrelAudioProcessor&)
     {
         juce::SystemClipboard::copyTextToClipboard("3 kHz");
         // Item 5 pastes the clipboard through the knob's parser.
         knob.handleMenuResult(5);
     },
     true},
    {"key Up",
     [](KnobWidget& knob, VastrelAudioProcessor&) { knob.keyPressed(juce::KeyPress(juce::KeyPress::upKey)); }},
    {"key Left",
     [](KnobWidget& knob, VastrelAudioProcessor&) { knob.keyPressed(juce::KeyPress(juce::KeyPress::leftKey)); }},
    {"ring drag",
     [](KnobWidget& knob, VastrelAudioProcessor&)
     {
         MouseDriver mouse(knob);
         // A press on the ring edits the modulation depth, not the cutoff. Because the check
         // covers every parameter, whichever parameter the ring writes must still get a balanced
         // gesture.
         mouse.down(ringPoint(knob));
         mouse.drag(ringPoint(knob).translated(0.0f, -10.0f));
         mouse.drag(ringPoint(knob).translated(0.0f, -20.0f));
         mouse.up(ringPoint(knob).translated(0.0f, -20.0f));
     }},
    {"ring drag while its slot moves away and another slot takes the destination",
     [](KnobWidget& knob, VastrelAudioProcessor& processor)
     {
         MouseDriver mouse(knob);
         mouse.down(ringPoint(knob));
         mouse.drag(ringPoint(knob).translated(0.0f, -10.0f));
         // As the matrix rows would, each edit its own gesture.
         ui::matrix::setChoiceIndex(processor.apvts, "mod1Dest", 2);
         ui::matrix::setChoiceIndex(processor.apvts, "mod3Source", 1);
         ui::matrix::setChoiceIndex(processor.apvts, "mod3Dest", 1);
         mouse.drag(ringPoint(knob).translated(0.0f, -20.0f));
         mouse.up(ringPoint(knob).translated(0.0f, -20.0f));
     }},
    {"menu: Modulate from", [](KnobWidget& knob, VastrelAudioProcessor&) { knob.handleMenuResult(101); }},
    {"menu: Remove modulation", [](KnobWidget& knob, VastrelAudioProcessor&) { knob.handleMenuResult(8); }},
    {"source dropped",
     [](KnobWidget& knob, VastrelAudioProcessor&) {
         // A drop carries the source as its description, here the "velocity" string.
         knob.itemDropped({"velocity", nullptr, {}});
     }},
};

// A host-like check over every parameter: something changed, every change came inside a gesture
// of its parameter, and every gesture begun was ended on the parameter it began on.
void expectBalancedEdit(VastrelAudioProcessor& processor, const GestureCounter& counter)
{
    // At least one change must have reached the host, so a path that silently did nothing fails
    // too.
    EXPECT_GE(counter.totalChanges(), 1);
    EXPECT_TRUE(counter.balanced());
    for (auto* parameter : processor.getParameterList())
    {
        const auto counts = counter.countsFor(parameter->paramID);
        // openAtChange counts the changes that arrived while a gesture on that parameter was open,
        // so equality means no change came outside a gesture.
        EXPECT_EQ(counts.openAtChange, counts.changes) << parameter->paramID;
    }
}

TEST(KnobGestures, EveryEditPathOfAWiredKnobIsBalancedHostGestures)
{
    for (const auto& path : editPaths)
    {
        SCOPED_TRACE(path.name);
        if (path.needsDisplay && ! hasDisplay())
            continue;

        VastrelAudioProcessor processor;
        // Set before the counter exists, so these writes are not counted.
        setParameter(processor, "filterCutoff", 500.0f);
        setParameter(processor, "mod1Source", 5.0f);
        setParameter(processor, "mod1Dest", 1.0f);
        setParameter(processor, "mod1Amount", 0.5f);
        KnobWidget knob(1);
        // Kept until the end of the loop body; declared after the knob, so it is destroyed before
        // the knob.
        const auto attachment = ui::matrix::makeSliderAttachment(processor.apvts, "filterCutoff", knob);
        ui::matrix::wireKnob(knob, processor, "filterCutoff", 1);

        GestureCounter counter(processor);
        path.edit(knob, processor);
        expectBalancedEdit(processor, counter);
    }
}
} // namespace
