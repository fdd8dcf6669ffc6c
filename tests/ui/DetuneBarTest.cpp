/*
 * Tests the DETUNE bar: its layout, captions, tooltips, dropdown items and knob value texts, and
 * how it rebinds its DETUNE knob between the cents and hertz parameters. DetuneRig sets the
 * starting parameters, builds the bar on them, and reaches a unit change through either the unit
 * dropdown or the knob's context submenu. After a change the tests wait until no rebind is
 * pending, then check the bound parameter, the written values and the gestures a GestureCounter
 * saw. A user's switch must carry the detune into the new unit in a gesture of its own. Preset
 * loads, host automation and a bar destroyed mid-rebind must write nothing.
 */
#include "ui/widgets/DetuneBar.h"
#include "CardTestSupport.h"
#include "UiEvents.h"
#include "presets/EmbeddedResources.h"
#include "processor/VastrelAudioProcessor.h"
#include "support/GestureCounter.h"
#include "support/Parameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
using namespace vastrel;
using namespace vastrel::ui::widgets;
using namespace vastrel::test;

// Suffix that the PHASE knob's expected texts end with.
const juce::String degree = juce::String::fromUTF8("\xc2\xb0");

// The action of the item `index` in the knob's submenu whose text starts with `title`.
std::function<void()> submenuPick(KnobWidget& knob, const juce::String& title, int index)
{
    // The menu is a local, but the returned std::function is a copy, so it stays callable after
    // the menu is gone.
    const auto menu = knob.buildContextMenu();
    juce::PopupMenu::MenuItemIterator items(menu);
    while (items.next())
    {
        const auto& item = items.getItem();
        if (item.subMenu == nullptr || ! item.text.startsWith(title))
            continue;
        juce::PopupMenu::MenuItemIterator choices(*item.subMenu);
        for (int i = 0; choices.next(); ++i)
            if (i == index)
                return choices.getItem().action;
    }
    return {};
}

// The enumerator values equal the raw detuneMode values, the submenu item indices, and the unit
// dropdown's ids minus one.
enum class Unit
{
    cents = 0,
    hertz = 1
};

struct Start
{
    Unit unit;
    float cents, hertz;
};

struct DetuneRig
{
    // The parameters are set before the bar exists, so it is constructed on the starting unit and
    // values rather than reacting to a change.
    explicit DetuneRig(Start start)
    {
        setParameter(processor, "osc2Detune", start.cents);
        setParameter(processor, "osc2DetuneHz", start.hertz);
        setParameter(processor, "detuneMode", static_cast<float>(start.unit));
        bar = std::make_unique<DetuneBar>(processor.apvts);
    }

    // A user's pick of the unit: through the dropdown, or the DETUNE knob's submenu.
    void pickWithDropdown(Unit unit)
    {
        // Combo box ids are 1-based, hence the +1. The synchronous notification delivers the pick
        // to the bar at once, although the rebinding it starts is still pending afterwards.
        bar->getUnitDropdown().getComboBox().setSelectedId(static_cast<int>(unit) + 1, juce::sendNotificationSync);
    }
    void pickWithSubmenu(Unit unit)
    {
        const auto pick = submenuPick(bar->getDetuneKnob(), "Detune mode", static_cast<int>(unit));
        // ASSERT in a void function returns from this function alone on failure, so pick is never
        // called when it is empty.
        ASSERT_TRUE(pick != nullptr);
        pick();
    }

    float cents() { return rawValue(processor, "osc2Detune"); }
    float hertz() { return rawValue(processor, "osc2DetuneHz"); }

    VastrelAudioProcessor processor;
    std::unique_ptr<DetuneBar> bar;
};
} // namespace

