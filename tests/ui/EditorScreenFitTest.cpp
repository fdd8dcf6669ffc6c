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

// Screens, the frame the window adds, the step wanted and the largest step up to it whose window
// fits. The standalone's window adds 8 x 34 px: 2006 x 1384 at 150 %, 1673 x 1159 at 125 %,
// 1340 x 934 at 100 %, 1007 x 709 at 75 %.
struct ScreenCase
{
    R workArea;
    juce::BorderSize<int> frame;
    float wanted, expected;
};
const juce::BorderSize<int> noFrame;
const auto standalone = Editor::assumedWindowFrame();
const ScreenCase screenCases[] = {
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

juce::String describe(const ScreenCase& c)
{
    return c.workArea.toString() + " frame " + juce::String(c.frame.getLeftAndRight()) + "x" +
           juce::String(c.frame.getTopAndBottom()) + " wanting " + juce::String(c.wanted);
}

// The cases that ask for the largest step: what fits the screen at all.
std::vector<ScreenCase> largestStepCases()
{
    std::vector<ScreenCase> cases;
    for (const auto& c : screenCases)
        if (c.wanted >= 1.5f)
            cases.push_back(c);
    return cases;
}

TEST(EditorScreenFit, LargestStepWhoseWindowFitsTheWorkArea)
{
    for (const auto& c : screenCases)
        EXPECT_EQ(largestFittingScale(c.wanted, {c.workArea, c.frame}), c.expected) << describe(c);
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

        vastrel::test::runPostedMessages(); // what the opening posted, which must store no other step
        editor.reset();
        EXPECT_EQ(storedValue("displayScale"), "1.5");
    }
}

// Ctrl+= grows only while the larger window fits (and never shrinks); Ctrl+- and the panel's buttons
// are choices the user makes and are stored; the panel offers no step that does not fit; Ctrl+0
// stores 100 % and shows it as an opening would.
TEST_F(EditorScreenFitTest, KeysAndThePanelStopAtTheLargestStepThatFits)
{
    const auto ctrl = juce::ModifierKeys(juce::ModifierKeys::ctrlModifier);
    storeSettings({{"displayScale", "1.5"}});
    auto editor = openEditor(screenOf(1920, 1080));
    editor->setOverlay(Editor::settingsOverlay);
    auto& panel = editor->getSettingsPanel();

    enum
    {
        panel100 = 100,
        panel150 = 150,
        hostAt150 = 1 // a host sizes the editor to 150 %
    };
    struct Step
    {
        int key; // a key with ctrl, or one of the above
        float shown;
        const char* stored;
    };
    const Step steps[] = {
        {'=', 1.0f, "1.5"},       // 125 % does not fit 1080 px: the stored choice stays
        {'+', 1.0f, "1.5"},       //
        {'-', 0.75f, "0.75"},     // a step down is a choice
        {'=', 1.0f, "1.0"},       // back up as far as it fits
        {'=', 1.0f, "1.0"},       //
        {panel150, 1.0f, "1.0"},  // offered as unavailable: a click does nothing
        {'-', 0.75f, "0.75"},     //
        {panel100, 1.0f, "1.0"},  // the panel's fitting step is a choice
        {hostAt150, 1.5f, "1.5"}, // a host's size stands
        {'=', 1.5f, "1.5"},       //
        {'-', 1.25f, "1.25"},     //
        {'=', 1.25f, "1.25"},     // the largest step that fits (100 %) is smaller: no change
        {'0', 1.0f, "1.0"},       //
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE(juce::String(s.key) + " to " + juce::String(s.shown));
        if (s.key == panel100 || s.key == panel150)
            vastrel::test::MouseDriver(panel.getScaleButton(s.key == panel100 ? 1 : 3)).click({10.0f, 10.0f});
        else if (s.key == hostAt150)
            editor->setSize(1998, 1350);
        else
            EXPECT_TRUE(editor->keyPressed(vastrel::test::keyOf(s.key, ctrl)));
        EXPECT_EQ(editor->getDisplayScale(), s.shown);
        EXPECT_EQ(editor->getBounds(), sizeAt(s.shown));
        EXPECT_EQ(storedValue("displayScale"), s.stored);
    }

    // A step the panel's buttons were not yet told of is refused all the same.
    panel.setLargestFittingScale(1.5f);
    vastrel::test::MouseDriver(panel.getScaleButton(3)).click({10.0f, 10.0f});
    EXPECT_EQ(editor->getDisplayScale(), 1.0f);
    EXPECT_EQ(storedValue("displayScale"), "1.0");
    EXPECT_FALSE(panel.isScaleAvailable(3));

    // Where even 100 % does not fit, Ctrl+0 stores it and shows the step an opening would.
    editor = openEditor(screenOf(1280, 800));
    editor->applyDisplayScale(1.5f);
    EXPECT_TRUE(editor->keyPressed(vastrel::test::keyOf('0', ctrl)));
    EXPECT_EQ(editor->getDisplayScale(), 0.75f);
    EXPECT_EQ(editor->getBounds(), sizeAt(0.75f));
    EXPECT_EQ(storedValue("displayScale"), "1.0");
}

