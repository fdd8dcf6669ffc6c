#include "ui/widgets/MatrixSlideOut.h"
#include "EditorFixture.h"
#include "SlotFixture.h"
#include "UiEvents.h"
#include "processor/VastrelAudioProcessor.h"
#include "ui/widgets/KnobWidget.h"
#include "ui/widgets/KnobWiring.h"
#include "ui/widgets/LiveComponentRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
using namespace vastrel;
using namespace vastrel::test;
using vastrel::ui::widgets::KnobWidget;
using vastrel::ui::widgets::MatrixSlideOut;
using R = juce::Rectangle<int>;

constexpr int cutoff = 1, drive = 2, amp = 3;
constexpr int velocity = 1, lfo1 = 5;

TEST(MatrixSlideOut, ChildrenLieAtTheirBoundsAndAShortSlideOutShortensTheLaterRows)
{
    struct Case
    {
        int width, height;
        R title, close;
        std::array<R, 4> rows;
    };
    const Case cases[] = {
        // The editor's area.
        {1284,
         460,
         {16, 16, 1208, 44},
         {1224, 16, 44, 44},
         {{{16, 68, 1252, 88}, {16, 164, 1252, 88}, {16, 260, 1252, 88}, {16, 356, 1252, 88}}}},
        // Room for two rows and a bit: the third gets what is left, the last nothing.
        {1284,
         300,
         {16, 16, 1208, 44},
         {1224, 16, 44, 44},
         {{{16, 68, 1252, 88}, {16, 164, 1252, 88}, {16, 260, 1252, 24}, {16, 284, 1252, 0}}}},
        // Smaller than the close button: it keeps its size, centred on the little there is.
        {40, 40, {16, 16, 0, 8}, {-2, -2, 44, 44}, {{{16, 24, 8, 0}, {16, 24, 8, 0}, {16, 24, 8, 0}, {16, 24, 8, 0}}}},
    };

    VastrelAudioProcessor processor;
    MatrixSlideOut slideOut(processor);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.width) + " x " + juce::String(c.height));
        slideOut.setSize(c.width, c.height);
        EXPECT_EQ(slideOut.getTitleLabel().getBounds(), c.title);
        EXPECT_EQ(slideOut.getCloseButton().getBounds(), c.close);
        for (int slot = 1; slot <= 4; ++slot)
            EXPECT_EQ(slideOut.getRow(slot).getBounds(), c.rows[static_cast<size_t>(slot - 1)]) << "row " << slot;
    }

    // Back to front: title, close button, rows 1 to 4.
    EXPECT_EQ(slideOut.getChildren().getFirst(), &slideOut.getTitleLabel());
    EXPECT_EQ(slideOut.getChildren()[1], &slideOut.getCloseButton());
    for (int slot = 1; slot <= 4; ++slot)
        EXPECT_EQ(slideOut.getChildren()[slot + 1], &slideOut.getRow(slot));
}

TEST(MatrixSlideOut, CloseButtonCallsOnCloseOnceAndNothingWithoutIt)
{
    VastrelAudioProcessor processor;
    MatrixSlideOut slideOut(processor);
    slideOut.getCloseButton().triggerClick();
    runPostedMessages(); // no onClose yet: nothing happens

    int closes = 0;
    slideOut.onClose = [&] { ++closes; };
    slideOut.getCloseButton().triggerClick();
    runUntil([&] { return closes > 0; });
    EXPECT_EQ(closes, 1);
}