TEST(DetuneBar, ChildrenCaptionsAndTooltips)
{
    DetuneRig rig({Unit::cents, 0.0f, 0.0f});
    auto& bar = *rig.bar;
    // Two 96 px columns with a 12 px gap give 204 px of width, and three 96 px rows with two 12 px
    // gaps give 312 px of height.
    EXPECT_EQ(bar.getBounds(), juce::Rectangle<int>(0, 0, 204, 312));
    // Each dropdown has 16 px margins inside its 96 px field (16 + 64 + 16), and ends at the
    // field's bottom (52 + 44 = 96). The PHASE dropdown sits at 108 + 16 = 124.
    expectBounds(bar, {
                          {"DETUNE field", &bar.getUnitField(), {0, 0, 96, 96}},
                          {"PHASE field", &bar.getPhaseModeField(), {108, 0, 96, 96}},
                          // A field shows its control under a caption that starts 30 px down.
                          {"unit dropdown", &bar.getUnitDropdown(), {16, 52, 64, 44}},
                          {"phase mode dropdown", &bar.getPhaseModeDropdown(), {124, 52, 64, 44}},
                          {"DETUNE", &bar.getDetuneKnob(), {0, 108, 96, 96}},
                          {"PHASE", &bar.getPhaseKnob(), {108, 108, 96, 96}},
                          {"Z-DRIFT", &bar.getDriftKnob(), {0, 216, 96, 96}},
                          {"STEREO", &bar.getStereoKnob(), {108, 216, 96, 96}},
                      });
    // layout() is static, so the title area is checked without an instance.
    EXPECT_EQ(DetuneBar::layout().title, juce::Rectangle<int>(20, 8, 164, 22));
    EXPECT_EQ(bar.getUnitField().getCaption(), "DETUNE");
    EXPECT_EQ(bar.getPhaseModeField().getCaption(), "PHASE");

    struct Case
    {
        KnobWidget& knob;
        const char* caption;
        const char* tooltip;
        bool bipolar;
    };
    const Case knobs[] = {
        {bar.getDetuneKnob(), "DETUNE", "Oscillator 2 pitch offset relative to oscillator 1.", true},
        {bar.getPhaseKnob(), "PHASE", "Oscillator 2 phase offset relative to oscillator 1.", true},
        {bar.getDriftKnob(), "Z-DRIFT", "Shared experimental oscillator drift for unstable beating.", false},
        {bar.getStereoKnob(), "STEREO", "Detune width from mono-safe to full opposing stereo.", false},
    };
    for (const auto& c : knobs)
    {
        EXPECT_EQ(c.knob.getCaption(), c.caption);
        EXPECT_EQ(c.knob.getTooltip(), c.tooltip);
        EXPECT_EQ(c.knob.isBipolar(), c.bipolar) << c.caption;
        EXPECT_EQ(c.knob.getSizeKind(), 0) << c.caption;
    }

    // Collects a dropdown's item texts in index order for comparison with the expected list.
    const auto items = [](ChoiceDropdown& dropdown)
    {
        juce::StringArray texts;
        for (int i = 0; i < dropdown.getComboBox().getNumItems(); ++i)
            texts.add(dropdown.getComboBox().getItemText(i));
        return texts;
    };
    EXPECT_EQ(items(bar.getUnitDropdown()), juce::StringArray({"CENTS", "HZ"}));
    EXPECT_EQ(items(bar.getPhaseModeDropdown()), juce::StringArray({"FREE", "FIRST", "PER"}));
    EXPECT_EQ(bar.getUnitDropdown().getComboBox().getTitle(), "Detune unit");
    EXPECT_EQ(bar.getPhaseModeDropdown().getComboBox().getTitle(), "Phase mode");

    // The PHASE knob's menu sets the phase mode as the dropdown does.
    const auto pickFirst = submenuPick(bar.getPhaseKnob(), "Phase mode", 1);
    ASSERT_TRUE(pickFirst != nullptr);
    pickFirst();
    EXPECT_EQ(rawValue(rig.processor, "phaseMode"), 1.0f);
}