// On each screen the settings panel offers the steps whose window fits and dims the others, with a
// tooltip that says why; it learns of another screen when it opens and while it is open.
TEST_F(EditorScreenFitTest, ThePanelOffersTheStepsThatFitTheScreen)
{
    ScreenSpace screen;
    auto editor = std::make_unique<Editor>(processor, [&screen](const juce::Component&) { return screen; });
    auto& panel = editor->getSettingsPanel();

    const auto expectOffered = [&panel](float largest)
    {
        for (size_t i = 0; i < Editor::scaleSteps.size(); ++i)
        {
            const float step = Editor::scaleSteps[i];
            const bool fits = step <= largest;
            const auto percent = juce::String(juce::roundToInt(step * 100.0f)) + "%";
            EXPECT_EQ(panel.isScaleAvailable(i), fits) << percent;
            EXPECT_EQ(panel.getScaleButton(i).getTooltip(),
                      percent + " editor scale" + (fits ? "" : " (the screen is too small for it)"));
            EXPECT_EQ(panel.getScaleButton(i).getTitle(), percent + " editor scale");
        }
    };

    for (const auto& c : largestStepCases())
    {
        SCOPED_TRACE(describe(c));
        screen = {c.workArea, c.frame};
        editor->setOverlay(Editor::noOverlay);
        editor->setOverlay(Editor::settingsOverlay);
        expectOffered(c.expected);
    }

    // While the panel is open the window moves to a smaller display, then back.
    screen = screenOf(2560, 1440);
    editor->setOverlay(Editor::settingsOverlay);
    expectOffered(1.5f);
    screen = screenOf(1920, 1080);
    editor->timerCallback();
    expectOffered(1.0f);
    screen = screenOf(1920, 1200);
    editor->timerCallback();
    expectOffered(1.25f);
}

// A drag of the window's corner or edge stops at the largest step whose window fits between the
// edges the drag keeps and the work area's far edges; a window already larger keeps its step.
TEST_F(EditorScreenFitTest, WindowDragsStopAtTheLargestStepThatFits)
{
    ScreenSpace screen;
    auto editor = std::make_unique<Editor>(processor, [&screen](const juce::Component&) { return screen; });
    auto& constrainer = *editor->getConstrainer();
    const auto drag = [&](const R& proposed, bool fromTopLeft)
    {
        auto bounds = proposed;
        constrainer.checkBounds(bounds, editor->getBounds(), {-5000, -5000, 10000, 10000}, fromTopLeft, fromTopLeft,
                                ! fromTopLeft, ! fromTopLeft);
        return bounds;
    };

    // From the work area's top-left corner, the bottom-right corner dragged far out.
    for (const auto& c : largestStepCases())
    {
        SCOPED_TRACE(describe(c));
        screen = {c.workArea, c.frame};
        editor->applyDisplayScale(0.75f);
        editor->setTopLeftPosition(c.workArea.getPosition() + juce::Point<int>(c.frame.getLeft(), c.frame.getTop()));
        const auto at = editor->getPosition();
        EXPECT_EQ(drag({at.x, at.y, 4000, 3000}, false), sizeAt(c.expected) + at);
    }

    // A window low on the right of a 1920 x 1200 screen (its frame from (560, 250) to (1900, 1184) at
    // 100 %): the bottom-right corner cannot grow it; the top-left corner can, to 125 %.
    screen = screenOf(1920, 1200);
    editor->applyDisplayScale(1.0f);
    editor->setTopLeftPosition(564, 280);
    const auto grown = drag(R::leftTopRightBottom(-2000, -2000, 1896, 1180), true);
    EXPECT_EQ(grown, R::leftTopRightBottom(1896 - 1665, 1180 - 1125, 1896, 1180));
    EXPECT_EQ(drag({564, 280, 4000, 3000}, false), R(564, 280, 1332, 900));

    // Moved partly off the screen at 150 %, the window keeps 150 % under a drag, and can shrink.
    screen = screenOf(1920, 1080);
    editor->applyDisplayScale(1.5f);
    editor->setTopLeftPosition(400, 300);
    EXPECT_EQ(drag({400, 300, 2100, 1420}, false), R(400, 300, 1998, 1350));
    EXPECT_EQ(drag({400, 300, 1600, 1080}, false), R(400, 300, 1665, 1125));
}

