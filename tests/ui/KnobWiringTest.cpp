/*
 * These tests exercise the KnobWidget wiring that ties a knob to a processor parameter and a
 * modulation destination code. Drops and context-menu results on a knob write the processor's
 * modulation slots. refreshKnobModulationIndicators then reads those slots, their live outputs and
 * the MIDI-learn state, and updates only the knobs wired to that processor. A registry keeps one
 * entry per wired knob with its destination. Reveal and highlight hooks are stored per processor
 * under an editor key and can be cleared only with that same key.
 */
#include "ui/widgets/KnobWiring.h"
#include "SlotFixture.h"
#include "UiEvents.h"
#include "processor/VastrelAudioProcessor.h"
#include "ui/widgets/KnobWidget.h"
#include "ui/widgets/LiveComponentRegistry.h"
#include "ui/widgets/ModulationWiring.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
using namespace vastrel;
using namespace vastrel::test;
using namespace vastrel::ui::matrix;
using vastrel::ui::widgets::KnobWidget;

// Destination codes as the slots store them; 0 means no destination, and filterReso uses 14
// directly below.
constexpr int cutoff = 1, drive = 2, amp = 3, osc1Dcw = 4, output = 19;
// Source codes; 0 in a slot's source means no source, as the fourth indicator case and the removal
// check show.
constexpr int velocity = 1, lfo1 = 5;

// The drag carries only its description; the source component is null and the position is the
// default point.
KnobWidget::SourceDetails dragOf(const juce::var& description)
{
    return {description, nullptr, {}};
}

// Writes the per-slot atomic outputs directly, so the indicator refresh has values to sum without
// running any audio.
void setSlotOutputs(VastrelAudioProcessor& processor, std::array<float, 4> outputs)
{
    for (size_t i = 0; i < outputs.size(); ++i)
        processor.voice.modSlotOutputs[i].store(outputs[i]);
}

// Runs one 64-sample stereo block with a single channel-1 controller change at sample 0, which is
// where an armed MIDI learn binds.
void sendController(VastrelAudioProcessor& processor, int controller, int value)
{
    juce::AudioBuffer<float> buffer(2, 64);
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::controllerEvent(1, controller, value), 0);
    processor.processBlock(buffer, midi);
}

// The knob starts unmodulated because its only existing slot is aimed at amp; a drop then takes
// the first free slot.
TEST(KnobWiring, DroppingLfo1OnTheCutoffKnobFillsSlotTwoAndShowsTheRing)
{
    VastrelAudioProcessor processor;
    setSlots(processor, {{{velocity, amp, 0.5f}, {}, {}, {}}});
    KnobWidget knob(2);
    wireKnob(knob, processor, "filterCutoff", cutoff);
    EXPECT_FALSE(knob.getHasModulation());
    ASSERT_TRUE(knob.isInterestedInDragSource(dragOf("lfo1")));

    knob.itemDropped(dragOf("lfo1"));
    // Slot 1 is taken, so the drop lands in slot 2 with a default amount of 0.35.
    EXPECT_EQ(readSlot(processor, 2), (Slot{lfo1, cutoff, 0.35f}));
    EXPECT_TRUE(knob.getHasModulation());
    EXPECT_FLOAT_EQ(knob.computeLayout().ringDiameter, 62.0f);

    // A second source on the same knob takes the same slot and keeps the amount.
    setParameter(processor, "mod2Amount", -0.5f);
    knob.itemDropped(dragOf("velocity"));
    EXPECT_EQ(readSlot(processor, 2), (Slot{velocity, cutoff, -0.5f}));
    // Slot 3 stays empty, so the second drop reuses slot 2 instead of claiming a new one.
    EXPECT_EQ(readSlot(processor, 3), Slot{});
}