TEST(DetuneBar, KnobTexts)
{
    DetuneRig rig({Unit::cents, 0.0f, 0.0f});
    auto& bar = *rig.bar;
    struct Case
    {
        const char* id;
        float value;
        KnobWidget& knob;
        juce::String expected;
    };
    // Cents round to a whole number and carry a sign unless zero: 7.4 shows as +7 and -7.6 as -8.
    // Phase offsets are signed degrees, and drift and width are fractions shown as whole
    // percentages.
    const Case cases[] = {
        {"osc2Detune", 0.0f, bar.getDetuneKnob(), "0 ct"},
        {"osc2Detune", 7.4f, bar.getDetuneKnob(), "+7 ct"},
        {"osc2Detune", -7.6f, bar.getDetuneKnob(), "-8 ct"},
        {"osc2PhaseOffset", -45.0f, bar.getPhaseKnob(), "-45" + degree},
        {"osc2PhaseOffset", 90.0f, bar.getPhaseKnob(), "+90" + degree},
        {"oscDrift", 0.35f, bar.getDriftKnob(), "35%"},
        {"stereoWidth", 1.0f, bar.getStereoKnob(), "100%"},
    };
    for (const auto& c : cases)
    {
        setParameter(rig.processor, c.id, c.value);
        EXPECT_EQ(c.knob.getValueText(), c.expected) << c.id << " " << c.value;
    }

    // The hertz value is written before the mode switches, so the rebound knob shows it. A mode
    // change made through the parameter leaves a rebind pending, hence the wait before reading the
    // text.
    setParameter(rig.processor, "osc2DetuneHz", -2.5f);
    setParameter(rig.processor, "detuneMode", 1.0f);
    runUntil([&] { return ! bar.hasPendingRebind(); });
    EXPECT_EQ(bar.getDetuneKnob().getValueText(), "-2.5 Hz");
}