// A host that imposes a size off the steps gets the step in use back, without that step being stored.
TEST_F(EditorScreenFitTest, AHostSizeCorrectionKeepsTheStoredChoice)
{
    storeSettings({{"displayScale", "1.5"}});
    auto editor = openEditor(screenOf(1920, 1080));
    editor->setSize(1500, 900);
    // The correction is posted.
    vastrel::test::runUntil([&] { return editor->getBounds() == sizeAt(1.0f); });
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
    vastrel::test::runPostedMessages(); // the fit the editor posts on going into the window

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
    vastrel::test::runUntil(
        [&]
        {
            return editor->getDisplayScale() == 1.5f &&
                   largeScreen.workArea.contains(largeScreen.frame.addedTo(editor->getScreenBounds()));
        });

    EXPECT_EQ(editor->getDisplayScale(), 1.5f);
    EXPECT_EQ(editor->getBounds().withZeroOrigin(), sizeAt(1.5f));
    const auto outer = largeScreen.frame.addedTo(editor->getScreenBounds());
    EXPECT_TRUE(largeScreen.workArea.contains(outer)) << outer.toString();
    EXPECT_EQ(storedValue("displayScale"), "1.5");

    window.clearContentComponent();
}
// In a window on the desktop: the corner resizer cannot grow the window past the screen's edge,
// and a step chosen in the panel that fits the screen moves the standalone's window back inside.
TEST_F(EditorScreenFitTest, InAWindowNeitherTheCornerNorThePanelReachPastTheScreen)
{
    if (! vastrel::test::hasDisplay())
        GTEST_SKIP() << "a window on the desktop needs an X server";

    const ScreenSpace screen = screenOf(1920, 1200);
    auto editor = openEditor(screen);
    juce::DocumentWindow window("fit", juce::Colours::black, juce::DocumentWindow::closeButton);
    window.setContentNonOwned(editor.get(), true);
    window.setTopLeftPosition(500, 200);
    vastrel::test::runPostedMessages(); // the fit the editor posts on going into the window
    ASSERT_EQ(editor->getDisplayScale(), 1.0f);

    juce::ResizableCornerComponent* corner = nullptr;
    for (auto* child : editor->getChildren())
        if (auto* found = dynamic_cast<juce::ResizableCornerComponent*>(child))
            corner = found;
    ASSERT_NE(corner, nullptr);
    vastrel::test::dragAcross(*corner, {5.0f, 5.0f}, {1005.0f, 705.0f});
    vastrel::test::runUntil([&] { return editor->getBounds().withZeroOrigin() == sizeAt(1.0f); });
    EXPECT_EQ(editor->getDisplayScale(), 1.0f) << "125 % reaches past the screen from where the window stands";
    EXPECT_EQ(editor->getBounds().withZeroOrigin(), sizeAt(1.0f));

    editor->setOverlay(Editor::settingsOverlay);
    vastrel::test::MouseDriver(editor->getSettingsPanel().getScaleButton(2)).click({10.0f, 10.0f});
    vastrel::test::runUntil(
        [&]
        {
            return editor->getDisplayScale() == 1.25f &&
                   screen.workArea.contains(screen.frame.addedTo(editor->getScreenBounds()));
        });
    EXPECT_EQ(editor->getDisplayScale(), 1.25f);
    const auto outer = screen.frame.addedTo(editor->getScreenBounds());
    EXPECT_TRUE(screen.workArea.contains(outer)) << outer.toString();
    EXPECT_EQ(storedValue("displayScale"), "1.25");

    window.clearContentComponent();
}
} // namespace
