#include "UiEvents.h"
#include "processor/VastrelAudioProcessor.h"
#include "support/GestureCounter.h"
#include "support/Parameters.h"
#include "ui/widgets/KnobWidget.h"
#include "ui/widgets/ModulationWiring.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using namespace vastrel;
using namespace vastrel::test;
using namespace vastrel::ui::widgets;

struct EditPath
{
    const char* name;
    std::function<void(KnobWidget&)> edit;
    bool needsDisplay = false;
};

// Every way a knob edits its own parameter: each must reach the host inside one balanced gesture.
const EditPath editPaths[] = {
    {"drag",
     [](KnobWidget& knob)
     {
         MouseDriver mouse(knob);
         mouse.down({28.0f, 40.0f});
         mouse.drag({28.0f, 20.0f});
         mouse.drag({28.0f, 10.0f});
         mouse.up({28.0f, 10.0f});
     }},
    {"drag with Shift",
     [](KnobWidget& knob)
     {
         MouseDriver mouse(knob);
         mouse.down({28.0f, 40.0f}, shiftKey);
         mouse.drag({28.0f, 10.0f}, shiftKey);
         mouse.up({28.0f, 10.0f});
     }},
    {"wheel",
     [](KnobWidget& knob) {
         MouseDriver(knob).wheel({28.0f, 28.0f}, 0.5f);
     }},
    {"typed value",
     [](KnobWidget& knob)
     {
         knob.enterEditMode();
         knob.getInlineEditor()->setText("2 kHz");
         knob.exitEditMode(true);
     }},
    {"typed value, committed by Return",
     [](KnobWidget& knob)
     {
         knob.enterEditMode();
         auto* editor = knob.getInlineEditor();
         editor->setText("2 kHz");
         editor->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
         pumpMessages(20);
     }},
    {"Alt-click",
     [](KnobWidget& knob) {
         MouseDriver(knob).click({28.0f, 28.0f}, altKey);
     }},
    {"double-click",
     [](KnobWidget& knob) {
         MouseDriver(knob).doubleClick({28.0f, 28.0f});
     }},
    {"menu: Reset to default", [](KnobWidget& knob) { knob.handleMenuResult(3); }},
    {"menu: Paste value",
     [](KnobWidget& knob)
     {
         juce::SystemClipboard::copyTextToClipboard("3 kHz");
         knob.handleMenuResult(5);
     },
     true},
    {"key Up", [](KnobWidget& knob) { knob.keyPressed(juce::KeyPress(juce::KeyPress::upKey)); }},
    {"key Left", [](KnobWidget& knob) { knob.keyPressed(juce::KeyPress(juce::KeyPress::leftKey)); }},
};

TEST(KnobGestures, EveryEditPathOfTheKnobIsOneBalancedHostGesture)
{
    for (const auto& path : editPaths)
    {
        SCOPED_TRACE(path.name);
        if (path.needsDisplay && ! hasDisplay())
            continue;

        VastrelAudioProcessor processor;
        setParameter(processor, "filterCutoff", 500.0f);
        KnobWidget knob(1);
        const auto attachment = ui::matrix::makeSliderAttachment(processor.apvts, "filterCutoff", knob);

        GestureCounter counter(processor);
        path.edit(knob);

        const auto counts = counter.countsFor("filterCutoff");
        EXPECT_GE(counts.changes, 1);
        EXPECT_EQ(counts.openAtChange, counts.changes); // no change outside a gesture
        EXPECT_GE(counts.begins, 1);
        EXPECT_TRUE(counter.balanced());
        EXPECT_EQ(counter.totalChanges(), counts.changes); // no other parameter moved
    }
}
} // namespace
