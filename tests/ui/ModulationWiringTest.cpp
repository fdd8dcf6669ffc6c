/*
 * Tests the modulation-matrix helpers against a real processor: assigning a source to a
 * destination, clearing a destination, the summary text, the guarded parameter writers, the slot
 * amount lookup, the slider attachment and the choice submenu, plus the source name and colour
 * lookups. Each test builds its own VastrelAudioProcessor, seeds the four slots with setSlots,
 * calls one helper and reads the result back with readSlots or choiceIndex. A GestureCounter
 * attached before the call checks that every write comes inside its own begin and end, and that a
 * refused call writes nothing.
 */
#include "ui/widgets/ModulationWiring.h"
#include "SlotFixture.h"
#include "processor/ChoiceLists.h"
#include "support/GestureCounter.h"
#include "support/PaletteFixture.h"
#include "ui/ThemeColours.h"
#include "ui/widgets/ModulationSources.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using namespace vastrel;
using namespace vastrel::test;
using namespace vastrel::ui::matrix;
using vastrel::ui::widgets::sourceColourForKey;
using vastrel::ui::widgets::sourceIndexForName;

// Indices as the slots hold them; 0 means off for both source and destination, as the refusal
// cases and the summary cases show.
constexpr int cutoff = 1, drive = 2, amp = 3, osc1Dcw = 4, output = 19;
constexpr int velocity = 1, keyTrack = 2, lfo1 = 5;

// Slot 1 routes velocity to amp at 0.5, and the other three slots are left as {}.
const Slots factoryDefaults{{{velocity, amp, 0.5f}, {}, {}, {}}};

// One row of the table: the slots set first, the source and destination passed to
// assignModulation, what it must return, and the slot contents expected afterwards.
struct AssignCase
{
    const char* name;
    Slots before;
    int source;
    int destination;
    bool assigned;
    Slots after;
};

// Every case also checks that each write was its own balanced gesture, and a refusal wrote nothing.
const AssignCase assignCases[] = {
    {"new route takes the first free slot with 0.35",
     factoryDefaults,
     lfo1,
     cutoff,
     true,
     {{{velocity, amp, 0.5f}, {lfo1, cutoff, 0.35f}, {}, {}}}},
    {"a second source on one destination replaces the first and keeps its amount",
     {{{velocity, amp, 0.5f}, {lfo1, cutoff, -0.6f}, {}, {}}},
     velocity,
     cutoff,
     true,
     {{{velocity, amp, 0.5f}, {velocity, cutoff, -0.6f}, {}, {}}}},
    {"a reused slot whose amount counts as zero gets 0.35",
     {{{velocity, amp, 0.5f}, {lfo1, cutoff, 0.0005f}, {}, {}}},
     velocity,
     cutoff,
     true,
     {{{velocity, amp, 0.5f}, {velocity, cutoff, 0.35f}, {}, {}}}},
    {"a slot aimed at the destination with source off is reused before a free one",
     {{{velocity, amp, 0.5f}, {}, {0, cutoff, 0.2f}, {}}},
     lfo1,
     cutoff,
     true,
     {{{velocity, amp, 0.5f}, {}, {lfo1, cutoff, 0.2f}, {}}}},
    {"a full matrix with no slot on the destination refuses",
     {{{velocity, amp, 0.5f}, {lfo1, drive, 0.1f}, {keyTrack, osc1Dcw, 0.2f}, {lfo1, output, 0.3f}}},
     lfo1,
     cutoff,
     false,
     {{{velocity, amp, 0.5f}, {lfo1, drive, 0.1f}, {keyTrack, osc1Dcw, 0.2f}, {lfo1, output, 0.3f}}}},
    {"source off refuses", factoryDefaults, 0, cutoff, false, factoryDefaults},
    {"destination off refuses", factoryDefaults, lfo1, 0, false, factoryDefaults},
    {"a source past the list refuses", factoryDefaults, 8, cutoff, false, factoryDefaults},
    {"a destination past the list refuses", factoryDefaults, lfo1, 23, false, factoryDefaults},
};

