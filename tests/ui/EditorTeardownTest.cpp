// An editor may be closed at any moment: with a menu open, a typed value about to be committed, a
// parameter change from the audio thread on its way, or a ring drag in progress. Nothing that
// arrives afterwards may touch the destroyed components, and the host must see every gesture end.
// Run this one under AddressSanitizer too: a use after free shows there, not here.
#include "SlotFixture.h"
#include "UiEvents.h"
#include "processor/VastrelAudioProcessor.h"
#include "support/GestureCounter.h"
#include "ui/widgets/KnobWidget.h"
#include "ui/widgets/KnobWiring.h"
#include "ui/widgets/LiveComponentRegistry.h"
#include "ui/widgets/ModulationWiring.h"
#include "ui/widgets/SourceChip.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using namespace vastrel;
using namespace vastrel::test;
using namespace vastrel::ui;

// What an editor holds of this toolkit: a wired knob with its attachment, a source chip, the two
// hooks, and the 50 ms refresh.
class EditorLikeOwner : public juce::Component, public juce::DragAndDropContainer, private juce::Timer
{
public:
    explicit EditorLikeOwner(VastrelAudioProcessor& processorToUse) : processor(processorToUse)
    {
        setSize(400, 200);
        addAndMakeVisible(knob);
        addAndMakeVisible(chip);
        knob.setTopLeftPosition(10, 10);
        chip.setTopLeftPosition(100, 10);
        chip.setValueTreeState(&processor.apvts);
        matrix::wireKnob(knob, processor, "filterCutoff", 1);
        matrix::setRevealInMatrixHandler(processor, this, [this](int) { ++reveals; });
        matrix::setMatrixHighlightHandler(processor, this, [this](int) { repaint(); });
        startTimer(50);
    }

    ~EditorLikeOwner() override
    {
        matrix::clearEditorHooks(processor, this);
        stopTimer();
    }

    VastrelAudioProcessor& processor;
    widgets::KnobWidget knob{2};
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment{
        matrix::makeSliderAttachment(processor.apvts, "filterCutoff", knob)};
    widgets::SourceChip chip{"lfo1", "LFO"};
    int reveals = 0;

private:
    void timerCallback() override { matrix::refreshKnobModulationIndicators(processor); }
};

juce::Point<float> ringPoint(const widgets::KnobWidget& knob)
{
    const auto layout = knob.computeLayout();
    return layout.centre.translated(0.0f, -layout.ringDiameter * 0.5f);
}

TEST(EditorTeardown, OwnerDestroyedWithMenusOpenAndWorkPendingLeavesNothingBehind)
{
    if (! hasDisplay())
        GTEST_SKIP() << "menus need an X server";

    enum class OpenMenu
    {
        knob,
        chip
    };
    for (const auto openMenu : {OpenMenu::knob, OpenMenu::chip})
    {
        SCOPED_TRACE(openMenu == OpenMenu::knob ? "knob menu" : "chip menu");
        VastrelAudioProcessor processor;
        setSlots(processor, {{{5, 1, 0.5f}, {}, {}, {}}});
        setParameter(processor, "filterCutoff", 500.0f);
        GestureCounter counter(processor);

        auto owner = std::make_unique<EditorLikeOwner>(processor);
        owner->addToDesktop(0);
        owner->setVisible(true);
        auto& knob = owner->knob;

        // A ring drag in progress: its gesture is open.
        MouseDriver mouse(knob);
        mouse.down(ringPoint(knob));
        mouse.drag(ringPoint(knob).translated(0.0f, -10.0f));
        ASSERT_TRUE(knob.isRingDragging());

        // A typed value whose focus-loss commit is posted but not delivered.
        knob.enterEditMode();
        knob.getInlineEditor()->setText("2 kHz");
        knob.getInlineEditor()->focusLost(juce::Component::focusChangedDirectly);

        // A parameter change from another thread: the attachment's update is posted.
        std::thread([&processor] { processor.apvts.getParameter("filterCutoff")->setValueNotifyingHost(0.3f); }).join();

        knob.setLearnArmed(true); // its pulse timer runs
        if (openMenu == OpenMenu::knob)
            knob.showContextMenu();
        else
            owner->chip.showAssignMenu();
        ASSERT_GT(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);

        const auto slotsBefore = readSlots(processor);
        owner.reset();

        runPostedMessages(); // the pending commit and update arrive and find nothing
        pumpMessages(150);   // a fixed time: timers find nothing, and the menus may dismiss themselves
        juce::PopupMenu::dismissAllActiveMenus();
        runPostedMessages(); // the dismissed menus' answers, which must change nothing

        EXPECT_TRUE(counter.balanced()); // the ring drag's gesture ended with the knob
        EXPECT_NEAR(processor.apvts.getParameter("filterCutoff")->getValue(), 0.3f, 1e-6f); // no late commit
        EXPECT_EQ(readSlots(processor), slotsBefore);
        EXPECT_EQ(matrix::liveComponentsOf(processor).size(), 0u);
        EXPECT_FALSE(matrix::callRevealInMatrixHandler(processor, 1));
    }
}
} // namespace