TEST(DetuneBar, TheUsersUnitSwitchCarriesTheDetuneOverAsGesturesOfItsOwn)
{
    struct Case
    {
        const char* name;
        Start start;
        bool withSubmenu;
        float expected; // in the new unit
        const char* text;
    };
    // 12 cents is 0.01 octave, so the frequency ratio is 2^0.01, and the offset at 440 Hz is that
    // ratio's excess over one times 440.
    const float twelveCentsInHertz = (std::exp2(0.01f) - 1.0f) * 440.0f; // about 3.06 Hz
    // The expected cents match 1200 * log2((440 + Hz) / 440): -20 Hz gives 1200 * log2(420/440),
    // about -80.54, and +20 Hz gives about 76.96. +100 ct would be about 26.2 Hz, above the 20 Hz
    // bound. Hertz texts show one decimal and cents none.
    const Case cases[] = {
        {"+12 ct to hertz", {Unit::cents, 12.0f, 0.0f}, false, twelveCentsInHertz, "+3.1 Hz"},
        {"and back to cents", {Unit::hertz, 0.0f, twelveCentsInHertz}, true, 12.0f, "+12 ct"},
        {"+100 ct clamps to 20 Hz", {Unit::cents, 100.0f, 0.0f}, true, 20.0f, "+20.0 Hz"},
        {"-20 Hz", {Unit::hertz, 0.0f, -20.0f}, false, -80.54f, "-81 ct"},
        {"+20 Hz", {Unit::hertz, 0.0f, 20.0f}, true, 76.96f, "+77 ct"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case builds a fresh rig, so no state carries over between cases.
        DetuneRig rig(c.start);
        const bool toHertz = c.start.unit == Unit::cents;
        const char* targetID = toHertz ? DetuneBar::hertzID : DetuneBar::centsID;
        const char* sourceID = toHertz ? DetuneBar::centsID : DetuneBar::hertzID;
        const float sourceBefore = rawValue(rig.processor, sourceID);

        // The counter starts after the rig is built, so only the pick and the rebinding it
        // triggers are counted.
        GestureCounter gestures(rig.processor);
        const auto newUnit = toHertz ? Unit::hertz : Unit::cents;
        if (c.withSubmenu)
            rig.pickWithSubmenu(newUnit);
        else
            rig.pickWithDropdown(newUnit);
        runUntil([&] { return ! rig.bar->hasPendingRebind(); });

        // The carried value lands in the target unit's parameter, while the source parameter is
        // left exactly as it was.
        EXPECT_NEAR(rawValue(rig.processor, targetID), c.expected, 0.01f);
        EXPECT_EQ(rawValue(rig.processor, sourceID), sourceBefore);
        EXPECT_EQ(rig.bar->getBoundDetuneID(), targetID);
        EXPECT_EQ(rig.bar->getDetuneKnob().getValueText(), c.text);

        // The mode change and the write of the target each come in one gesture. openAtChange equal
        // to 1 means the single change was made while that gesture was open.
        EXPECT_TRUE(gestures.balanced());
        EXPECT_EQ(gestures.countsFor("detuneMode").begins, 1);
        const auto written = gestures.countsFor(targetID);
        EXPECT_EQ(written.begins, 1);
        EXPECT_EQ(written.changes, 1);
        EXPECT_EQ(written.openAtChange, 1);
        // No change is counted for the source parameter.
        EXPECT_EQ(gestures.countsFor(sourceID).changes, 0);
    }
}

TEST(DetuneBar, UnitChangesFromPresetsAndTheHostKeepTheDetuneTheyBring)
{
    // A cents detune that a wrong carry-over would turn into 8.9 Hz and write over the preset's.
    const Start centsPreset{Unit::cents, 35.0f, 0.0f};
    struct Case
    {
        const char* name;
        Start start;
        std::function<void(DetuneRig&)> change;
        const char* bound;
        float cents, hertz;
    };
    // Changes that do not come from the user's own unit switch keep both values as they arrive.
    // Picking the unit that is already shown changes nothing and stays bound to cents.
    const Case cases[] = {
        {"a preset in hertz", centsPreset,
         [](DetuneRig& rig) {
             rig.processor.applyState(
                 *presetWith({{"detuneMode", 1.0f}, {"osc2DetuneHz", 4.5f}, {"osc2Detune", 0.0f}}));
         },
         DetuneBar::hertzID, 0.0f, 4.5f},
        {"a factory preset in hertz", centsPreset,
         [](DetuneRig& rig) { rig.processor.applyState(*presets::loadEmbeddedXml("sonar_ping.xml")); },
         DetuneBar::hertzID, 0.0f, 3.0f},
        {"a preset in cents",
         {Unit::hertz, 0.0f, 4.5f},
         [](DetuneRig& rig) {
             rig.processor.applyState(*presetWith({{"detuneMode", 0.0f}, {"osc2Detune", -20.0f}}));
         },
         DetuneBar::centsID,
         -20.0f,
         4.5f},
        {"host automation of the unit",
         {Unit::cents, 35.0f, 4.5f},
         [](DetuneRig& rig) { setParameter(rig.processor, "detuneMode", 1.0f); },
         DetuneBar::hertzID,
         35.0f,
         4.5f},
        {"the user picking the unit already shown",
         {Unit::cents, 35.0f, 4.5f},
         [](DetuneRig& rig) { rig.pickWithSubmenu(Unit::cents); },
         DetuneBar::centsID,
         35.0f,
         4.5f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        DetuneRig rig(c.start);
        c.change(rig);

        // The counter starts after the change, so it sees only what the pending rebinding writes,
        // which must be nothing.
        GestureCounter gestures(rig.processor);
        runUntil([&] { return ! rig.bar->hasPendingRebind(); });
        EXPECT_EQ(gestures.totalChanges(), 0) << "the rebinding wrote a parameter";
        EXPECT_EQ(rig.bar->getBoundDetuneID(), c.bound);
        EXPECT_NEAR(rig.cents(), c.cents, 1e-4f);
        EXPECT_NEAR(rig.hertz(), c.hertz, 1e-4f);
        // The knob's value is the raw value of whichever parameter it is bound to.
        EXPECT_NEAR(rig.bar->getDetuneKnob().getValue(), c.bound == DetuneBar::hertzID ? c.hertz : c.cents, 1e-4);
    }
}

TEST(DetuneBar, ARebindLeftPendingWhenTheCardGoesAwayIsDropped)
{
    DetuneRig rig({Unit::cents, 12.0f, 0.0f});
    // The pick starts a rebind and leaves it pending, as the next check confirms.
    rig.pickWithDropdown(Unit::hertz);
    EXPECT_TRUE(rig.bar->hasPendingRebind());
    rig.bar.reset();
    // The counter starts after the bar is destroyed, so the pick's own detuneMode write is not
    // counted.
    GestureCounter gestures(rig.processor);
    runPostedMessages(); // the dropped rebinding, which must write nothing
    EXPECT_EQ(gestures.totalChanges(), 0);
    // The hertz parameter keeps its starting 0, so no carry-over reached it.
    EXPECT_EQ(rig.hertz(), 0.0f);
}
