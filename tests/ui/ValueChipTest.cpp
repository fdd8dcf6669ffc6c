/*
 * Tests the value chip widget and the text it shows for a parameter's value. They cover the
 * per-parameter text and destination codes, which rule picks the chip's text and tooltip, and
 * refreshes from other threads. They also cover how drags, the wheel, keys, clicks, typed text and
 * dropped modulation sources change the processor's parameters, and how label, value and arrows
 * are laid out. Each test builds a VastrelAudioProcessor, sets start values, then creates a
 * GestureCounter so that only the gestures the edit sends are counted. Changes made off the
 * message thread are checked only after runUntil has let the chip's pending refresh run.
 */
#include "ui/widgets/ValueChip.h"
#include "EditorFixture.h"
#include "SlotFixture.h"
#include "UiEvents.h"
#include "processor/VastrelAudioProcessor.h"
#include "support/BareParameterState.h"
#include "support/GestureCounter.h"
#include "support/PaletteFixture.h"
#include "support/Parameters.h"
#include "support/Snapshot.h"
#include "ui/TextStyles.h"
#include "ui/ValueText.h"
#include "ui/views/SingleCanvasView.h"
#include "ui/widgets/OscCard.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace
{
using namespace vastrel::ui;
using namespace vastrel::ui::widgets;
using namespace vastrel::test;
using vastrel::VastrelAudioProcessor;

// juce::String's plain char constructor expects ASCII, so byte sequences beyond ASCII in the
// tables below go through fromUTF8 to compare equal with the formatter's output.
juce::String utf8(const char* text)
{
    return juce::String::fromUTF8(text);
}

// Parameters whose own value text carries a unit, which no parameter of the synth's does: the
// chip's last rule shows such a text as it is.
juce::AudioProcessorValueTreeState::ParameterLayout unitTextLayout()
{
    // Two float parameters on 0 to 10 with a default of 2.5 whose own texts differ only in the
    // suffix. At the default they read "2.5 bar" and "2.5e0"; the second still parses as a plain
    // number, so the display rule treats it as having no unit and replaces it with "2.50".
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add(std::make_unique<juce::AudioParameterFloat>(
        juce::ParameterID{"withUnit", 1}, "with unit", juce::NormalisableRange<float>(0.0f, 10.0f), 2.5f,
        juce::AudioParameterFloatAttributes().withStringFromValueFunction(
            [](float value, int) { return juce::String(value, 1) + " bar"; })));
    layout.add(std::make_unique<juce::AudioParameterFloat>(
        juce::ParameterID{"bareNumber", 1}, "bare number", juce::NormalisableRange<float>(0.0f, 10.0f), 2.5f,
        juce::AudioParameterFloatAttributes().withStringFromValueFunction([](float value, int)
                                                                          { return juce::String(value, 1) + "e0"; })));
    return layout;
}

// Only the description varies between drags; the source component is null and the position is
// fixed at (10, 10), inside every chip size used here.
juce::DragAndDropTarget::SourceDetails dragOf(const juce::var& description)
{
    return {description, nullptr, {10, 10}};
}
} // namespace

TEST(ParameterValueText, EachParameterGetsItsOwnTextAndUnknownIdsNone)
{
    const struct
    {
        const char* id;
        double value;
        juce::String text;
    } cases[] = {
        {"filterCutoff", 440.4, "440 Hz"},
        {"filterCutoff", 1234.5, "1.23 kHz"},
        {"lfo1Rate", 0.5, "0.50 Hz"},
        {"lfoSyncBpm", 120.0, "120"},
        {"lfoSyncBpm", 127.25, "127.25"},
        {"noiseLevel", -90.0, utf8("\xe2\x88\x92\xe2\x88\x9e dB")},
        {"subLevel", -120.0, utf8("\xe2\x88\x92\xe2\x88\x9e dB")},
        {"outputGain", -6.0,
         utf8("\xe2\x88\x92"
              "6.0 dB")},
        {"drive", 12.0, "12.0 dB"},
        {"filterEnvAmount", 0.0, "0.0 st"}, // semitones, written as the filter card's ENV knob writes them
        {"filterEnvAmount", 12.0, "+12.0 st"},
        {"filterEnvAmount", -12.5, "-12.5 st"},
        {"filterEnvAmount", 48.0, "+48.0 st"},
        {"osc2Detune", -12.0,
         utf8("\xe2\x88\x92"
              "12.0 \xc2\xa2")},
        {"subFine", 7.0, utf8("7.0 \xc2\xa2")},
        {"subSemitone", 3.0, "+3 st"},
        {"subSemitone", 0.0, "0 st"},
        {"subSemitone", -2.0, "-2 st"},
        {"osc1Semitone", 2.5, "+2 st"}, // halves go to the even neighbour
        {"osc2DetuneHz", -1.5,
         utf8("\xe2\x88\x92"
              "1.5 Hz")},
        {"osc2PhaseOffset", -45.0,
         utf8("\xe2\x88\x92"
              "45\xc2\xb0")},
        {"ampAttack", 0.25, "250 ms"},
        {"osc1DcwRelease", 1.5, "1.50 s"},
        {"filterSustain", 0.6, "60%"},
        {"subDcwDepth", 0.125, "12%"},
        {"filterReso", 0.25, "0.25"},
        {"stereoWidth", 0.333, "33%"},
        {"glideTime", 0.0, "0 ms"},
        {"noiseRouting", 0.35, "35%"},
        {"mod2Amount", -0.25,
         utf8("\xe2\x88\x92"
              "25%")},
        {"driveMix", 0.5, ""},
        {"osc1Wave", 1.0, ""},
        {"FilterCutoff", 440.0, ""}, // IDs are case-sensitive
    };
    // Each failure prints the ID and value, so the row that broke can be found among rows that
    // share an ID.
    for (const auto& c : cases)
        EXPECT_EQ(formatParameterValue(c.id, c.value), c.text) << c.id << " " << c.value;
}

