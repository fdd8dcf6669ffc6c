/*
 * Tests the preset strip in the editor header: the modified mark, saving to the user folder, arrow
 * stepping through factory presets, and renaming in place. Each test builds a fresh processor and
 * editor, and the fixture's destructor deletes the user preset folder so a saved file cannot carry
 * over into the next test. The mark follows parameter changes only on a timer tick, and arrow
 * clicks and Return in the rename box take effect through posted messages. So tests call
 * timerCallback or drain the message queue before checking.
 */
#include "UiEvents.h"
#include "processor/VastrelAudioProcessor.h"
#include "support/Parameters.h"
#include "ui/Editor.h"

#include <gtest/gtest.h>

namespace
{
using vastrel::VastrelAudioProcessor;
using vastrel::ui::Editor;
using namespace vastrel::test;

// Matches strip children by component name and throws instead of returning null, so a renamed
// button fails the test at once.
juce::Button& stripButton(Editor& editor, const juce::String& name)
{
    for (auto* child : editor.getHeader().getNavigationStrip().getChildren())
        if (auto* button = dynamic_cast<juce::Button*>(child); button != nullptr && button->getName() == name)
            return *button;
    throw std::runtime_error("no strip button " + name.toStdString());
}

class EditorPresets : public ::testing::Test
{
public:
    ~EditorPresets() override { vastrel::ui::userPresetFolder().deleteRecursively(); }

    vastrel::ui::widgets::PresetNavStrip& strip() { return editor->getHeader().getNavigationStrip(); }

    VastrelAudioProcessor processor;
    // Members initialise in declaration order, so processor exists before the editor is built from
    // it.
    std::unique_ptr<Editor> editor = std::make_unique<Editor>(processor);
};
} // namespace

TEST_F(EditorPresets, TheMarkAppearsWithinOneTimerTickAndASaveClearsIt)
{
    EXPECT_EQ(strip().getPositionText(), "PRESET 01 / 64");
    EXPECT_EQ(strip().getDisplayedName(), "init clean");

    setParameter(processor, "filterCutoff", 1234.0f);
    // The parameter change alone leaves the label unchanged; the mark appears only when this tick
    // runs.
    editor->timerCallback();
    EXPECT_EQ(strip().getDisplayedName(), "init clean *");

    editor->saveCurrentPreset(false);
    EXPECT_EQ(strip().getDisplayedName(), "init clean");
    EXPECT_TRUE(vastrel::ui::userPresetFolder().getChildFile("init clean.xml").existsAsFile());
    EXPECT_EQ(processor.getPresetSource(),
              "user:" + vastrel::ui::userPresetFolder().getChildFile("init clean.xml").getFullPathName());

    // The timer sees the flag fall too, and leaves the label as it is.
    editor->timerCallback();
    EXPECT_EQ(strip().getDisplayedName(), "init clean");
}

TEST_F(EditorPresets, ArrowsStepThroughTheFactoryPresets)
{
    stripButton(*editor, "next").triggerClick();
    runUntil([this] { return processor.getPresetSource() == "factory:init_shape.xml"; });
    EXPECT_EQ(strip().getPositionText(), "PRESET 02 / 64");
    EXPECT_EQ(strip().getDisplayedName(), "init shape");
    EXPECT_EQ(processor.getPresetSource(), "factory:init_shape.xml");

    // From position 02, the first click reaches 01 and the other two must leave it there rather
    // than wrap to 64.
    for (int i = 0; i < 3; ++i)
        stripButton(*editor, "prev").triggerClick();
    runPostedMessages(); // all three clicks
    EXPECT_EQ(strip().getPositionText(), "PRESET 01 / 64");
    EXPECT_EQ(editor->getCurrentFactoryIndex(), 1);
}

TEST_F(EditorPresets, ARenameKeepsTheMarkAndANewEditorFindsThePosition)
{
    editor->selectFactoryPreset(5);
    setParameter(processor, "filterCutoff", 1234.0f);
    editor->timerCallback();
    EXPECT_EQ(strip().getDisplayedName(), "murk line *");

    // The name area is laid out for the strip's current size, so its centre is where a click opens
    // the rename box.
    const auto nameArea = strip().layoutFor(strip().getWidth(), strip().getHeight()).name;
    strip().mouseDown(mouseEventAt(strip(), nameArea.getCentre().toFloat(), juce::ModifierKeys::leftButtonModifier));
    ASSERT_TRUE(strip().isRenaming());
    EXPECT_EQ(strip().getRenameEditor()->getText(), "murk line");
    strip().getRenameEditor()->setText("Wide Murk");
    strip().getRenameEditor()->keyPressed(keyOf(juce::KeyPress::returnKey));
    // The box tells of Return through a posted message.
    runUntil([this] { return processor.getPresetName() == "Wide Murk"; });

    EXPECT_EQ(processor.getPresetName(), "Wide Murk");
    EXPECT_EQ(processor.getPresetSource(), "factory:murk_line.xml");
    EXPECT_EQ(strip().getDisplayedName(), "Wide Murk *");

    // A rebuilt editor has to recover the position, the new name and the mark from the processor
    // alone.
    editor.reset();
    editor = std::make_unique<Editor>(processor);
    EXPECT_EQ(strip().getPositionText(), "PRESET 05 / 64");
    EXPECT_EQ(strip().getDisplayedName(), "Wide Murk *");
}