TEST(KnobWiring, MenuRoutesRemovesAndSummarisesTheKnobsDestination)
{
    VastrelAudioProcessor processor;
    setSlots(processor, {{{velocity, amp, 0.5f}, {}, {}, {}}});
    KnobWidget knob;
    wireKnob(knob, processor, "drive", drive);

    knob.handleMenuResult(105); // the fifth source, "LFO 1"
    EXPECT_EQ(readSlot(processor, 2), (Slot{lfo1, drive, 0.35f}));
    // The menu's first item is a section header whose text matches modulationSummaryText for the
    // knob's destination.
    const auto menu = knob.buildContextMenu();
    juce::PopupMenu::MenuItemIterator items(menu);
    ASSERT_TRUE(items.next());
    EXPECT_TRUE(items.getItem().isSectionHeader);
    EXPECT_EQ(items.getItem().text, modulationSummaryText(processor, drive));
    EXPECT_TRUE(items.getItem().text.startsWith("Modulating: LFO 1"));

    // Result 8 clears the routing: slot 2 keeps its destination but drops to source 0 and amount
    // 0, and the ring turns off.
    knob.handleMenuResult(8);
    EXPECT_EQ(readSlot(processor, 2), (Slot{0, drive, 0.0f}));
    EXPECT_FALSE(knob.getHasModulation());

    // A full matrix refuses: no slot moves and the ring stays off.
    setSlots(processor, {{{velocity, amp, 0.5f}, {lfo1, cutoff, 0.1f}, {lfo1, osc1Dcw, 0.2f}, {lfo1, output, 0.3f}}});
    // Every slot is filled here, so a drop of any source must leave all four slots exactly as they
    // were.
    const auto before = readSlots(processor);
    knob.itemDropped(dragOf("key"));
    EXPECT_EQ(readSlots(processor), before);
    EXPECT_FALSE(knob.getHasModulation());
}

