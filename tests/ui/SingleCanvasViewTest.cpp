// The synth canvas: the eight cards on their fixed grid whatever the canvas' size, the drive
// card's lower part clipped away, the ground colour in the gaps, and the canvas inside the editor.
#include "ui/views/SingleCanvasView.h"
#include "EditorFixture.h"
#include "VisualiserTestSupport.h"
#include "support/PaletteFixture.h"
#include "support/Snapshot.h"
#include "ui/ThemeColours.h"
#include "ui/widgets/AmpEnvelopePanel.h"
#include "ui/widgets/DetuneBar.h"
#include "ui/widgets/DriveCard.h"
#include "ui/widgets/LfoCard.h"
#include "ui/widgets/LiveComponentRegistry.h"
#include "ui/widgets/OscCard.h"
#include "ui/widgets/SourceUtilityStrip.h"
#include "ui/widgets/VoiceFilterPanel.h"

#include <gtest/gtest.h>

namespace
{
using namespace vastrel;
using namespace vastrel::test;
using namespace vastrel::ui;
using views::SingleCanvasView;
using R = juce::Rectangle<int>;

struct PlacedCard
{
    const char* name;
    std::function<bool(juce::Component&)> isKind;
    R bounds;
};

template <typename Card> bool is(juce::Component& component)
{
    return dynamic_cast<Card*>(&component) != nullptr;
}

// In member (and child) order.
const PlacedCard grid[] = {
    {"OSC 1", is<widgets::OscCard>, {0, 0, 420, 312}},
    {"OSC 2", is<widgets::OscCard>, {648, 0, 420, 312}},
    {"OSC LINK", is<widgets::DetuneBar>, {432, 0, 204, 312}},
    {"SUB and NOISE", is<widgets::SourceUtilityStrip>, {1080, 0, 204, 312}},
    {"FILTER", is<widgets::VoiceFilterPanel>, {0, 324, 528, 312}},
    {"AMP ENV", is<widgets::AmpEnvelopePanel>, {540, 324, 312, 312}},
    {"DRIVE", is<widgets::DriveCard>, {864, 324, 204, 420}},
    {"LFO", is<widgets::LfoCard>, {1080, 324, 204, 312}},
};

void expectGrid(const SingleCanvasView& canvas)
{
    ASSERT_EQ(canvas.getNumChildComponents(), 8);
    for (int index = 0; index < 8; ++index)
    {
        const auto& expected = grid[index];
        auto& child = *canvas.getChildComponent(index);
        EXPECT_TRUE(expected.isKind(child)) << expected.name;
        EXPECT_TRUE(child.isVisible()) << expected.name;
        EXPECT_EQ(child.getBounds(), expected.bounds) << expected.name;
    }
    EXPECT_EQ(canvas.getOscCard(1).getOscillator(), 1);
    EXPECT_EQ(canvas.getOscCard(2).getOscillator(), 2);
}

juce::Colour pixel(const juce::Image& image, int x, int y)
{
    return image.getPixelAt(x, y);
}
} // namespace

TEST(SingleCanvasView, CardsSitOnTheGridWhateverTheCanvasSize)
{
    VastrelAudioProcessor processor;
    SingleCanvasView canvas(processor);

    // Too small in either direction: nothing is laid out, the cards keep what they had (the size
    // each card gives itself, at the canvas' origin).
    std::vector<R> before;
    for (auto* card : canvas.getChildren())
        before.push_back(card->getBounds());
    for (const auto& size : {R(0, 0, 7, 636), R(0, 0, 1284, 7)})
    {
        canvas.setBounds(size);
        for (int index = 0; index < 8; ++index)
            EXPECT_EQ(canvas.getChildComponent(index)->getBounds(), before[(size_t)index]) << grid[index].name;
    }

    for (const auto& size : {R(24, 132, 1284, 636), R(0, 0, 8, 8), R(0, 0, 2000, 1000)})
    {
        SCOPED_TRACE(size.toString());
        canvas.setBounds(size);
        expectGrid(canvas);
    }

    canvas.setSize(1284, 7);
    expectGrid(canvas);
}

