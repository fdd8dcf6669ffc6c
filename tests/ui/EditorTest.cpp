#include "EditorFixture.h"
#include "ImageDifference.h"
#include "UiEvents.h"
#include "support/PaletteFixture.h"
#include "support/Parameters.h"
#include "support/RepaintCounter.h"
#include "support/Snapshot.h"
#include "ui/widgets/LiveComponentRegistry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>

namespace
{
using vastrel::ui::Editor;
using vastrel::ui::scaleForSize;
using vastrel::ui::snapScale;
using EditorTest = vastrel::test::EditorFixture;
using R = juce::Rectangle<int>;

TEST(EditorScale, SnapsToTheNearestStepWithTiesToTheSmaller)
{
    const std::pair<float, float> snaps[] = {
        {0.5f, 0.75f},
        {0.875f, 0.75f},
        {1.1f, 1.0f},
        {1.125f, 1.0f},
        {1.2f, 1.25f},
        {1.375f, 1.25f},
        {2.0f, 1.5f},
        {3.0f, 1.5f},
        {0.0f, 0.75f},
        {-4.0f, 0.75f},
        {1.0f, 1.0f},
        {1.25f, 1.25f},
        {1.5f, 1.5f},
        {std::numeric_limits<float>::quiet_NaN(), 0.75f},
        {std::numeric_limits<float>::infinity(), 1.5f},
    };
    for (const auto& [x, step] : snaps)
        EXPECT_EQ(snapScale(x), step) << x;

    const std::tuple<int, int, float> sizes[] = {
        {999, 675, 0.75f}, {1332, 900, 1.0f},   {1665, 1125, 1.25f}, {1998, 1350, 1.5f},
        {1500, 900, 1.0f}, {1700, 1150, 1.25f}, {0, 0, 0.75f},
    };
    for (const auto& [w, h, step] : sizes)
        EXPECT_EQ(scaleForSize(w, h), step) << w << "x" << h;
}

TEST_F(EditorTest, WindowDragsLandOnTheFourSizes)
{
    auto editor = openEditor();
    auto* constrainer = editor->getConstrainer();
    ASSERT_NE(constrainer, nullptr);

    struct Drag
    {
        R previous, proposed;
        bool top, left, bottom, right;
        R expected;
    };
    const Drag drags[] = {
        // Corner drag from 100 % towards 1700 x 1150: 125 %.
        {{0, 0, 1332, 900}, {0, 0, 1700, 1150}, false, false, true, true, {0, 0, 1665, 1125}},
        // A few pixels off a step snap back to it.
        {{0, 0, 1332, 900}, {0, 0, 1350, 912}, false, false, true, true, {0, 0, 1332, 900}},
        // Far beyond the largest size: 150 %.
        {{0, 0, 1332, 900}, {0, 0, 3000, 2000}, false, false, true, true, {0, 0, 1998, 1350}},
        // The left edge dragged out: the right edge stays at 1432 (the height grows around the
        // middle, as JUCE's aspect-ratio check places it).
        {{100, 50, 1332, 900}, {-300, 50, 1732, 900}, false, true, false, false, {1432 - 1665, -85, 1665, 1125}},
        // The top-left corner dragged in: the bottom-right corner stays at (1432, 950).
        {{100, 50, 1332, 900}, {400, 250, 1032, 700}, true, true, false, false, {1432 - 999, 950 - 675, 999, 675}},
    };
    for (const auto& d : drags)
    {
        SCOPED_TRACE(d.proposed.toString());
        auto bounds = d.proposed;
        constrainer->checkBounds(bounds, d.previous, {-5000, -5000, 10000, 10000}, d.top, d.left, d.bottom, d.right);
        EXPECT_EQ(bounds, d.expected);
    }
}

TEST_F(EditorTest, AHostSizeOffTheStepsIsCorrectedAfterwards)
{
    auto editor = openEditor();
    editor->setSize(1500, 900);
    EXPECT_EQ(editor->getDisplayScale(), 1.0f);
    // The correction is posted.
    vastrel::test::runUntil([&] { return editor->getBounds() == R(0, 0, 1332, 900); });
    EXPECT_EQ(editor->getBounds(), R(0, 0, 1332, 900));

    editor->setSize(1700, 1150);
    EXPECT_EQ(editor->getDisplayScale(), 1.25f);
    EXPECT_EQ(storedValue("displayScale"), "1.25");
    vastrel::test::runUntil([&] { return editor->getBounds() == R(0, 0, 1665, 1125); });
    EXPECT_EQ(editor->getBounds(), R(0, 0, 1665, 1125));

    // The correction posted for an editor that is gone does nothing.
    editor->setSize(1400, 950);
    editor.reset();
    vastrel::test::runPostedMessages();
}

TEST_F(EditorTest, ChildrenLieAtTheirPlacesInTheScaledDesign)
{
    auto editor = openEditor();
    editor->applyDisplayScale(1.5f);
    EXPECT_EQ(editor->getBounds(), R(0, 0, 1998, 1350));

    auto& content = editor->getContent();
    EXPECT_EQ(content.getBounds(), R(0, 0, 1332, 900));
    EXPECT_EQ(content.getTransform().mat00, 1.5f);
    EXPECT_EQ(content.getTransform().mat11, 1.5f);

    EXPECT_EQ(editor->getHeader().getBounds(), R(24, 24, 1284, 96));
    EXPECT_EQ(editor->getFooter().getBounds(), R(24, 780, 1284, 96));
    EXPECT_EQ(editor->getCanvas()->getBounds(), R(24, 132, 1284, 636));
    EXPECT_EQ(editor->getBrowser()->getBounds(), R(24, 0, 1284, 900));
    EXPECT_EQ(editor->getSettingsPanel().getBounds(), R(888, 132, 420, 636));
    EXPECT_EQ(editor->getMatrix().getBounds(), R(24, 308, 1284, 460));
}

// Which children show in each overlay, which is in front, and what the footer's button says.
TEST_F(EditorTest, OverlaysShowTheirChildren)
{
    auto editor = openEditor();
    auto& content = editor->getContent();

    for (int overlay = 0; overlay <= 3; ++overlay)
    {
        SCOPED_TRACE(overlay);
        editor->setOverlay(overlay);
        EXPECT_EQ(editor->getCurrentOverlay(), overlay);
        EXPECT_TRUE(editor->getHeader().isVisible());
        EXPECT_EQ(editor->getCanvas()->isVisible(), overlay != 1);
        EXPECT_EQ(editor->getFooter().isVisible(), overlay != 1);
        EXPECT_EQ(editor->getBrowser()->isVisible(), overlay == 1);
        EXPECT_EQ(editor->getSettingsPanel().isVisible(), overlay == 2);
        EXPECT_EQ(editor->getMatrix().isVisible(), overlay == 3);
        EXPECT_EQ(editor->getFooter().isMatrixOpen(), overlay == 3);
        EXPECT_EQ(editor->getFooter().getMatrixButton().getToggleState(), overlay == 3);
        if (overlay == 2)
        {
            EXPECT_EQ(content.getChildren().getLast(), &editor->getSettingsPanel());
        }
        if (overlay == 3)
        {
            EXPECT_EQ(content.getChildren().getLast(), &editor->getMatrix());
        }
    }
}

TEST_F(EditorTest, HeaderFooterAndCloseButtonsSwitchOverlays)
{
    auto editor = openEditor();
    auto& header = editor->getHeader();
    auto& matrixButton = editor->getFooter().getMatrixButton();

    matrixButton.triggerClick();
    vastrel::test::runUntil([&] { return editor->getCurrentOverlay() == 3; });
    EXPECT_EQ(editor->getCurrentOverlay(), 3);
    matrixButton.triggerClick();
    vastrel::test::runUntil([&] { return editor->getCurrentOverlay() == 0; });
    EXPECT_EQ(editor->getCurrentOverlay(), 0);
    EXPECT_FALSE(matrixButton.getToggleState());

    // Settings does not toggle; MATRIX from the settings panel switches to the matrix.
    header.onSettings();
    header.onSettings();
    EXPECT_EQ(editor->getCurrentOverlay(), 2);
    matrixButton.triggerClick();
    vastrel::test::runUntil([&] { return editor->getCurrentOverlay() == 3; });
    EXPECT_EQ(editor->getCurrentOverlay(), 3);
    EXPECT_FALSE(editor->getSettingsPanel().isVisible());

    editor->getMatrix().onClose();
    EXPECT_EQ(editor->getCurrentOverlay(), 0);
    header.onBrowse();
    EXPECT_EQ(editor->getCurrentOverlay(), 1);
    editor->getBrowser()->onClose();
    EXPECT_EQ(editor->getCurrentOverlay(), 0);
    header.onSettings();
    editor->getSettingsPanel().getCloseButton().triggerClick();
    vastrel::test::runUntil([&] { return editor->getCurrentOverlay() == 0; });
    EXPECT_EQ(editor->getCurrentOverlay(), 0);
}

// A knob's "Reveal in matrix" and a hovered matrix row reach the editor of their processor while it
// lives, and nothing once it is gone.
TEST_F(EditorTest, KnobHooksReachOnlyALiveEditor)
{
    namespace matrix = vastrel::ui::matrix;
    auto editor = openEditor();

    EXPECT_TRUE(matrix::callRevealInMatrixHandler(processor, 14));
    EXPECT_EQ(editor->getCurrentOverlay(), 3);

    vastrel::test::RepaintCounter counter(*editor);
    EXPECT_TRUE(matrix::callMatrixHighlightHandler(processor, 14));
    EXPECT_EQ(counter.count(), 0) << "the open matrix shows the row itself";
    editor->setOverlay(0);
    counter.reset();
    EXPECT_TRUE(matrix::callMatrixHighlightHandler(processor, 14));
    EXPECT_GE(counter.count(), 1);

    editor.reset();
    EXPECT_FALSE(matrix::callRevealInMatrixHandler(processor, 14));
    EXPECT_FALSE(matrix::callMatrixHighlightHandler(processor, 14));
}

TEST_F(EditorTest, OpeningSettingsShowsTheEditorsCurrentState)
{
    auto editor = openEditor();
    auto& panel = editor->getSettingsPanel();
    editor->applyDisplayScale(1.25f);
    editor->selectTheme("halogenMint");
    editor->setShowTooltips(false);

    // Something else changed the panel's controls meanwhile.
    panel.setScale(0.75f);
    panel.setTooltipsShown(true);
    panel.setTheme("dark");

    editor->getHeader().onSettings();
    EXPECT_TRUE(panel.getScaleButton(2).getToggleState());
    EXPECT_FALSE(panel.getScaleButton(0).getToggleState());
    EXPECT_TRUE(panel.getTooltipsOffButton().getToggleState());
    EXPECT_EQ(panel.getThemeChoice().getText(), "Halogen Mint");
}

// Every key over every scale step and overlay: what it does to the scale, the overlay, the grid,
// and whether the editor reports it as used.
TEST_F(EditorTest, KeyboardShortcutsOverScalesAndOverlays)
{
    auto editor = openEditor();
    const auto ctrl = juce::ModifierKeys::ctrlModifier;
    const auto shift = juce::ModifierKeys::shiftModifier;
    const auto alt = juce::ModifierKeys::altModifier;

    struct Key
    {
        int code;
        int mods;
        int scaleStep; // +1 next step, -1 previous, 0 none, 9 back to 100 %
        bool closesOverlay;
        bool togglesGrid;
        bool used;
    };
    const Key keys[] = {
        {'=', ctrl, +1, false, false, true},
        {'+', ctrl | shift, +1, false, false, true},
        {'-', ctrl, -1, false, false, true},
        {'_', ctrl | shift, -1, false, false, true},
        {'0', ctrl, 9, false, false, true},
        {'g', ctrl | shift, 0, false, true, true},
        {'G', ctrl | shift | alt, 0, false, true, true},
        {'g', ctrl, 0, false, false, false},
        {'=', 0, 0, false, false, false},
        {'a', ctrl, 0, false, false, false},
        {juce::KeyPress::escapeKey, 0, 0, true, false, true},
        {juce::KeyPress::escapeKey, ctrl, 0, false, false, false},
        {juce::KeyPress::escapeKey, shift, 0, false, false, false},
        {juce::KeyPress::escapeKey, alt, 0, false, false, false},
    };

    for (size_t step = 0; step < Editor::scaleSteps.size(); ++step)
        for (int overlay = 0; overlay <= 3; ++overlay)
            for (const auto& key : keys)
            {
                SCOPED_TRACE(juce::String::formatted("scale %.2f overlay %d key %d mods %d", Editor::scaleSteps[step],
                                                     overlay, key.code, key.mods));
                editor->applyDisplayScale(Editor::scaleSteps[step]);
                editor->setOverlay(overlay);
                const bool gridBefore = editor->isDebugGridVisible();

                const bool used = editor->keyPressed(vastrel::test::keyOf(key.code, juce::ModifierKeys(key.mods)));

                const bool escapeWithNothingOpen = key.closesOverlay && overlay == 0;
                EXPECT_EQ(used, key.used && ! escapeWithNothingOpen);
                EXPECT_EQ(editor->getCurrentOverlay(), key.closesOverlay ? 0 : overlay);
                EXPECT_EQ(editor->isDebugGridVisible(), gridBefore != key.togglesGrid);

                auto expected = step;
                if (key.scaleStep == 9)
                    expected = 1;
                else if (key.scaleStep == +1 && step < 3)
                    expected = step + 1;
                else if (key.scaleStep == -1 && step > 0)
                    expected = step - 1;
                const float scale = Editor::scaleSteps[expected];
                EXPECT_EQ(editor->getDisplayScale(), scale);
                EXPECT_EQ(editor->getBounds(), R(0, 0, juce::roundToInt(1332 * scale), juce::roundToInt(900 * scale)));
            }

    EXPECT_EQ(storedValue("displayScale").getFloatValue(), editor->getDisplayScale());
}

TEST_F(EditorTest, TimerFeedsTheFooter)
{
    processor.prepareToPlay(44100.0, 256);
    auto editor = openEditor();
    auto& footer = editor->getFooter();

    for (int slot = 1; slot <= 4; ++slot)
        vastrel::test::setParameter(processor, ("mod" + std::to_string(slot) + "Source").c_str(), 0.0f);

    const char* const texts[] = {"No modulations active", "1 modulation active", "2 modulations active",
                                 "3 modulations active"};
    for (int active = 0; active <= 3; ++active)
    {
        if (active > 0)
        {
            const auto slot = std::to_string(active);
            vastrel::test::setParameter(processor, ("mod" + slot + "Source").c_str(), 1.0f);
            vastrel::test::setParameter(processor, ("mod" + slot + "Dest").c_str(), static_cast<float>(active));
            vastrel::test::setParameter(processor, ("mod" + slot + "Amount").c_str(), 0.5f);
        }
        editor->timerCallback();
        EXPECT_EQ(footer.getStatusText(), texts[active]);
    }
    EXPECT_EQ(processor.countActiveModulations(), 3);
    processor.releaseResources();
}

TEST_F(EditorTest, LayoutGridFromTheEnvironmentAndDrawnInItsColours)
{
    const std::pair<const char*, bool> values[] = {
        {"1", true}, {" Yes ", true}, {"on", true}, {"TRUE", true}, {"2", false}, {"", false}, {"off", false},
    };
    for (const auto& [value, on] : values)
    {
        ::setenv("VASTREL_DEBUG_GRID", value, 1);
        EXPECT_EQ(vastrel::ui::isDebugGridRequested(), on) << "'" << value << "'";
    }
    ::unsetenv("VASTREL_DEBUG_GRID");
    EXPECT_FALSE(vastrel::ui::isDebugGridRequested());

    ::setenv("VASTREL_DEBUG_GRID", "yes", 1);
    auto editor = openEditor();
    ::unsetenv("VASTREL_DEBUG_GRID");
    EXPECT_TRUE(editor->isDebugGridVisible());

    // The outer frame's left edge at x 24..25 and the module outlines are cyan over the backdrop.
    const auto cyan = [](juce::Colour c) { return c.getBlue() > 160 && c.getGreen() > 140 && c.getRed() < 90; };
    auto image = editor->createComponentSnapshot(editor->getLocalBounds());
    EXPECT_TRUE(cyan(image.getPixelAt(24, 450)));
    EXPECT_TRUE(cyan(image.getPixelAt(24 + 108 * 11 + 95, 450))); // the last module's right edge, x 1307

    editor->keyPressed(vastrel::test::keyOf('g', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier));
    image = editor->createComponentSnapshot(editor->getLocalBounds());
    EXPECT_FALSE(cyan(image.getPixelAt(24, 450)));
}

// Columns of the image's area that hold pixels of the predicate, in runs of adjacent columns (about
// one glyph each), with the rows each run spans.
struct InkRun
{
    int left, right, top, bottom;
};

std::vector<InkRun> inkRuns(const juce::Image& image, const R& area, const std::function<bool(juce::Colour)>& ink)
{
    std::vector<InkRun> runs;
    bool inRun = false;
    for (int x = area.getX(); x < area.getRight(); ++x)
    {
        int top = -1, bottom = -1;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            if (ink(image.getPixelAt(x, y)))
            {
                top = top < 0 ? y : top;
                bottom = y;
            }
        if (top < 0)
        {
            inRun = false;
            continue;
        }
        if (! inRun)
            runs.push_back({x, x, top, bottom});
        auto& run = runs.back();
        run = {run.left, x, std::min(run.top, top), std::max(run.bottom, bottom)};
        inRun = true;
    }
    return runs;
}

// The header's name line in the scaled editor, painted: the name stays in its area at every scale,
// and a modified sound ends the line with the mark, which stands above the baseline where the dots
// of an ellipsis sit on it.
TEST_F(EditorTest, ALongPresetNameKeepsItsMarkAtEveryScale)
{
    auto editor = openEditor();
    vastrel::test::applyPalette({{"text", "primary", 0xffff0000u}});
    auto& strip = editor->getHeader().getNavigationStrip();
    const auto nameArea = strip.layoutFor(strip.getWidth(), strip.getHeight()).name;
    float cutoff = 1000.0f;

    for (const float scale : Editor::scaleSteps)
    {
        editor->applyDisplayScale(scale);
        const auto area = editor->getLocalArea(&strip, nameArea.toFloat()).getSmallestIntegerContainer();

        for (const juce::String name : {"Deep Rolling Reese Bass", "Lead"})
        {
            for (const bool modified : {false, true})
            {
                SCOPED_TRACE((name + (modified ? " *" : "") + " at " + juce::String(scale)).toStdString());
                processor.setPresetInfo(name, {});
                if (modified)
                    vastrel::test::setParameter(processor, "filterCutoff", cutoff += 10.0f);
                editor->refreshPresetLabel();
                ASSERT_EQ(strip.getDisplayedName(), modified ? name + " *" : name);

                const auto image = vastrel::test::snapshotComponent(*editor);
                // Looked for beyond the area too, over the arrows on either side.
                const auto around = area.expanded(juce::roundToInt(40 * scale), 0);
                const auto painted =
                    vastrel::test::boundsOfPixels(image.getClippedImage(around), vastrel::test::isReddish) +
                    around.getPosition();
                EXPECT_TRUE(! painted.isEmpty() && area.expanded(1).contains(painted))
                    << painted.toString() << " in " << area.toString();

                const auto runs = inkRuns(image, area, vastrel::test::isReddish);
                ASSERT_GE(runs.size(), 3u);
                // The baseline is where most glyphs end; the first capital rises to the cap height.
                std::map<int, int> bottoms;
                for (const auto& run : runs)
                    ++bottoms[run.bottom];
                const int baseline =
                    std::max_element(bottoms.begin(), bottoms.end(), [](auto a, auto b) { return a.second < b.second; })
                        ->first;
                const int capHeight = baseline - runs.front().top;
                const auto& last = runs.back();
                if (modified)
                    EXPECT_LT(last.bottom, baseline - capHeight / 3) << "the line does not end in the mark";
                else
                    EXPECT_GE(last.bottom, baseline - 1) << "a mark on a clean sound";
            }
        }
    }
}

// In an opaque theme the editor and its canvas are opaque, so that a frame of a visualiser on the
// canvas repaints nothing behind it (neither the window nor the editor under the canvas); the
// editor must look as when everything behind is painted, on whole pixels or not. A
// see-through ground leaves the painting behind to JUCE again.
TEST_F(EditorTest, OpaqueEditorAndCanvasLookAsWhenEverythingBehindIsPainted)
{
    auto editor = openEditor();
    auto& canvas = *editor->getCanvas();
    // The editor's own steps put the canvas on whole pixels; a host's scale of 110 % does not.
    for (const auto& [scale, hostScale] : {std::pair{1.0f, 1.0f}, {1.25f, 1.0f}, {1.0f, 1.1f}})
    {
        editor->applyDisplayScale(scale);
        ASSERT_TRUE(editor->isOpaque());
        ASSERT_TRUE(canvas.isOpaque());
        const auto opaque = vastrel::test::snapshotComponent(*editor, hostScale);
        canvas.setOpaque(false); // the reference: the editor fills under the canvas too
        const auto underTheCanvas = vastrel::test::snapshotComponent(*editor, hostScale);
        EXPECT_LE(vastrel::test::largestDifference(opaque, underTheCanvas), 1) << scale << " in " << hostScale;
        editor->timerCallback();
    }

    vastrel::test::applyPalette({{"bg", "ground", 0x800b0b0au}});
    editor->timerCallback();
    EXPECT_FALSE(editor->isOpaque());
    EXPECT_FALSE(canvas.isOpaque());
    editor->selectTheme("ombelEraDay");
    EXPECT_TRUE(editor->isOpaque());
    EXPECT_TRUE(canvas.isOpaque());
}
} // namespace
