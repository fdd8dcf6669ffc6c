// The editor never opens larger than its screen: it takes the largest scale step, up to the stored
// one, whose window fits the work area, and keeps the stored step for a larger screen.
#include "EditorFixture.h"
#include "UiEvents.h"

namespace
{
using vastrel::ui::Editor;
using vastrel::ui::largestFittingScale;
using vastrel::ui::ScreenSpace;
using EditorScreenFitTest = vastrel::test::EditorFixture;
using R = juce::Rectangle<int>;

ScreenSpace screenOf(int width, int height)
{
    return {{0, 0, width, height}, Editor::assumedWindowFrame()};
}

R sizeAt(float step)
{
    return {0, 0, juce::roundToInt(1332.0f * step), juce::roundToInt(900.0f * step)};
}

TEST(EditorScreenFit, LargestStepWhoseWindowFitsTheWorkArea)
{
    const juce::BorderSize<int> noFrame;
    struct Case
    {
        R workArea;
        juce::BorderSize<int> frame;
        float wanted, expected;
    };
    // The standalone's window adds 8 x 34 px: 2006 x 1384 at 150 %, 1673 x 1159 at 125 %, 1340 x 934
    // at 100 %, 1007 x 709 at 75 %.
    const auto standalone = Editor::assumedWindowFrame();
    const Case cases[] = {
        {{0, 0, 2560, 1440}, standalone, 1.5f, 1.5f},
        {{0, 0, 1920, 1200}, standalone, 1.5f, 1.25f},
        {{0, 0, 1920, 1080}, standalone, 1.5f, 1.0f},
        {{0, 0, 1366, 768}, standalone, 1.5f, 0.75f},
        {{0, 0, 1280, 800}, standalone, 1.25f, 0.75f},
        // Nothing fits: the smallest step.
        {{0, 0, 1024, 600}, standalone, 1.5f, 0.75f},
        // Exact fits and one pixel short, in each direction.
        {{0, 0, 2006, 1384}, standalone, 1.5f, 1.5f},
        {{0, 0, 2005, 1384}, standalone, 1.5f, 1.25f},
        {{0, 0, 2006, 1383}, standalone, 1.5f, 1.25f},
        {{0, 0, 1340, 934}, standalone, 1.5f, 1.0f},
        {{0, 0, 1340, 933}, standalone, 1.5f, 0.75f},
        // The frame counts: the bare editor at 150 % fits exactly.
        {{0, 0, 1998, 1350}, noFrame, 1.5f, 1.5f},
        {{0, 0, 1998, 1350}, standalone, 1.5f, 1.25f},
        // Never above the wanted step, wherever the display lies.
        {{0, 0, 2560, 1440}, standalone, 1.0f, 1.0f},
        {{1920, -200, 2560, 1440}, standalone, 0.75f, 0.75f},
        {{0, 0, 2560, 1440}, standalone, 3.0f, 1.5f},
        // An unknown screen (no display): the wanted step.
        {{}, standalone, 1.5f, 1.5f},
        {{0, 0, 1920, 0}, standalone, 1.25f, 1.25f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(largestFittingScale(c.wanted, {c.workArea, c.frame}), c.expected)
            << c.workArea.toString() << " frame " << c.frame.getLeftAndRight() << "x" << c.frame.getTopAndBottom()
            << " wanting " << c.wanted;
}

// One stored 150 % opened on screens of several sizes, one after the other: each opening fits its
// screen, none rewrites the stored choice, so a large screen gets 150 % back. The settings panel shows
// the step in use.
TEST_F(EditorScreenFitTest, OpensAtTheLargestStepThatFitsAndKeepsTheStoredChoice)
{
    storeSettings({{"displayScale", "1.5"}});
    const std::pair<ScreenSpace, float> openings[] = {
        {screenOf(1920, 1080), 1.0f}, {screenOf(1920, 1200), 1.25f}, {screenOf(1366, 768), 0.75f},
        {screenOf(2560, 1440), 1.5f}, {ScreenSpace{}, 1.5f},         {screenOf(1024, 600), 0.75f},
    };
    for (const auto& [screen, step] : openings)
    {
        SCOPED_TRACE(screen.workArea.toString());
        auto editor = openEditor(screen);
        EXPECT_EQ(editor->getDisplayScale(), step);
        EXPECT_EQ(editor->getChosenScale(), 1.5f);
        EXPECT_EQ(editor->getBounds(), sizeAt(step));
        EXPECT_EQ(editor->getContent().getTransform().mat00, step);

        editor->setOverlay(Editor::settingsOverlay);
        auto& panel = editor->getSettingsPanel();
        for (size_t i = 0; i < Editor::scaleSteps.size(); ++i)
            EXPECT_EQ(panel.getScaleButton(i).getToggleState(), Editor::scaleSteps[i] == step) << i;

        vastrel::test::pumpMessages(20);
        editor.reset();
        EXPECT_EQ(storedValue("displayScale"), "1.5");
    }
}

// Ctrl+= grows only while the larger window fits (and never shrinks); Ctrl+- and the panel's buttons
// are choices the user makes and are stored; Ctrl+0 stores 100 % and shows it as an opening would.
TEST_F(EditorScreenFitTest, KeysStopAtTheLargestStepThatFits)
{
    const auto ctrl = juce::ModifierKeys(juce::ModifierKeys::ctrlModifier);
    storeSettings({{"displayScale", "1.5"}});
    auto editor = openEditor(screenOf(1920, 1080));
    auto& panel = editor->getSettingsPanel();

    struct Step
    {
        int key; // a key with ctrl, or 150 for a click on the panel's 150 % button
        float shown;
        const char* stored;
    };
    const Step steps[] = {
        {'=', 1.0f, "1.5"},   // 125 % does not fit 1080 px: the stored choice stays
        {'+', 1.0f, "1.5"},   //
        {'-', 0.75f, "0.75"}, // a step down is a choice
        {'=', 1.0f, "1.0"},   // back up as far as it fits
        {'=', 1.0f, "1.0"},   //
        {150, 1.5f, "1.5"},   // the panel's button is an explicit choice, fitting or not
        {'=', 1.5f, "1.5"},   //
        {'-', 1.25f, "1.25"}, //
        {'=', 1.25f, "1.25"}, // the largest step that fits (100 %) is smaller: no change
        {'0', 1.0f, "1.0"},   //
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE(juce::String::charToString(static_cast<juce::juce_wchar>(s.key)) + " to " + juce::String(s.shown));
        if (s.key == 150)
            vastrel::test::MouseDriver(panel.getScaleButton(3)).click({10.0f, 10.0f});
        else
            EXPECT_TRUE(editor->keyPressed(vastrel::test::keyOf(s.key, ctrl)));
        EXPECT_EQ(editor->getDisplayScale(), s.shown);
        EXPECT_EQ(editor->getBounds(), sizeAt(s.shown));
        EXPECT_EQ(storedValue("displayScale"), s.stored);
    }

    // Where even 100 % does not fit, Ctrl+0 stores it and shows the step an opening would.
    editor = openEditor(screenOf(1280, 800));
    editor->applyDisplayScale(1.5f);
    EXPECT_TRUE(editor->keyPressed(vastrel::test::keyOf('0', ctrl)));
    EXPECT_EQ(editor->getDisplayScale(), 0.75f);
    EXPECT_EQ(editor->getBounds(), sizeAt(0.75f));
    EXPECT_EQ(storedValue("displayScale"), "1.0");
}

// A host that imposes a size off the steps gets the step in use back, without that step being stored.
TEST_F(EditorScreenFitTest, AHostSizeCorrectionKeepsTheStoredChoice)
{
    storeSettings({{"displayScale", "1.5"}});
    auto editor = openEditor(screenOf(1920, 1080));
    editor->setSize(1500, 900);
    vastrel::test::pumpMessages(50);
    EXPECT_EQ(editor->getBounds(), sizeAt(1.0f));
    EXPECT_EQ(storedValue("displayScale"), "1.5");
}

// An editor built as a host builds it fits the desktop's main display before it has a window, and
// the window's own display and frame once it is on the desktop. The window stays hidden (it is never
// mapped), so it takes no focus from other tests' windows.
TEST_F(EditorScreenFitTest, TheDesktopsDisplayAndTheWindowsOwnFrame)
{
    if (! vastrel::test::hasDisplay())
        GTEST_SKIP() << "displays need an X server";
    const auto* mainDisplay = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE(mainDisplay, nullptr);

    storeSettings({{"displayScale", "1.5"}});
    std::unique_ptr<Editor> editor(dynamic_cast<Editor*>(processor.createEditorIfNeeded()));
    ASSERT_NE(editor, nullptr);

    const auto before = vastrel::ui::desktopScreenSpace(*editor);
    EXPECT_EQ(before.workArea, mainDisplay->userArea);
    EXPECT_EQ(before.frame, Editor::assumedWindowFrame());
    EXPECT_EQ(editor->getDisplayScale(), largestFittingScale(1.5f, before));
    if (mainDisplay->userArea.getWidth() == 1920 && mainDisplay->userArea.getHeight() == 1080)
    {
        EXPECT_EQ(editor->getDisplayScale(), 1.0f) << "the test screen of scripts/test";
    }

    // A window whose title bar is much taller than the standalone's: the measured frame decides.
    juce::DocumentWindow window("fit", juce::Colours::black, juce::DocumentWindow::closeButton);
    window.setTitleBarHeight(200);
    window.setContentNonOwned(editor.get(), true);
    vastrel::test::pumpMessages(50);

    const auto onDesktop = vastrel::ui::desktopScreenSpace(*editor);
    auto border = window.getContentComponentBorder();
    if (auto* peer = window.getPeer(); peer != nullptr && peer->getFrameSizeIfPresent())
        border = border.addedTo(*peer->getFrameSizeIfPresent());
    EXPECT_EQ(onDesktop.frame, border);
    EXPECT_EQ(onDesktop.workArea,
              juce::Desktop::getInstance().getDisplays().getDisplayForRect(window.getScreenBounds())->userArea);
    EXPECT_EQ(editor->getDisplayScale(), largestFittingScale(1.5f, onDesktop));
    EXPECT_EQ(editor->getWidth(), sizeAt(editor->getDisplayScale()).getWidth());

    const float fitted = editor->getDisplayScale();
    EXPECT_TRUE(editor->keyPressed(vastrel::test::keyOf('=', juce::ModifierKeys::ctrlModifier)));
    EXPECT_EQ(editor->getDisplayScale(), fitted) << "Ctrl+= grows no further than the screen allows";
    EXPECT_EQ(storedValue("displayScale"), "1.5");

    window.clearContentComponent();
}

// The window opens on a larger display than the main one: the editor grows to the stored step there,
// and the toolkit's own window (the standalone's) is moved back inside the display's work area.
TEST_F(EditorScreenFitTest, OnALargerDisplayTheWindowGrowsAndStaysInside)
{
    if (! vastrel::test::hasDisplay())
        GTEST_SKIP() << "a window on the desktop needs an X server";

    const ScreenSpace mainScreen = screenOf(1366, 768);
    const ScreenSpace largeScreen = screenOf(2560, 1440);
    storeSettings({{"displayScale", "1.5"}});
    auto editor = std::make_unique<Editor>(processor, [&](const juce::Component& e)
                                           { return e.getPeer() != nullptr ? largeScreen : mainScreen; });
    EXPECT_EQ(editor->getDisplayScale(), 0.75f);

    juce::DocumentWindow window("fit", juce::Colours::black, juce::DocumentWindow::closeButton);
    window.setContentNonOwned(editor.get(), true);
    window.setTopLeftPosition(1800, 1000);
    vastrel::test::pumpMessages(50);

    EXPECT_EQ(editor->getDisplayScale(), 1.5f);
    EXPECT_EQ(editor->getBounds().withZeroOrigin(), sizeAt(1.5f));
    const auto outer = largeScreen.frame.addedTo(editor->getScreenBounds());
    EXPECT_TRUE(largeScreen.workArea.contains(outer)) << outer.toString();
    EXPECT_EQ(storedValue("displayScale"), "1.5");

    window.clearContentComponent();
}
} // namespace