TEST(SingleCanvasView, PaintsTheGroundBetweenTheCardsAndClipsTheDriveCard)
{
    VastrelAudioProcessor processor;
    SingleCanvasView canvas(processor);
    canvas.setSize(1284, 636);
    const auto image = snapshotComponent(canvas);
    const auto ground = themeColours.bg.ground, surface = themeColours.bg.surface;
    ASSERT_NE(ground, surface);

    EXPECT_EQ(pixel(image, 426, 100), ground) << "gutter between OSC 1 and OSC LINK";
    EXPECT_EQ(pixel(image, 600, 318), ground) << "gutter between the rows";
    // The drive card runs on below the edge: its bottom corners, which are rounded, do not show.
    // (Edge pixels are blended a little.)
    EXPECT_TRUE(coloursClose(pixel(image, 864, 635), surface));
    EXPECT_TRUE(coloursClose(pixel(image, 1067, 635), surface));
    // Its neighbour ends at the edge with a rounded corner.
    EXPECT_FALSE(coloursClose(pixel(image, 1080, 635), surface));

    // A canvas larger than the grid shows the ground right of and below it.
    canvas.setSize(1400, 800);
    const auto large = snapshotComponent(canvas);
    EXPECT_EQ(pixel(large, 1350, 100), ground);
    EXPECT_EQ(pixel(large, 966, 760), ground) << "below the drive card's 420 px";
    EXPECT_EQ(pixel(large, 966, 740), surface) << "the drive card's hidden part, now shown";
}

TEST(SingleCanvasView, EachCanvasKnobsPulseForTheirOwnProcessorOnly)
{
    VastrelAudioProcessor first, second;
    SingleCanvasView firstCanvas(first), secondCanvas(second);
    constexpr int cutoff = 1;

    EXPECT_EQ(matrix::pulseKnobsForDestination(first, cutoff), 1);
    EXPECT_TRUE(firstCanvas.getFilterCard().getKnob(widgets::VoiceFilterPanel::cutoffKnob).isMatrixPulseShowing());
    EXPECT_FALSE(secondCanvas.getFilterCard().getKnob(widgets::VoiceFilterPanel::cutoffKnob).isMatrixPulseShowing());
}

struct CanvasInEditor : EditorFixture
{
};

TEST_F(CanvasInEditor, EditorShowsTheRealCanvasAndItsKnobsGoWithIt)
{
    {
        auto editor = openEditor();
        auto* canvas = editor->getCanvas();
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->getParentComponent(), &editor->getContent());
        EXPECT_EQ(canvas->getBounds(), R(24, 132, 1284, 636));
        expectGrid(*canvas);
        EXPECT_FALSE(matrix::liveComponentsOf(processor).empty());
        EXPECT_TRUE(writeSnapshot(*editor, "editor-with-canvas"));
    }
    // The registry keeps no knob of a closed editor.
    EXPECT_TRUE(matrix::liveComponentsOf(processor).empty());
}

TEST_F(CanvasInEditor, DropdownTextTakesTheStoredThemeFromTheStart)
{
    storeSettings({{"themeName", "ombelEraDay"}});
    auto editor = openEditor();
    ASSERT_EQ(editor->getThemeName(), "ombelEraDay");
    auto& combo = editor->getCanvas()->getFilterCard().getModelChoice().getComboBox();
    const auto textColour = [&combo]
    {
        for (auto* child : combo.getChildren())
            if (auto* label = dynamic_cast<juce::Label*>(child))
                return label->findColour(juce::Label::textColourId);
        return juce::Colour();
    };
    EXPECT_EQ(textColour(), themeColours.text.secondary);

    // Going into a window makes every combo box's label anew.
    juce::Component window;
    window.addAndMakeVisible(*editor);
    // The recolouring is posted.
    runUntil([&] { return textColour() == themeColours.text.secondary; });
    EXPECT_EQ(textColour(), themeColours.text.secondary);
    window.removeChildComponent(editor.get());
}