// The cases fix the order of choice: a slot already aimed at the destination is reused, even one
// whose source is off, ahead of a free slot, and it keeps its amount unless that counts as zero.
// Otherwise the first free slot takes the route at 0.35; for example factoryDefaults with lfo1 to
// cutoff leaves slot 2 as {lfo1, cutoff, 0.35}.
TEST(ModulationWiring, AssignRuleReusesTakesFreeSlotsOrRefusesWithoutWrites)
{
    for (const auto& testCase : assignCases)
    {
        SCOPED_TRACE(testCase.name);
        // A fresh processor per case, so no slot value or gesture from an earlier case carries
        // over.
        VastrelAudioProcessor processor;
        setSlots(processor, testCase.before);

        // Attached after setSlots, so the seeding writes are not counted against the assignment.
        GestureCounter counter(processor);
        EXPECT_EQ(assignModulation(processor.apvts, testCase.source, testCase.destination), testCase.assigned);
        EXPECT_EQ(readSlots(processor), testCase.after);
        EXPECT_TRUE(counter.balanced());
        // A refusal must leave no change at all; an assignment may write more than one parameter,
        // and each of them needs a gesture of its own.
        if (! testCase.assigned)
            EXPECT_EQ(counter.totalChanges(), 0);
        else
            EXPECT_EQ(counter.totalBegins(), counter.totalChanges()); // one gesture per write
    }
}

// Both slots aimed at cutoff lose their source and amount, including slot 2 whose source is
// already off, while their destination stays cutoff and slot 3, aimed at drive, is untouched.
TEST(ModulationWiring, RemoveClearsEverySlotOfTheDestinationAndKeepsItsDestinationAndCurve)
{
    VastrelAudioProcessor processor;
    setSlots(processor, {{{velocity, cutoff, 0.5f}, {0, cutoff, 0.2f}, {lfo1, drive, 0.3f}, {}}});
    // A curve on one of the cleared slots, which the removal must leave in place.
    setParameter(processor, "matrix2Curve", 1.0f);

    removeModulationForDestination(processor, cutoff);
    EXPECT_EQ(readSlots(processor), (Slots{{{0, cutoff, 0.0f}, {0, cutoff, 0.0f}, {lfo1, drive, 0.3f}, {}}}));
    EXPECT_EQ(choiceIndex(processor.apvts, "matrix2Curve"), 1);

    // "off" is no destination: the free slots aimed at it keep what they hold.
    setSlots(processor, {{{velocity, 0, 0.5f}, {}, {}, {}}});
    removeModulationForDestination(processor, 0);
    // Slot 1 still routes velocity to destination 0 at 0.5.
    EXPECT_EQ(readSlot(processor, 1), (Slot{velocity, 0, 0.5f}));
}

// The summary names the first slot on the destination with a non-zero source, and its amount times
// 100, rounded and signed. For example -0.356 gives -35.6 and then -36, while ±0.004 both round to
// 0 and show as +0. Slot 1 with source off is passed over for slot 2's source 7, and no sourced
// slot, or destination 0, gives empty text.
TEST(ModulationWiring, SummaryNamesTheFirstSourcedSlotWithItsRoundedSignedPercent)
{
    // The separator between the source's name and its percent, built from UTF-8 bytes.
    const juce::String dot = juce::String::fromUTF8(" \xc2\xb7 ");
    struct Case
    {
        Slots slots;
        int destination;
        juce::String expected;
    };
    const Case cases[] = {
        {{{{lfo1, cutoff, 0.35f}, {}, {}, {}}}, cutoff, "Modulating: LFO 1" + dot + "+35 %"},
        {{{{velocity, cutoff, -0.2f}, {}, {}, {}}}, cutoff, "Modulating: Velocity" + dot + "-20 %"},
        {{{{lfo1, cutoff, 0.004f}, {}, {}, {}}}, cutoff, "Modulating: LFO 1" + dot + "+0 %"},
        {{{{lfo1, cutoff, -0.004f}, {}, {}, {}}}, cutoff, "Modulating: LFO 1" + dot + "+0 %"},
        {{{{lfo1, cutoff, -0.356f}, {}, {}, {}}}, cutoff, "Modulating: LFO 1" + dot + "-36 %"},
        {{{{0, cutoff, 0.9f}, {7, cutoff, 1.0f}, {}, {}}}, cutoff, "Modulating: DCW env osc 2" + dot + "+100 %"},
        {{{{lfo1, drive, 0.5f}, {}, {}, {}}}, cutoff, ""},
        {{{{lfo1, 0, 0.5f}, {}, {}, {}}}, 0, ""},
    };
    for (const auto& testCase : cases)
    {
        VastrelAudioProcessor processor;
        setSlots(processor, testCase.slots);
        EXPECT_EQ(modulationSummaryText(processor, testCase.destination), testCase.expected);
    }
}