// Two plug-in instances in one host, each with its matrix and a set of wired knobs: a hovered row
// pulses the knobs of its own processor's destination only, and tells only its own editor.
TEST(MatrixSlideOut, HoveringARowPulsesOnlyThisProcessorsKnobsOfItsDestination)
{
    struct Instance
    {
        Instance()
        {
            setSlots(processor, {{{velocity, amp, 0.5f}, {lfo1, cutoff, 0.35f}, {}, {}}});
            ui::matrix::wireKnob(cutoffKnob, processor, "filterCutoff", cutoff);
            ui::matrix::wireKnob(*secondCutoffKnob, processor, "filterCutoff", cutoff);
            ui::matrix::wireKnob(driveKnob, processor, "drive", drive);
            ui::matrix::setMatrixHighlightHandler(processor, this, [this](int d) { highlighted.push_back(d); });
        }
        ~Instance() { ui::matrix::clearEditorHooks(processor, this); }

        std::vector<bool> pulsing() const
        {
            return {cutoffKnob.isMatrixPulseShowing(),
                    secondCutoffKnob != nullptr && secondCutoffKnob->isMatrixPulseShowing(),
                    driveKnob.isMatrixPulseShowing()};
        }

        VastrelAudioProcessor processor;
        KnobWidget cutoffKnob, driveKnob;
        std::unique_ptr<KnobWidget> secondCutoffKnob = std::make_unique<KnobWidget>();
        MatrixSlideOut slideOut{processor};
        std::vector<int> highlighted;
    };
    Instance mine, other;
    const std::vector<bool> none{false, false, false};

    // A row aimed at "off" pulses nothing and tells nobody.
    mine.slideOut.getRow(3).notifyHover();
    EXPECT_EQ(mine.pulsing(), none);
    EXPECT_TRUE(mine.highlighted.empty());

    // A destination no knob shows: the hook only.
    mine.slideOut.getRow(1).notifyHover();
    EXPECT_EQ(mine.pulsing(), none);
    EXPECT_EQ(mine.highlighted, std::vector<int>{amp});

    // Cutoff: both of this processor's cutoff knobs, not its drive knob, nothing of the other.
    mine.slideOut.getRow(2).notifyHover();
    EXPECT_EQ(mine.pulsing(), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(mine.highlighted, (std::vector<int>{amp, cutoff}));
    EXPECT_EQ(other.pulsing(), none);
    EXPECT_TRUE(other.highlighted.empty());

    // A knob destroyed since it was wired is skipped and leaves the registry.
    mine.secondCutoffKnob.reset();
    mine.slideOut.pulseKnobsForDestination(cutoff);
    EXPECT_EQ(ui::matrix::liveComponentsOf(mine.processor).size(), 2u);
    EXPECT_EQ(ui::matrix::liveComponentsOf(other.processor).size(), 3u);
    EXPECT_EQ(other.pulsing(), none);
}

//==============================================================================
using MatrixInEditor = EditorFixture;

TEST_F(MatrixInEditor, TheFootersToggleOpensTheMatrixAndEscapeClosesIt)
{
    auto editor = openEditor();
    const bool onScreen = hasDisplay();
    if (onScreen)
    {
        editor->addToDesktop(0);
        editor->setVisible(true);
        ASSERT_TRUE(waitForWindowFocus(*editor));
    }
    auto& matrix = editor->getMatrix();
    auto& toggle = editor->getFooter().getMatrixButton();

    toggle.triggerClick();
    runUntil([&] { return editor->getCurrentOverlay() == ui::Editor::matrixOverlay; });
    EXPECT_EQ(editor->getCurrentOverlay(), ui::Editor::matrixOverlay);
    EXPECT_TRUE(matrix.isVisible());
    EXPECT_TRUE(toggle.getToggleState());

    const juce::KeyPress escape(juce::KeyPress::escapeKey);
    if (onScreen)
    {
        // The key goes where a user's key goes: to the focused component inside the open matrix,
        // then up through its parents to the editor.
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        EXPECT_TRUE(focused == &matrix || matrix.isParentOf(focused));
        ASSERT_NE(editor->getPeer(), nullptr);
        EXPECT_TRUE(editor->getPeer()->handleKeyPress(escape));
    }
    else
    {
        EXPECT_TRUE(editor->keyPressed(escape));
    }
    EXPECT_EQ(editor->getCurrentOverlay(), ui::Editor::noOverlay);
    EXPECT_FALSE(matrix.isVisible());
    EXPECT_FALSE(toggle.getToggleState());

    // The toggle closes what it opened, and so does the matrix's own close button.
    const auto waitForOverlay = [&](int overlay)
    { return runUntil([&] { return editor->getCurrentOverlay() == overlay; }); };
    toggle.triggerClick();
    waitForOverlay(ui::Editor::matrixOverlay);
    toggle.triggerClick();
    waitForOverlay(ui::Editor::noOverlay);
    EXPECT_EQ(editor->getCurrentOverlay(), ui::Editor::noOverlay);
    toggle.triggerClick();
    waitForOverlay(ui::Editor::matrixOverlay);
    matrix.getCloseButton().triggerClick();
    waitForOverlay(ui::Editor::noOverlay);
    EXPECT_EQ(editor->getCurrentOverlay(), ui::Editor::noOverlay);
}

// The open matrix lies over the synth page: a click or wheel turn in its gaps is the matrix's, not
// a knob's underneath.
TEST_F(MatrixInEditor, TheOpenMatrixTakesThePointerInItsGaps)
{
    auto editor = openEditor();
    editor->setOverlay(ui::Editor::matrixOverlay);
    auto& content = editor->getContent();
    auto& matrix = editor->getMatrix();
    const auto origin = matrix.getPosition();

    const juce::Point<int> gaps[] = {
        origin + juce::Point<int>(600, 30),  // the title (a label that takes no clicks)
        origin + juce::Point<int>(600, 160), // between rows 1 and 2
        origin + juce::Point<int>(6, 300),   // the left margin
    };
    for (const auto& point : gaps)
        EXPECT_EQ(content.getComponentAt(point), &matrix) << point.toString();

    EXPECT_TRUE(matrix.getRow(1).isParentOf(content.getComponentAt(origin + juce::Point<int>(100, 100))));
}
} // namespace