// The expected positions fit 0.5 plus half the summed outputs of the slots that have a source
// aimed at cutoff, clamped to 0..1. For example, 0.4 + 0.2 gives 0.8, -0.4 gives 0.3, and 3 gives
// 2, which clamps to 1.
TEST(KnobWiring, IndicatorsSumTheSlotsOfTheirOwnProcessorAndClamp)
{
    struct Case
    {
        const char* name;
        Slots slots;
        std::array<float, 4> outputs;
        double position;
        bool ring;
    };
    const Case cases[] = {
        {"two slots on cutoff add up",
         {{{lfo1, cutoff, 0.5f}, {velocity, cutoff, 0.5f}, {}, {}}},
         {0.4f, 0.2f, 0.0f, 0.0f},
         0.8,
         true},
        {"negative values sit below the middle",
         {{{lfo1, cutoff, 0.5f}, {velocity, cutoff, 0.5f}, {}, {}}},
         {-0.3f, -0.1f, 0.0f, 0.0f},
         0.3,
         true},
        {"a sum of 3 clamps to the end", {{{lfo1, cutoff, 1.0f}, {}, {}, {}}}, {3.0f, 0.0f, 0.0f, 0.0f}, 1.0, true},
        {"slots without a source or aimed elsewhere add nothing",
         {{{0, cutoff, 0.5f}, {lfo1, drive, 0.5f}, {}, {}}},
         {0.4f, 0.6f, 0.0f, 0.0f},
         0.5,
         false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        VastrelAudioProcessor mine, other;
        setSlots(mine, c.slots);
        // The other processor routes lfo1 to cutoff with an output of -1, so any leak between the
        // two processors would shift a position.
        setSlots(other, {{{lfo1, cutoff, 1.0f}, {}, {}, {}}});
        setSlotOutputs(mine, c.outputs);
        setSlotOutputs(other, {-1.0f, 0.0f, 0.0f, 0.0f});

        KnobWidget myKnob, otherKnob;
        wireKnob(myKnob, mine, "filterCutoff", cutoff);
        wireKnob(otherKnob, other, "filterCutoff", cutoff);

        refreshKnobModulationIndicators(mine);
        EXPECT_NEAR(myKnob.getLiveModulationPosition(), c.position, 1e-6);
        EXPECT_EQ(myKnob.getHasModulation(), c.ring);
        EXPECT_EQ(otherKnob.getLiveModulationPosition(), 0.0); // untouched by the other editor's timer

        refreshKnobModulationIndicators(other);
        // Refreshing the other processor computes 0.5 + 0.5 * -1 = 0, while the first knob keeps
        // its value.
        EXPECT_EQ(otherKnob.getLiveModulationPosition(), 0.0);
        EXPECT_NEAR(myKnob.getLiveModulationPosition(), c.position, 1e-6);
    }
}

TEST(KnobWiring, RingFollowsSlotsCreatedAndRemovedElsewhereAtTheNextRefresh)
{
    VastrelAudioProcessor processor;
    setSlots(processor, {{{velocity, amp, 0.5f}, {}, {}, {}}});
    KnobWidget knob;
    wireKnob(knob, processor, "filterReso", 14);

    // The slot changes without the knob being told, so the ring shows it only after the next
    // refresh.
    assignModulation(processor.apvts, lfo1, 14); // as a source chip would
    EXPECT_FALSE(knob.getHasModulation());
    refreshKnobModulationIndicators(processor);
    EXPECT_TRUE(knob.getHasModulation());

    removeModulationForDestination(processor, 14);
    refreshKnobModulationIndicators(processor);
    EXPECT_FALSE(knob.getHasModulation());
}

TEST(KnobWiring, MidiLearnArmsCancelsAndCompletesAcrossTwoKnobsWithoutReArming)
{
    VastrelAudioProcessor processor;
    // The processor is prepared so that sendController can run processBlock on it.
    processor.prepareToPlay(48000.0, 64);
    KnobWidget cutoffKnob, driveKnob;
    wireKnob(cutoffKnob, processor, "filterCutoff", cutoff);
    wireKnob(driveKnob, processor, "drive", drive);
    const int cutoffIndex = processor.indexOfParameter("filterCutoff");
    const int driveIndex = processor.indexOfParameter("drive");

    // Arm, then arm the other knob: the first stops pulsing at once.
    cutoffKnob.handleMenuResult(2);
    EXPECT_TRUE(processor.isLearnArmedFor("filterCutoff"));
    EXPECT_TRUE(cutoffKnob.isLearnArmed());
    driveKnob.handleMenuResult(2);
    EXPECT_TRUE(processor.isLearnArmedFor("drive"));
    EXPECT_FALSE(cutoffKnob.isLearnArmed());
    EXPECT_TRUE(driveKnob.isLearnArmed());

    // Cancel from the armed knob.
    driveKnob.handleMenuResult(2);
    EXPECT_FALSE(processor.isLearnArmedFor("drive"));
    EXPECT_FALSE(driveKnob.isLearnArmed());

    // Arm and complete through a block: controller 20 binds to cutoff and learning ends.
    cutoffKnob.handleMenuResult(2);
    sendController(processor, 20, 100);
    EXPECT_EQ(processor.getMidiLearnMapping(20), cutoffIndex);
    // Only a refresh syncs the knob's learn display, so the knob still looks armed after the
    // binding completes.
    EXPECT_TRUE(cutoffKnob.isLearnArmed()); // the editor's timer has not run yet

    // The stale "Cancel MIDI learn" must not arm learning again.
    cutoffKnob.handleMenuResult(2);
    EXPECT_FALSE(processor.isLearnArmedFor("filterCutoff"));
    EXPECT_FALSE(cutoffKnob.isLearnArmed());
    sendController(processor, 21, 10);
    EXPECT_EQ(processor.getMidiLearnMapping(21), -1);

    // Armed elsewhere (the drive knob's display is stale the other way): the cutoff knob's
    // "Cancel" leaves the drive arming alone, and the timer's refresh shows who is armed.
    cutoffKnob.setLearnArmed(true);
    processor.armMidiLearn("drive");
    cutoffKnob.handleMenuResult(2);
    EXPECT_TRUE(processor.isLearnArmedFor("drive"));
    // The refresh takes each knob's learn state from the processor, not from what the knob last
    // showed.
    refreshKnobModulationIndicators(processor);
    EXPECT_FALSE(cutoffKnob.isLearnArmed());
    EXPECT_TRUE(driveKnob.isLearnArmed());
    sendController(processor, 22, 64);
    EXPECT_EQ(processor.getMidiLearnMapping(22), driveIndex);
    refreshKnobModulationIndicators(processor);
    EXPECT_FALSE(driveKnob.isLearnArmed());
    // After learning ends, the drive knob's context menu still offers active items.
    EXPECT_TRUE(driveKnob.buildContextMenu().containsAnyActiveItems());
}

TEST(LiveComponentRegistry, OneEntryPerKnobPrunedOfDeadKnobsAndKeptInOrder)
{
    VastrelAudioProcessor processor;
    auto first = std::make_unique<KnobWidget>();
    KnobWidget second, third;
    wireKnob(*first, processor, "filterCutoff", cutoff);
    wireKnob(second, processor, "drive", drive);
    wireKnob(third, processor, "filterReso", 14);
    wireKnob(second, processor, "drive", 15); // rewired: the entry is updated, not added

    // Collects this processor's registry entries in registration order, reading only their
    // destination codes.
    const auto destinations = [&processor]
    {
        std::vector<int> codes;
        for (const auto& entry : liveComponentsOf(processor))
            codes.push_back(entry.destination);
        return codes;
    };
    EXPECT_EQ(destinations(), (std::vector<int>{cutoff, 15, 14}));

    // A destroyed knob drops out of liveComponentsOf even before the registry is explicitly
    // pruned.
    first.reset();
    wireKnob(third, processor, "filterReso", 0); // a code of 0 drops out
    EXPECT_EQ(destinations(), (std::vector<int>{15}));
    // After pruning, every remaining entry in the whole registry has a live knob and a positive
    // destination.
    pruneLiveComponentRegistry();
    for (const auto& entry : liveComponentRegistry())
        EXPECT_TRUE(entry.knob != nullptr && entry.destination > 0);
}

TEST(LiveComponentRegistry, RowsPulseAndHooksServeOnlyTheirOwnProcessorAndEditor)
{
    VastrelAudioProcessor mine, other;
    KnobWidget myCutoff, myDrive, otherCutoff;
    wireKnob(myCutoff, mine, "filterCutoff", cutoff);
    wireKnob(myDrive, mine, "drive", drive);
    wireKnob(otherCutoff, other, "filterCutoff", cutoff);

    // The addresses of these ints serve only as editor keys; their values count calls to the new
    // editor's hook.
    int myEditor = 0, otherEditor = 0, myNewEditor = 0;
    std::vector<int> highlighted, revealed, otherRevealed;
    setRevealInMatrixHandler(mine, &myEditor, [&](int d) { revealed.push_back(d); });
    setMatrixHighlightHandler(mine, &myEditor, [&](int d) { highlighted.push_back(d); });
    setRevealInMatrixHandler(other, &otherEditor, [&](int d) { otherRevealed.push_back(d); });

    // The return value is the number of knobs that started pulsing, counting only knobs wired to
    // this processor.
    EXPECT_EQ(pulseKnobsForDestination(mine, cutoff), 1);
    EXPECT_TRUE(myCutoff.isMatrixPulseShowing());
    EXPECT_FALSE(myDrive.isMatrixPulseShowing());
    EXPECT_FALSE(otherCutoff.isMatrixPulseShowing());
    EXPECT_EQ(pulseKnobsForDestination(mine, 0), 0); // "off": no pulse, no hook
    EXPECT_EQ(highlighted, std::vector<int>{cutoff});

    // Result 7 passes the knob's destination to the reveal hook of the knob's own processor.
    myDrive.handleMenuResult(7);
    otherCutoff.handleMenuResult(7);
    EXPECT_EQ(revealed, std::vector<int>{drive});
    EXPECT_EQ(otherRevealed, std::vector<int>{cutoff});

    // A new editor for the same processor takes the hooks; the old one's destructor leaves them.
    setRevealInMatrixHandler(mine, &myNewEditor, [&](int) { ++myNewEditor; });
    // Clearing with the old key leaves the new editor's reveal hook in place but removes the
    // highlight hook registered under the old key.
    clearEditorHooks(mine, &myEditor);
    EXPECT_TRUE(callRevealInMatrixHandler(mine, cutoff));
    EXPECT_EQ(myNewEditor, 1);
    EXPECT_FALSE(callMatrixHighlightHandler(mine, cutoff)); // the old editor's own hook is gone
    clearEditorHooks(mine, &myNewEditor);
    clearEditorHooks(other, &otherEditor);
    // With every key cleared, both calls report that no hook ran.
    EXPECT_FALSE(callRevealInMatrixHandler(mine, cutoff));
    EXPECT_FALSE(callRevealInMatrixHandler(other, cutoff));
}
} // namespace