// Non-finite values, unknown IDs and a choice write to a parameter that is not a choice are
// dropped before any gesture. Finite values outside the range are clamped: 7.5 becomes 1.0 on
// mod2Amount, 99 becomes the last destination and -3 becomes 0. Each accepted write is one
// gesture, so mod2Amount gets one and mod2Dest two.
TEST(ModulationWiring, WritersRefuseValuesThatAreNotFiniteAndKeepOthersInRange)
{
    VastrelAudioProcessor processor;
    auto& state = processor.apvts;
    GestureCounter counter(processor);

    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity()})
        setParameterRealValue(state, "mod2Amount", bad);
    setParameterRealValue(state, "noSuchParameter", 0.5);
    setChoiceIndex(state, "noSuchParameter", 1);
    setChoiceIndex(state, "mod2Amount", 1); // not a choice
    EXPECT_EQ(counter.totalChanges(), 0);
    EXPECT_EQ(counter.totalBegins(), 0);

    setParameterRealValue(state, "mod2Amount", 7.5);
    EXPECT_FLOAT_EQ(rawValue(processor, "mod2Amount"), 1.0f);
    setChoiceIndex(state, "mod2Dest", 99);
    EXPECT_EQ(choiceIndex(state, "mod2Dest"), modDestinationChoices.size() - 1);
    setChoiceIndex(state, "mod2Dest", -3);
    EXPECT_EQ(choiceIndex(state, "mod2Dest"), 0);

    EXPECT_EQ(counter.countsFor("mod2Amount").begins, 1);
    EXPECT_EQ(counter.countsFor("mod2Dest").begins, 2);
    EXPECT_TRUE(counter.balanced());
    // choiceIndex gives -1 for a parameter that is not a choice.
    EXPECT_EQ(choiceIndex(state, "filterCutoff"), -1);
}

// Slots are numbered from 1: slot 3 gives mod3Amount, while 0 and 5 name no slot and give nullptr.
TEST(ModulationWiring, AmountParameterForSlotNamesOnlyExistingSlots)
{
    VastrelAudioProcessor processor;
    EXPECT_EQ(amountParameterForSlot(processor, 3), processor.apvts.getParameter("mod3Amount"));
    EXPECT_EQ(amountParameterForSlot(processor, 0), nullptr);
    EXPECT_EQ(amountParameterForSlot(processor, 5), nullptr);
}

// A known ID gives the slider the parameter's range and, as its double-click value, the default
// converted out of 0..1. An unknown ID gives nullptr and leaves the slider's own range of 0 to 10.
TEST(ModulationWiring, SliderAttachmentBindsRangeAndResetValueOrLeavesTheSliderAlone)
{
    VastrelAudioProcessor processor;
    juce::Slider bound, unbound;
    unbound.setRange(0.0, 10.0);
    const auto attachment = makeSliderAttachment(processor.apvts, "filterCutoff", bound);
    const auto none = makeSliderAttachment(processor.apvts, "noSuchParameter", unbound);
    ASSERT_NE(attachment, nullptr);

    const auto* cutoffParameter = processor.apvts.getParameter("filterCutoff");
    EXPECT_DOUBLE_EQ(bound.getMinimum(), cutoffParameter->getNormalisableRange().start);
    EXPECT_DOUBLE_EQ(bound.getMaximum(), cutoffParameter->getNormalisableRange().end);
    EXPECT_NEAR(bound.getDoubleClickReturnValue(), cutoffParameter->convertFrom0to1(cutoffParameter->getDefaultValue()),
                1e-3);
    EXPECT_DOUBLE_EQ(unbound.getMaximum(), 10.0);

    // Moving the unbound slider must reach no parameter.
    GestureCounter counter(processor);
    unbound.setValue(5.0, juce::sendNotificationSync);
    EXPECT_EQ(counter.totalChanges(), 0);
}