// The code is the parameter's position in the modulation destination list; 0 means no slot can
// target it, as for glideTime and the empty ID. The drop tests below rely on noiseLevel being 20.
TEST(ParameterValueText, DestinationCodesFollowTheDestinationList)
{
    const struct
    {
        const char* id;
        int code;
    } cases[] = {{"filterCutoff", 1}, {"drive", 2},           {"osc1DcwDepth", 4},     {"subLevel", 6},
                 {"osc1Level", 8},    {"osc2DetuneHz", 11},   {"filterEnvAmount", 15}, {"lfo1Rate", 17},
                 {"noiseLevel", 20},  {"osc2PulseWidth", 22}, {"glideTime", 0},        {"", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(destinationIndexForParam(c.id), c.code) << c.id;
}

// The rows are ordered by the rule they reach. A missing parameter gives empty text; a formatter
// set with setFormatter beats every later rule; then come a choice's name, on/off text, a synced
// LFO rate as a division, the per-parameter text and two decimals for a bare number. Last, the
// parameter's own text is kept only when it carries a unit.
TEST(ValueChip, DisplayTextTakesTheFirstRuleThatApplies)
{
    VastrelAudioProcessor processor;
    // A second state, built from unitTextLayout, supplies parameters that the synth lacks, so the
    // last rule can be reached.
    BareParameterState host(unitTextLayout());
    // With filterModel set to index 1 the choice rule shows "DIODE", and lfo1Sync on makes
    // lfo1Rate read as a division. driveMix has no per-parameter text, so at 0.25 it falls through
    // to the bare-number rule.
    setParameter(processor, "filterModel", 1.0f);
    setParameter(processor, "filterCutoff", 1500.0f);
    setParameter(processor, "lfo1Sync", 1.0f);
    setNormalised(processor, "lfo1Rate", 0.5f);
    setParameter(processor, "driveMix", 0.25f);

    // The formatter prints its argument with no decimals, so the rows show what it is handed:
    // "X1500" for cutoff proves it gets the real value, and "X1" for filterModel the choice index.
    const auto shout = [](double x) { return "X" + juce::String(x, 0); };
    const struct
    {
        const char* name;
        juce::AudioProcessorValueTreeState& state;
        const char* id;
        ValueFormatter formatter;
        juce::String text;
    } cases[] = {
        {"no parameter", processor.apvts, "noSuchParameter", shout, ""},
        {"the owner's formatter first", processor.apvts, "filterCutoff", shout, "X1500"},
        {"the formatter over a choice", processor.apvts, "filterModel", shout, "X1"},
        {"a choice's name", processor.apvts, "filterModel", {}, "DIODE"},
        {"an on/off parameter", processor.apvts, "legato", {}, "OFF"},
        {"a synced LFO rate as a division", processor.apvts, "lfo1Rate", {}, syncDivisionLabel(0.5f)},
        {"the formatter over the division", processor.apvts, "lfo1Rate", shout, "X1"},
        {"the per-parameter text", processor.apvts, "filterCutoff", {}, "1.50 kHz"},
        {"a bare number with 2 decimals", processor.apvts, "driveMix", {}, "0.25"},
        {"the parameter's own text with a unit", host.get(), "withUnit", {}, "2.5 bar"},
        {"the parameter's own bare text replaced", host.get(), "bareNumber", {}, "2.50"},
    };
    for (const auto& c : cases)
    {
        // The label is empty, so the tooltip's name comes from the parameter itself.
        ValueChip chip(c.state, c.id, "");
        chip.setFormatter(c.formatter);
        EXPECT_EQ(chip.displayText(), c.text) << c.name;
        // The tooltip is always name, colon, text, even when the text is empty.
        EXPECT_EQ(chip.getTooltip(), chip.displayName() + ": " + c.text) << c.name;
    }
}

// The name in the tooltip comes first from setDisplayName, then from a label given to attach, then
// from the parameter's own name, here "glide".
TEST(ValueChip, NameAndTooltipComeFromTheDisplayNameLabelOrParameter)
{
    VastrelAudioProcessor processor;
    setParameter(processor, "glideTime", 0.25f);

    ValueChip chip(processor.apvts, "glideTime", "");
    EXPECT_EQ(chip.getTooltip(), "glide: 250 ms");
    // attach rebinds the same chip and its label replaces the parameter's name.
    chip.attach(processor.apvts, "glideTime", "GLIDE");
    EXPECT_EQ(chip.getTooltip(), "GLIDE: 250 ms");
    chip.setDisplayName("Glide amount");
    EXPECT_EQ(chip.getTooltip(), "Glide amount: 250 ms");
    // Title and description split the tooltip's two halves for accessibility.
    EXPECT_EQ(chip.getTitle(), "Glide amount");
    EXPECT_EQ(chip.getDescription(), "250 ms");

    // A default-constructed chip has no parameter: its tooltip is empty, yet it still takes the 87
    // by 44 default size, the help text and keyboard focus.
    ValueChip unbound;
    EXPECT_EQ(unbound.getTooltip(), "");
    EXPECT_EQ(unbound.getBounds(), juce::Rectangle<int>(0, 0, 87, 44));
    EXPECT_EQ(unbound.getHelpText(), "Drag vertically, use arrow keys, or double-click to type a value.");
    EXPECT_TRUE(unbound.getWantsKeyboardFocus());
}

// Parameter changes made on another thread only mark a refresh as pending; the text is rebuilt
// once on the message thread however many changes arrived.
TEST(ValueChip, FollowsItsParametersFromAnyThreadThroughOneRefresh)
{
    VastrelAudioProcessor processor;
    ValueChip chip(processor.apvts, "lfo1Rate", "RATE");
    // Captured while lfo1Sync is off, so it holds the free-running rate text.
    const auto freeText = chip.getTooltip();

    // The sync choice changes the text while the rate stays put.
    std::thread(
        [&]
        {
            // 300 toggles from a worker thread, ending with sync on, so the final text must be the
            // division label.
            for (int i = 0; i < 300; ++i)
                setParameter(processor, "lfo1Sync", (float)(i % 2));
            setParameter(processor, "lfo1Sync", 1.0f);
        })
        .join();
    EXPECT_TRUE(chip.hasPendingRefresh());
    // Until the message loop runs, the chip still shows the text from before the worker started.
    EXPECT_EQ(chip.getTooltip(), freeText); // nothing touched off the message thread
    // runUntil pumps the message loop until the condition holds.
    runUntil([&] { return ! chip.hasPendingRefresh(); });
    EXPECT_FALSE(chip.hasPendingRefresh());
    EXPECT_EQ(chip.getTooltip(), "RATE: " + syncDivisionLabel(normalised(processor, "lfo1Rate")));

    // After attach the old parameters are no longer heard.
    chip.attach(processor.apvts, "filterReso", "RESO");
    // lfo1Sync also drives lfo1Rate's text, yet after the attach its change must no longer mark a
    // refresh.
    setParameter(processor, "lfo1Sync", 0.0f);
    EXPECT_FALSE(chip.hasPendingRefresh());
    setParameter(processor, "filterReso", 0.5f);
    EXPECT_TRUE(chip.hasPendingRefresh());
    runUntil([&] { return ! chip.hasPendingRefresh(); });
    // filterReso has no unit text, so 0.5 shows with two decimals.
    EXPECT_EQ(chip.getTooltip(), "RESO: 0.50");
}

// All cases work in normalised values. Dragging 20 px up from 0.5 gives 0.6, so 0.005 per pixel;
// Shift makes 20 px down worth only 0.01, a tenth of that. A wheel delta of 0.5 moves 0.005, a
// factor of 0.01. Arrows move 0.01, Shift plus an arrow 0.001, and Ctrl changes nothing.
// filterModel steps in thirds, so it has four choices, and a 60 px drag moves one choice.
TEST(ValueChip, DragsWheelAndKeysMoveTheNormalisedValue)
{
    using Edit = std::function<void(ValueChip&)>;
    // The press is at y 20, so toY 0 is 20 px up and 40 is 20 px down. The modifiers go with press
    // and drag but not with the release.
    const auto drag = [](float toY, juce::ModifierKeys mods)
    {
        return [=](ValueChip& chip)
        {
            MouseDriver mouse(chip);
            mouse.down({40.0f, 20.0f}, mods);
            mouse.drag({40.0f, toY}, mods);
            mouse.up({40.0f, toY});
        };
    };
    // keyPressed must report the key as handled even when the value cannot move, as for Up on an
    // on/off chip.
    const auto key = [](int code, juce::ModifierKeys mods = {})
    { return [=](ValueChip& chip) { EXPECT_TRUE(chip.keyPressed(juce::KeyPress(code, mods, 0))); }; };
    const auto wheel = [](float deltaY) {
        return [=](ValueChip& chip) { MouseDriver(chip).wheel({5.0f, 5.0f}, deltaY); };
    };
    const juce::ModifierKeys ctrl(juce::ModifierKeys::ctrlModifier);

    const struct
    {
        const char* name;
        const char* id;
        float start;
        Edit edit;
        float expected;
    } cases[] = {
        {"drag up 20 px", "noiseRouting", 0.5f, drag(0.0f, {}), 0.6f},
        {"drag down with Shift", "noiseRouting", 0.5f, drag(40.0f, shiftKey), 0.49f},
        {"drag past the top", "noiseRouting", 0.5f, drag(-500.0f, {}), 1.0f},
        {"wheel", "noiseRouting", 0.5f, wheel(0.5f), 0.505f},
        {"wheel down at the bottom", "noiseRouting", 0.0f, wheel(-1.0f), 0.0f},
        {"Up", "noiseRouting", 0.5f, key(juce::KeyPress::upKey), 0.51f},
        {"Left", "noiseRouting", 0.5f, key(juce::KeyPress::leftKey), 0.49f},
        {"Shift+Right", "noiseRouting", 0.5f, key(juce::KeyPress::rightKey, shiftKey), 0.501f},
        {"Ctrl is ignored", "noiseRouting", 0.5f, key(juce::KeyPress::downKey, ctrl), 0.49f},
        {"a choice steps one choice", "filterModel", 0.0f, key(juce::KeyPress::upKey), 1.0f / 3.0f},
        {"a choice stops at its first", "filterModel", 0.0f, key(juce::KeyPress::downKey), 0.0f},
        {"a choice stops at its last", "filterModel", 1.0f, key(juce::KeyPress::rightKey), 1.0f},
        {"a choice's drag runs through the choices", "filterModel", 0.0f, drag(-40.0f, {}), 1.0f / 3.0f},
        {"a choice's wheel notch moves one choice", "filterModel", 0.0f, wheel(50.0f / 256.0f), 1.0f / 3.0f},
        {"an on/off chip ignores Up", "legato", 0.0f, key(juce::KeyPress::upKey), 0.0f},
        {"an on/off chip ignores Down", "legato", 1.0f, key(juce::KeyPress::downKey), 1.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        VastrelAudioProcessor processor;
        // The start is set before the counter exists, so that setup sends no gesture the counter
        // would see.
        setNormalised(processor, c.id, c.start);
        ValueChip chip(processor.apvts, c.id, "");
        // Created after the chip, so it counts only what the edit itself sends.
        GestureCounter counter(processor);
        c.edit(chip);
        EXPECT_NEAR(normalised(processor, c.id), c.expected, 1.0e-5f);
        // Every gesture begun must also be ended, including a drag that hits the top.
        EXPECT_TRUE(counter.balanced());
        // An input that leaves the value where it was (an arrow at the end of a choice list, or on
        // an on/off chip) sends the host nothing.
        if (c.start == c.expected)
        {
            // A move that ends where it began, such as an arrow at the end of a choice list or on
            // an on/off chip, begins no gesture.
            EXPECT_EQ(counter.countsFor(c.id).begins, 0);
        }
    }
}

using EditorChips = EditorFixture;

// The chips of the editor that move in whole steps (SEMI, FINE) move one step wherever a key, Shift+key
// or wheel notch would round back to the value it started from, and stop at their ends without a
// gesture; FINE's plain keys already move a cent each; GLIDE keeps the plain factors. A wheel with no
// vertical move moves nothing.
TEST_F(EditorChips, EveryKeyAndNotchMovesASteppedChipAtLeastOneStep)
{
    // With GLIDE's factors, a key moves 0.01 of the range: 1 cent of FINE's 100, but only 0.24 st
    // of SEMI's 24, which would round back to the start. A notch moves 0.01 times 50/256 of the
    // range, about 0.2 cents, so stepped chips need the one-step minimum. Five notches give about
    // 0.98 cents, still one step, while a delta of 3 gives 3 cents and keeps its factor.
    auto editor = openEditor();
    auto& canvas = *editor->getCanvas();
    // The GLIDE chip sits in the editor's header, not on the canvas, so it is found by parameter
    // ID among the header's children.
    ValueChip* glide = nullptr;
    for (auto* child : editor->getHeader().getChildren())
        if (auto* chip = dynamic_cast<ValueChip*>(child); chip != nullptr && chip->getParameterID() == "glideTime")
            glide = chip;
    // ASSERT stops the test here rather than dereferencing a null chip in the table.
    ASSERT_NE(glide, nullptr);
    auto& semi1 = canvas.getOscCard(1).getSemiChip();
    auto& semi2 = canvas.getOscCard(2).getSemiChip();
    auto& fine1 = canvas.getOscCard(1).getFineChip();
    auto& fine2 = canvas.getOscCard(2).getFineChip();

    using Input = std::function<void(ValueChip&)>;
    const auto key = [](int code, juce::ModifierKeys mods = {})
    { return Input([=](ValueChip& chip) { EXPECT_TRUE(chip.keyPressed(juce::KeyPress(code, mods, 0))); }); };
    // JUCE on Linux reports a notch of the wheel as this delta.
    constexpr float notch = 50.0f / 256.0f;
    const auto wheel = [](float deltaY) {
        return Input([=](ValueChip& chip) { MouseDriver(chip).wheel({5.0f, 5.0f}, deltaY); });
    };
    // A sideways swipe of a touchpad moves the wheel with no vertical delta.
    const auto sideways = Input([=](ValueChip& chip) { MouseDriver(chip).wheel({5.0f, 5.0f}, 0.0f, notch); });
    const auto up = key(juce::KeyPress::upKey), down = key(juce::KeyPress::downKey);
    const auto right = key(juce::KeyPress::rightKey), left = key(juce::KeyPress::leftKey);
    const auto shiftUp = key(juce::KeyPress::upKey, shiftKey), shiftDown = key(juce::KeyPress::downKey, shiftKey);

    const struct
    {
        const char* name;
        ValueChip& chip;
        const char* id;
        float start; // real value; normalised for GLIDE
        Input input;
        float expected; // as the start
    } cases[] = {
        {"SEMI Up", semi1, "osc1Semitone", 0.0f, up, 1.0f},
        {"SEMI Left", semi1, "osc1Semitone", 3.0f, left, 2.0f},
        {"SEMI Shift+Up", semi1, "osc1Semitone", 0.0f, shiftUp, 1.0f},
        {"SEMI Shift+Down", semi1, "osc1Semitone", -5.0f, shiftDown, -6.0f},
        {"SEMI wheel up", semi1, "osc1Semitone", 0.0f, wheel(notch), 1.0f},
        {"SEMI wheel down", semi1, "osc1Semitone", 0.0f, wheel(-notch), -1.0f},
        {"SEMI Up to the top", semi1, "osc1Semitone", 11.0f, up, 12.0f},
        {"SEMI Up at the top", semi1, "osc1Semitone", 12.0f, up, 12.0f},
        {"SEMI wheel up at the top", semi1, "osc1Semitone", 12.0f, wheel(notch), 12.0f},
        {"SEMI Down at the bottom", semi1, "osc1Semitone", -12.0f, down, -12.0f},
        {"SEMI Shift+Down at the bottom", semi1, "osc1Semitone", -12.0f, shiftDown, -12.0f},
        {"SEMI a sideways swipe", semi1, "osc1Semitone", 0.0f, sideways, 0.0f},
        {"SEMI 2 Right", semi2, "osc2Semitone", 7.0f, right, 8.0f},
        {"SEMI 2 wheel down", semi2, "osc2Semitone", -11.0f, wheel(-notch), -12.0f},
        {"FINE Up", fine1, "osc1Fine", 0.0f, up, 1.0f},
        {"FINE Down", fine1, "osc1Fine", -20.0f, down, -21.0f},
        {"FINE Shift+Up", fine1, "osc1Fine", 0.0f, shiftUp, 1.0f},
        {"FINE Shift+Down", fine1, "osc1Fine", 10.0f, shiftDown, 9.0f},
        {"FINE wheel up", fine1, "osc1Fine", 0.0f, wheel(notch), 1.0f},
        {"FINE wheel down", fine1, "osc1Fine", 0.0f, wheel(-notch), -1.0f},
        {"FINE five notches at once", fine1, "osc1Fine", 0.0f, wheel(5.0f * notch), 1.0f},
        {"FINE a wheel that reaches past a step keeps its factor", fine1, "osc1Fine", 0.0f, wheel(3.0f), 3.0f},
        {"FINE a wheel down that reaches past a step keeps its factor", fine1, "osc1Fine", 0.0f, wheel(-3.0f), -3.0f},
        {"FINE Up at the top", fine1, "osc1Fine", 50.0f, up, 50.0f},
        {"FINE wheel up at the top", fine1, "osc1Fine", 50.0f, wheel(notch), 50.0f},
        {"FINE Shift+Down at the bottom", fine1, "osc1Fine", -50.0f, shiftDown, -50.0f},
        {"FINE 2 wheel up", fine2, "osc2Fine", 49.0f, wheel(notch), 50.0f},
        {"GLIDE Up", *glide, "glideTime", 0.5f, up, 0.51f},
        {"GLIDE Shift+Down", *glide, "glideTime", 0.5f, shiftDown, 0.499f},
        {"GLIDE wheel up", *glide, "glideTime", 0.5f, wheel(notch), 0.5f + 0.01f * notch},
        {"GLIDE wheel down at the bottom", *glide, "glideTime", 0.0f, wheel(-notch), 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // GLIDE is continuous, so its starts and expectations are normalised; stepped chips use
        // real whole semitones or cents.
        const bool glideCase = juce::String(c.id) == "glideTime";
        if (glideCase)
            setNormalised(processor, c.id, c.start);
        else
            setParameter(processor, c.id, c.start);
        // Recreated for each case, so every case counts its own gestures after its start value is
        // set.
        GestureCounter gestures(processor);

        c.input(c.chip);

        if (glideCase)
            EXPECT_NEAR(normalised(processor, c.id), c.expected, 1.0e-5f);
        else
            EXPECT_EQ(rawValue(processor, c.id), c.expected);
        // Each input that moves the value begins one gesture; an input stopped at an end, or a
        // sideways swipe, begins none.
        EXPECT_EQ(gestures.countsFor(c.id).begins, c.start == c.expected ? 0 : 1);
        EXPECT_TRUE(gestures.balanced());
    }
}

// A click toggles an on/off chip without entering a drag, and Space toggles it back. Return does
// not toggle but opens the inline editor, leaving the text "OFF".
TEST(ValueChip, OnOffChipsToggleOnClickAndSpaceAndTypeOnReturn)
{
    VastrelAudioProcessor processor;
    ValueChip chip(processor.apvts, "legato", "LEGATO");
    EXPECT_EQ(chip.displayText(), "OFF");

    MouseDriver(chip).click({40.0f, 20.0f});
    EXPECT_EQ(chip.displayText(), "ON");
    EXPECT_FALSE(chip.isDragging());
    EXPECT_TRUE(chip.keyPressed(juce::KeyPress(juce::KeyPress::spaceKey)));
    EXPECT_EQ(chip.displayText(), "OFF");

    EXPECT_TRUE(chip.keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
    EXPECT_EQ(chip.displayText(), "OFF");
    EXPECT_NE(chip.getInlineEditor(), nullptr);

    // Space on any other chip opens the editor too.
    ValueChip other(processor.apvts, "filterReso", "");
    EXPECT_TRUE(other.keyPressed(juce::KeyPress(juce::KeyPress::spaceKey)));
    EXPECT_NE(other.getInlineEditor(), nullptr);
}

// Each parameter starts at the end away from its default: 0 when the default is above 0.5, else 1.
// This makes the reset a real change, which must come as exactly one begin and one end.
TEST(ValueChip, AltClickResetsToTheDefaultInOneGesture)
{
    VastrelAudioProcessor processor;
    for (const auto* id : {"filterCutoff", "legato", "filterModel"})
    {
        SCOPED_TRACE(id);
        const auto* parameter = processor.apvts.getParameter(id);
        setNormalised(processor, id, parameter->getDefaultValue() > 0.5f ? 0.0f : 1.0f);
        ValueChip chip(processor.apvts, id, "");
        GestureCounter counter(processor);
        MouseDriver(chip).click({10.0f, 10.0f}, altKey);
        EXPECT_EQ(parameter->getValue(), parameter->getDefaultValue());
        EXPECT_EQ(counter.countsFor(id).begins, 1);
        EXPECT_EQ(counter.countsFor(id).ends, 1);
        // The Alt-click is consumed as a reset, so no drag is left open afterwards.
        EXPECT_FALSE(chip.isDragging());
    }
}

// A chip bound to an ID the state lacks ignores every input. Keys report unhandled, no editor
// opens, no drop is recorded and no parameter changes.
TEST(ValueChip, WithoutAParameterEveryInputIsIgnored)
{
    VastrelAudioProcessor processor;
    // Created before the chip so that even a change made while building the chip would be counted.
    GestureCounter counter(processor);
    ValueChip chip(processor.apvts, "noSuchParameter", "X");
    MouseDriver(chip).click({10.0f, 10.0f});
    MouseDriver(chip).doubleClick({10.0f, 10.0f});
    MouseDriver(chip).wheel({10.0f, 10.0f}, 1.0f);
    for (const int code : {(int)juce::KeyPress::returnKey, (int)juce::KeyPress::upKey, (int)juce::KeyPress::spaceKey})
        EXPECT_FALSE(chip.keyPressed(juce::KeyPress(code)));
    chip.itemDropped(dragOf("lfo1"));
    EXPECT_EQ(chip.getInlineEditor(), nullptr);
    EXPECT_EQ(chip.getLastDroppedSource(), "");
    EXPECT_EQ(counter.totalChanges(), 0);
}

// Typed text is clamped to the parameter's range: 99999 Hz becomes 20000 and -200 dB becomes -90.
// Text that is not a finite number, or carries a unit of another kind, is refused, and the
// parameter keeps its earlier value. For cutoff that is 1000; for the others it is what a new
// processor starts with.
TEST(ValueChip, TypedValuesGoThroughTheParserAndStayInRange)
{
    const struct
    {
        const char* id;
        const char* typed;
        float expected; // real value afterwards
    } cases[] = {
        {"filterCutoff", "1.5 kHz", 1500.0f},
        {"filterCutoff", " 440hz ", 440.0f},
        {"filterCutoff", "99999", 20000.0f},
        {"filterCutoff", "1e999", 1000.0f}, // not finite: refused
        {"filterCutoff", "nan", 1000.0f},
        {"filterCutoff", "inf", 1000.0f},
        {"filterCutoff", "", 1000.0f},
        {"filterCutoff", "abc", 1000.0f},
        {"noiseLevel", "-6 dB", -6.0f},
        {"noiseLevel", "-200", -90.0f},
        {"noiseRouting", "35%", 0.35f},
        {"glideTime", "250 ms", 0.25f},
        // a unit of another kind than the chip shows is refused; RESO shows none
        {"noiseLevel", "250 ms", -90.0f},
        {"glideTime", "-3 dB", 0.0f},
        {"filterReso", "0.5", 0.5f},
        {"filterReso", "0.5 dB", 0.0f},
        {"filterReso", "50%", 0.0f},
        {"filterReso", "0.5 s", 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.id) + " '" + c.typed + "'");
        VastrelAudioProcessor processor;
        // Gives refused cutoff rows a known value to stay at.
        setParameter(processor, "filterCutoff", 1000.0f);
        ValueChip chip(processor.apvts, c.id, "");
        GestureCounter counter(processor);

        chip.beginInlineEdit();
        auto* editor = chip.getInlineEditor();
        ASSERT_NE(editor, nullptr);
        editor->setText(c.typed);
        // Calls the editor's Return handler directly, so the commit happens synchronously.
        editor->onReturnKey();

        // The editor closes whether the text was accepted or refused.
        EXPECT_EQ(chip.getInlineEditor(), nullptr);
        // Relative plus absolute tolerance, so both 20000 (about 2 Hz allowed) and 0 compare
        // sensibly.
        EXPECT_NEAR(rawValue(processor, c.id), c.expected, std::abs(c.expected) * 1.0e-4f + 1.0e-4f);
        EXPECT_TRUE(counter.balanced());
        // One gesture for an accepted value, none for a refused one.
        EXPECT_LE(counter.countsFor(c.id).begins, 1);
    }
}

// What is typed reaches the reader whole: a field that dropped the characters it did not expect
// would read "0x10" as 10, "1/2" as 12 and "1,5" as 15. Every spelling of a unit arrives whole too.
TEST(ValueChip, TheFieldTakesEveryCharacterTypedAndTheReaderJudgesTheWhole)
{
    // A row with no value is refused: the gain stays at -6 dB and no gesture is sent. Only level
    // units are of the chip's kind, so the other spellings of units are refused here.
    const std::pair<const char*, std::optional<float>> cases[] = {
        {"-3 decibels", -3.0f},
        {"\xe2\x88\x92"
         "3 dB",
         -3.0f},
        {"1,5", std::nullopt},
        {"0x10", std::nullopt},
        {"1/2", std::nullopt},
        {"250 Milliseconds", std::nullopt},
        {"2 kilohertz", std::nullopt},
        {"50 percent", std::nullopt},
        {"-5 semitones", std::nullopt},
        {"-30 cents", std::nullopt},
        {"45 degrees", std::nullopt},
        {"10 \xc2\xb0", std::nullopt},
        {"10 \xc2\xa2", std::nullopt},
    };
    VastrelAudioProcessor processor;
    // One chip serves every row; its editor is reopened each round.
    ValueChip chip(processor.apvts, "outputGain", "");
    for (const auto& [typed, expected] : cases)
    {
        SCOPED_TRACE(typed);
        // Reset before the counter each round so that one row's result cannot leak into the next.
        setParameter(processor, "outputGain", -6.0f);
        GestureCounter counter(processor);
        chip.beginInlineEdit();
        auto* editor = chip.getInlineEditor();
        ASSERT_NE(editor, nullptr);
        // Selecting everything and inserting at the caret types as a user would, replacing the
        // opened text.
        editor->selectAll();
        editor->insertTextAtCaret(utf8(typed));
        // Proves that the field dropped no character before the reader saw the text.
        EXPECT_EQ(editor->getText(), utf8(typed));
        editor->onReturnKey();

        EXPECT_NEAR(rawValue(processor, "outputGain"), expected.value_or(-6.0f), 1.0e-4f);
        EXPECT_EQ(counter.countsFor("outputGain").begins, expected.has_value() ? 1 : 0);
    }
}

TEST(ValueChip, TheEditorOpensOverTheChipAndClosesByReturnEscapeOrFocusLoss)
{
    VastrelAudioProcessor processor;
    setParameter(processor, "filterReso", 0.25f);
    ValueChip chip(processor.apvts, "filterReso", "RESO");
    chip.setSize(100, 40);
    // A double-click opens the editor with the current text, "0.25", fully selected.
    MouseDriver(chip).doubleClick({10.0f, 10.0f});

    auto* editor = chip.getInlineEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->getText(), "0.25");
    EXPECT_EQ(editor->getHighlightedRegion(), juce::Range<int>(0, 4));
    // The editor is inset 7 px at the sides and 4 px at top and bottom: 100 - 14 = 86 wide and 40
    // - 8 = 32 high.
    EXPECT_EQ(editor->getBounds(), juce::Rectangle<int>(7, 4, 86, 32));
    EXPECT_EQ(editor->getTitle(), "RESO value");
    EXPECT_EQ(editor->getHelpText(), "Type a numeric value. Units such as ms, s, dB, Hz, kHz, and % are accepted.");
    // Narrower, the chip keeps the editor's height and centre; "1.00" then needs more than 46 px.
    chip.setSize(60, 30);
    EXPECT_EQ(editor->getY(), 4);
    // 30 - 8 leaves 22 px of height; the centre stays at half of 60, and 60 - 14 = 46 is the inset
    // width that the editor outgrows.
    EXPECT_EQ(editor->getHeight(), 22);
    EXPECT_EQ(editor->getBounds().getCentreX(), 30);
    EXPECT_GT(editor->getWidth(), 46);

    // Return arrives through the editor's own message.
    editor->setText("0.5");
    // The key goes to the editor itself, whose commit arrives through a message, so runUntil waits
    // for the editor to close.
    editor->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    runUntil([&] { return chip.getInlineEditor() == nullptr; });
    EXPECT_EQ(chip.getInlineEditor(), nullptr);
    EXPECT_FLOAT_EQ(rawValue(processor, "filterReso"), 0.5f);

    chip.beginInlineEdit();
    chip.getInlineEditor()->setText("0.75");
    // Escape closes the editor and discards the typed 0.75.
    chip.getInlineEditor()->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
    runUntil([&] { return chip.getInlineEditor() == nullptr; });
    EXPECT_EQ(chip.getInlineEditor(), nullptr);
    EXPECT_FLOAT_EQ(rawValue(processor, "filterReso"), 0.5f);

    chip.beginInlineEdit();
    chip.getInlineEditor()->setText("0.1");
    // Losing focus commits at once, with no message loop needed.
    chip.getInlineEditor()->onFocusLost();
    EXPECT_EQ(chip.getInlineEditor(), nullptr);
    EXPECT_FLOAT_EQ(rawValue(processor, "filterReso"), 0.1f);

    // Opening again replaces an open editor without writing anything.
    chip.beginInlineEdit();
    chip.getInlineEditor()->setText("0.9");
    chip.beginInlineEdit();
    // Reopening discards the typed 0.9 and shows the current value again, with the same single
    // editor child.
    EXPECT_EQ(chip.getInlineEditor()->getText(), "0.10");
    EXPECT_EQ(chip.getNumChildComponents(), 1);
}

// Every source key offered as a string interests the chip, even one that is refused later: only
// the drop decides. An accepted drop fills the first free slot with destination 20, noiseLevel's
// code. A full matrix, a parameter with code 0, or an unknown or wrongly cased key leave the slots
// unchanged and the underline empty.
TEST(ValueChip, DroppedSourcesAreRoutedToTheChipsParameter)
{
    // Gives lfo1 and velocity the two source colours that the underline pixel is checked against.
    applyPalette({{"source", "lfo1", 0xff00ff00u}, {"source", "velocity", 0xffff0000u}});
    // One filled slot and three free ones; full has all four filled.
    const Slots defaults{{{1, 3, 0.5f}, {}, {}, {}}};
    const Slots full{{{1, 3, 0.5f}, {2, 1, 0.2f}, {3, 2, 0.2f}, {4, 8, 0.2f}}};

    const struct
    {
        const char* name;
        Slots before;
        const char* id;
        juce::var description;
        juce::String underline;
        Slots after;
    } cases[] = {
        {"lfo1 on noise level fills the first free slot",
         defaults,
         "noiseLevel",
         "lfo1",
         "lfo1",
         {{{1, 3, 0.5f}, {5, 20, 0.35f}, {}, {}}}},
        {"one free slot left",
         {{{1, 3, 0.5f}, {2, 1, 0.2f}, {3, 2, 0.2f}, {}}},
         "noiseLevel",
         "lfo1",
         "lfo1",
         {{{1, 3, 0.5f}, {2, 1, 0.2f}, {3, 2, 0.2f}, {5, 20, 0.35f}}}},
        {"a full matrix refuses", full, "noiseLevel", "lfo1", "", full},
        {"a parameter no slot can modulate", defaults, "glideTime", "lfo1", "", defaults},
        {"an unknown source key", defaults, "noiseLevel", "banana", "", defaults},
        {"a key in another case", defaults, "noiseLevel", "LFO1", "", defaults},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        VastrelAudioProcessor processor;
        setSlots(processor, c.before);
        ValueChip chip(processor.apvts, c.id, "");
        EXPECT_TRUE(chip.isInterestedInDragSource(dragOf(c.description)));
        chip.itemDragEnter(dragOf(c.description));
        // Entering sets the hover state and dropping clears it, whether or not a slot took the
        // source.
        EXPECT_TRUE(chip.isDragHovering());
        chip.itemDropped(dragOf(c.description));
        EXPECT_FALSE(chip.isDragHovering());
        // The underline records the last source a slot took, or nothing after a refusal.
        EXPECT_EQ(chip.getLastDroppedSource(), c.underline);
        EXPECT_EQ(readSlots(processor), c.after);
    }

    // The underline stays until the next drop, which clears it when no slot takes the source.
    VastrelAudioProcessor processor;
    ValueChip chip(processor.apvts, "noiseLevel", "");
    chip.itemDropped(dragOf("lfo1"));
    // The underline is drawn on the bottom row of the 44 px chip, at y 43.
    EXPECT_TRUE(isGreenish(snapshotComponent(chip).getPixelAt(40, 43)));
    chip.itemDropped(dragOf("velocity"));
    EXPECT_TRUE(isReddish(snapshotComponent(chip).getPixelAt(40, 43)));
    setSlots(processor, full);
    // With the matrix full, this drop is refused and clears the underline left by velocity.
    chip.itemDropped(dragOf("lfo1"));
    EXPECT_EQ(chip.getLastDroppedSource(), "");
    EXPECT_FALSE(isGreenish(snapshotComponent(chip).getPixelAt(40, 43)));

    // No description, an empty string or a number is refused before any drop.
    for (const auto& refused : {juce::var(), juce::var(""), juce::var(5)})
        EXPECT_FALSE(chip.isInterestedInDragSource(dragOf(refused)));
}

TEST(ValueChip, TextGoesBesideTheLabelAboveItOrAlone)
{
    VastrelAudioProcessor processor;
    setParameter(processor, "osc1Semitone", 3.0f);
    // Measured rather than fixed, so the expected areas follow the caption font.
    const int labelWidth = styledTextWidth(roleCaption, "SEMI");

    // The oscillator card's chip: 87 px hold the label and the value on one row.
    ValueChip semi(processor.apvts, "osc1Semitone", "SEMI");
    auto layout = semi.layoutText();
    EXPECT_TRUE(layout.labelShown);
    EXPECT_EQ(layout.labelRole, roleCaption);
    // The text area is 71 px wide (87 less 8 at each side) with 14 px kept for the arrows. The
    // label starts at x 8 and is labelWidth + 8 wide; the value takes what is left after it.
    EXPECT_EQ(layout.labelArea, juce::Rectangle<int>(8, 0, labelWidth + 8, 44));
    EXPECT_EQ(layout.valueArea, juce::Rectangle<int>(16 + labelWidth, 0, 71 - 14 - (labelWidth + 8), 44));
    EXPECT_TRUE(layout.arrowsShown);
    // The arrows sit at x 74 and mid-height 22, in both one-row and two-row layouts.
    EXPECT_EQ(layout.arrowCentre, juce::Point<int>(8 + 61 + 5, 22));

    // A longer value leaves no room beside the label: it moves above the value in the smaller role.
    setParameter(processor, "osc1Fine", -12.0f);
    // Reusing the SEMI label on the fine value gives a longer value text, which no longer fits
    // beside the label.
    ValueChip narrow(processor.apvts, "osc1Fine", "SEMI");
    layout = narrow.layoutText();
    EXPECT_TRUE(layout.labelShown);
    EXPECT_EQ(layout.labelRole, roleSmallCaption);
    EXPECT_EQ(layout.labelArea, juce::Rectangle<int>(8, 0, 71, 22));
    // Two rows of 22 in the 44 px height; the value row is 71 - 14 = 57 wide and centred.
    EXPECT_EQ(layout.valueArea, juce::Rectangle<int>(8, 22, 71 - 14, 22));
    EXPECT_EQ(layout.valueJustification, juce::Justification::centred);
    EXPECT_EQ(layout.arrowCentre, juce::Point<int>(74, 22));

    // Too low for two rows: the value alone, its font made smaller until it fits.
    narrow.setSize(60, 30);
    narrow.setFormatter([](double) { return juce::String("a long value text"); });
    layout = narrow.layoutText();
    EXPECT_FALSE(layout.labelShown);
    // At 60 wide the text area is 44, less 14 for the arrows; the whole 30 px height goes to the
    // value.
    EXPECT_EQ(layout.valueArea, juce::Rectangle<int>(8, 0, 44 - 14, 30));
    EXPECT_LT(layout.valueFontHeight, fontForRole(roleValue).getHeight());
    // The font shrinks below the value role's size but not under 8 px.
    EXPECT_GE(layout.valueFontHeight, 8.0f);

    // No arrows for choices, on/off chips, hidden arrows, or text areas of 14 px or less.
    ValueChip choice(processor.apvts, "filterModel", "");
    ValueChip onOff(processor.apvts, "legato", "");
    ValueChip hidden(processor.apvts, "filterReso", "");
    hidden.hideStepArrows();
    ValueChip small(processor.apvts, "filterReso", "");
    // 30 - 16 leaves a 14 px text area, too small for arrows.
    small.setSize(30, 44);
    for (auto* chip : {&choice, &onOff, &hidden, &small})
        EXPECT_FALSE(chip->layoutText().arrowsShown);
    // With arrows hidden, no space is kept for them and the value gets the full 71 px.
    EXPECT_EQ(hidden.layoutText().valueArea.getWidth(), 71);
}

TEST(ValueChip, AChipClosedByTheRouteItMadeIsLeftAlone)
{
    // A listener that reacts to a new route by closing the panel that holds the chip. A chip that
    // touched itself after the route shows, under AddressSanitizer, as a use after free.
    struct ClosesOnRoute : juce::AudioProcessorValueTreeState::Listener
    {
        // Points at the owner, so the listener can destroy the chip in the middle of its own drop.
        std::unique_ptr<ValueChip>* chip = nullptr;
        void parameterChanged(const juce::String&, float) override { chip->reset(); }
    };

    VastrelAudioProcessor processor;
    auto chip = std::make_unique<ValueChip>(processor.apvts, "noiseLevel", "NOISE");
    ClosesOnRoute closer;
    closer.chip = &chip;
    // mod2Source changes when the drop fills the second slot, the first free one, so the listener
    // fires from inside itemDropped.
    processor.apvts.addParameterListener("mod2Source", &closer);

    chip->itemDropped(dragOf("lfo1"));
    // Removed before closer leaves scope, so the state holds no dangling listener.
    processor.apvts.removeParameterListener("mod2Source", &closer);

    EXPECT_EQ(chip, nullptr);
    // The chip is gone, yet the route it made stays in the second slot.
    EXPECT_EQ(readSlot(processor, 2), (Slot{5, 20, 0.35f}));
}
