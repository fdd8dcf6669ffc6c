#include "EditorFixture.h"
#include "UiEvents.h"
#include "processor/VastrelAudioProcessor.h"
#include "support/Parameters.h"
#include "ui/Editor.h"
#include "ui/views/BrowseViewImpl.h"

#include <gtest/gtest.h>

namespace
{
using vastrel::VastrelAudioProcessor;
using vastrel::ui::Editor;
using namespace vastrel::test;

juce::Button& browseButton(Editor& editor)
{
    for (auto* child : editor.getHeader().getNavigationStrip().getChildren())
        if (auto* button = dynamic_cast<juce::Button*>(child); button != nullptr && button->getName() == "browse")
            return *button;
    throw std::runtime_error("no browse button");
}

std::vector<float> parameterValues(VastrelAudioProcessor& processor)
{
    std::vector<float> values;
    for (auto* parameter : processor.getParameters())
        values.push_back(parameter->getValue());
    return values;
}

int rowNamed(vastrel::ui::views::BrowseView& view, const juce::String& name)
{
    const auto& entries = view.getImpl().getList().getEntries();
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i]->displayName == name)
            return int(i);
    return -1;
}
} // namespace

// BROWSE opens the browse view over the whole design; loading from it names the preset as a factory
// preset, moves the strip's position, and closes the view; Escape closes it too.
TEST(BrowserInEditor, BrowseLoadAndEscapeGoThroughTheEditor)
{
    VastrelAudioProcessor processor;
    Editor editor(processor);
    auto* view = editor.getBrowser();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->isVisible());

    browseButton(editor).triggerClick();
    runUntil([&] { return editor.getCurrentOverlay() == Editor::browserOverlay; });
    EXPECT_EQ(editor.getCurrentOverlay(), Editor::browserOverlay);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->getBounds(), juce::Rectangle<int>(24, 0, 1284, 900));
    EXPECT_FALSE(editor.getFooter().isVisible());

    // An audition changes the sound; the strip keeps the name, marked modified once the editor's
    // timer has seen the flag.
    auto& list = view->getImpl().getList();
    auto& strip = editor.getHeader().getNavigationStrip();
    list.onAudition(rowNamed(*view, "murk line"));
    EXPECT_FLOAT_EQ(rawValue(processor, "filterCutoff"), 700.0f);
    EXPECT_EQ(processor.getPresetSource(), "factory:init_clean.xml");
    EXPECT_EQ(editor.getCurrentOverlay(), Editor::browserOverlay);
    runUntil([&] { return strip.getDisplayedName() == "init clean *"; });
    EXPECT_EQ(strip.getDisplayedName(), "init clean *");

    list.onRowSelected(rowNamed(*view, "glass reese"));
    view->getImpl().getDetail().onLoad();
    EXPECT_EQ(editor.getCurrentOverlay(), Editor::noOverlay);
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(processor.getPresetName(), "glass reese");
    EXPECT_EQ(processor.getPresetSource(), "factory:glass_reese.xml");
    EXPECT_EQ(strip.getPositionText(), "PRESET 06 / 64");
    EXPECT_EQ(strip.getDisplayedName(), "glass reese");

    // Reopened, it keeps its state; Escape closes it.
    editor.setOverlay(Editor::browserOverlay);
    EXPECT_EQ(list.getSelectedIndex(), rowNamed(*view, "glass reese"));
    EXPECT_TRUE(view->keyPressed(keyOf(juce::KeyPress::escapeKey)));
    EXPECT_EQ(editor.getCurrentOverlay(), Editor::noOverlay);
}

// Escape from the list, Escape from the search box and the close button each leave the browser
// with the sound being edited as it was: every value, the preset's name and its modified mark.
// Return typed in the search box loads nothing: the browser stays open over the same sound.
// The keys go where a user's keys go: to the focused component, then up through its parents.
using BrowserWaysOut = EditorFixture;

TEST_F(BrowserWaysOut, EachWayOutKeepsTheSoundBeingEdited)
{
    if (! hasDisplay())
        GTEST_SKIP() << "keys reach the focused component through a window";
    auto editor = openEditor();
    editor->addToDesktop(0);
    editor->setVisible(true);
    ASSERT_TRUE(waitForWindowFocus(*editor));
    auto* view = editor->getBrowser();
    ASSERT_NE(view, nullptr);
    auto& searchBox = view->getImpl().getList().getSearchBox();
    auto& strip = editor->getHeader().getNavigationStrip();
    const auto press = [&editor](const juce::KeyPress& key) { return editor->getPeer()->handleKeyPress(key); };
    const juce::KeyPress escape(juce::KeyPress::escapeKey);

    setParameter(processor, "filterCutoff", 1234.0f);
    runUntil([&] { return strip.getDisplayedName() == "init clean *"; });
    ASSERT_EQ(strip.getDisplayedName(), "init clean *");
    const auto values = parameterValues(processor);
    ASSERT_EQ(values.size(), 90u);

    struct WayOut
    {
        const char* name;
        std::function<void()> leave;
    };
    const WayOut ways[] = {
        {"Escape from the list",
         [&]
         {
             ASSERT_TRUE(view->hasKeyboardFocus(false));
             EXPECT_TRUE(press(escape));
         }},
        {"Return, then Escape, from the search box",
         [&]
         {
             searchBox.grabKeyboardFocus();
             ASSERT_TRUE(searchBox.hasKeyboardFocus(false));
             for (const auto character : juce::String("glass"))
                 press(juce::KeyPress(int(character), {}, character));
             ASSERT_EQ(searchBox.getText(), "glass");
             press(juce::KeyPress(juce::KeyPress::returnKey));
             runPostedMessages(); // the search box tells of Return through a posted message
             EXPECT_EQ(editor->getCurrentOverlay(), Editor::browserOverlay) << "Return in the search box loaded";
             EXPECT_TRUE(searchBox.hasKeyboardFocus(false));
             EXPECT_EQ(parameterValues(processor), values);
             EXPECT_EQ(processor.getPresetName(), "init clean");
             EXPECT_TRUE(processor.isPresetDirty());
             EXPECT_EQ(strip.getDisplayedName(), "init clean *");
             EXPECT_TRUE(press(escape));
             EXPECT_EQ(searchBox.getText(), "glass") << "the search waits for the next visit";
         }},
        {"the close button",
         [&]
         {
             view->getImpl().getDetail().getCloseButton().triggerClick();
             runUntil([&] { return editor->getCurrentOverlay() == Editor::noOverlay; });
         }},
    };
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.name);
        editor->setOverlay(Editor::browserOverlay);
        // The user looks around first: another row is selected and shown.
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(press(juce::KeyPress(juce::KeyPress::downKey)));
        way.leave();
        pumpMessages(150); // a fixed time: the editor's timer must leave the mark as it is

        EXPECT_EQ(editor->getCurrentOverlay(), Editor::noOverlay);
        EXPECT_FALSE(view->isVisible());
        EXPECT_EQ(parameterValues(processor), values);
        EXPECT_EQ(processor.getPresetName(), "init clean");
        EXPECT_EQ(processor.getPresetSource(), "factory:init_clean.xml");
        EXPECT_TRUE(processor.isPresetDirty());
        EXPECT_EQ(strip.getDisplayedName(), "init clean *");
    }
}