// The parent item's text is the label and the current choice; its submenu holds every choice,
// enabled, with IDs at or above choiceSubmenuFirstItemId, and the current one ticked. A parameter
// that is not a choice adds no item.
TEST(ModulationWiring, ChoiceSubmenuIsTitledWithTheCurrentChoiceAndSetsAPickAsOneGesture)
{
    VastrelAudioProcessor processor;
    setParameter(processor, "detuneMode", 0.0f);

    juce::PopupMenu menu;
    ui::hidden::addChoiceSubmenu(menu, processor.apvts, "detuneMode", "Detune mode");
    ui::hidden::addChoiceSubmenu(menu, processor.apvts, "filterCutoff", "Cutoff"); // not a choice: nothing

    juce::PopupMenu::MenuItemIterator items(menu);
    ASSERT_TRUE(items.next());
    const auto& item = items.getItem();
    EXPECT_EQ(item.text, "Detune mode" + juce::String::fromUTF8("  \xc2\xb7  ") + detuneModeChoices[0]);
    ASSERT_NE(item.subMenu, nullptr);
    EXPECT_FALSE(items.next());

    juce::PopupMenu::MenuItemIterator choices(*item.subMenu);
    juce::StringArray texts;
    // Kept and called after the iteration, so the test shows that the item's action itself writes
    // the parameter.
    std::function<void()> pickSecond;
    while (choices.next())
    {
        const auto& choice = choices.getItem();
        texts.add(choice.text);
        EXPECT_TRUE(choice.isEnabled);
        EXPECT_GE(choice.itemID, ui::hidden::choiceSubmenuFirstItemId); // an item with ID 0 never runs
        // Only the first choice is ticked, because detuneMode was set to 0 above.
        EXPECT_EQ(choice.isTicked, texts.size() == 1);
        if (texts.size() == 2)
            pickSecond = choice.action;
    }
    EXPECT_EQ(texts, detuneModeChoices);

    GestureCounter counter(processor);
    ASSERT_TRUE(pickSecond != nullptr);
    pickSecond();
    EXPECT_EQ(choiceIndex(processor.apvts, "detuneMode"), 1);
    EXPECT_EQ(counter.countsFor("detuneMode").begins, 1);
    EXPECT_TRUE(counter.balanced());
}

// Only the exact lower-case keys map to 1 to 7; other case, a space or empty text give 0. An
// integer var passes through unchanged, even 42, while a double or a void var gives 0.
TEST(ModulationSources, KeysNameSourcesExactlyAndIntegersPassThrough)
{
    const std::pair<juce::var, int> cases[] = {
        {"velocity", 1},   {"key", 2},          {"modwheel", 3},     {"aftertouch", 4}, {"lfo1", 5},
        {"dcw1Env", 6},    {"dcw2Env", 7},      {"LFO1", 0},         {"lfo 1", 0},      {"", 0},
        {juce::var(3), 3}, {juce::var(42), 42}, {juce::var(2.0), 0}, {juce::var(), 0},
    };
    for (const auto& [description, index] : cases)
        EXPECT_EQ(sourceIndexForName(description), index) << description.toString();
}

// The dcw1Env and dcw2Env keys read the palette's dcw1 and dcw2 entries. Any key that is not
// matched exactly, "dcw1" itself included, falls back to the accent's primary colour.
TEST(ModulationSources, ColourFollowsThePaletteAtCallTimeWithAccentForUnknownKeys)
{
    applyPalette({{"source", "velocity", 0xff010203u},
                  {"source", "key", 0xff040506u},
                  {"source", "modwheel", 0xff070809u},
                  {"source", "aftertouch", 0xff0a0b0cu},
                  {"source", "lfo1", 0xff0d0e0fu},
                  {"source", "dcw1", 0xff101112u},
                  {"source", "dcw2", 0xff131415u},
                  {"accent", "primary", 0xff161718u}});
    const std::pair<const char*, juce::uint32> cases[] = {
        {"velocity", 0xff010203u},   {"key", 0xff040506u},  {"modwheel", 0xff070809u},
        {"aftertouch", 0xff0a0b0cu}, {"lfo1", 0xff0d0e0fu}, {"dcw1Env", 0xff101112u},
        {"dcw2Env", 0xff131415u},    {"Lfo1", 0xff161718u}, {"dcw1", 0xff161718u},
    };
    for (const auto& [key, argb] : cases)
        EXPECT_EQ(sourceColourForKey(key).getARGB(), argb) << key;

    // A later palette change shows up on the next call, so the colour is looked up each time and
    // not cached.
    applyPalette({{"source", "lfo1", 0xff202122u}});
    EXPECT_EQ(sourceColourForKey("lfo1").getARGB(), 0xff202122u);
    applyPalette({});
}
} // namespace
