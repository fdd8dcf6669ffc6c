/*
 * Builds the OSC LINK card and keeps its DETUNE knob bound to whichever detune parameter the unit
 * choice selects. The constructor attaches phase, drift and stereo once, registers the unit
 * listener and makes the first binding without conversion. Later unit changes reach the listener
 * on any thread. It records whether a gesture was open and requests a coalesced rebind. That
 * rebind runs syncDetuneBinding on the message thread and, for a user switch, converts the old
 * value into the new unit before reattaching.
 */
#include "ui/widgets/DetuneBar.h"

#include "ui/ValueText.h"
#include "ui/widgets/ModulationWiring.h"
#include "ui/widgets/ParameterAccess.h"

#include <cmath>

namespace vastrel::ui::widgets
{
namespace
{
constexpr float referenceHertz = 440.0f;

juce::String centsText(double cents)
{
    // Cents are rounded to the nearest integer before formatting, so 12.6 is shown as 13 with "
    // ct" appended.
    return formatSignedInt(juce::roundToInt(cents), true, false) + " ct";
}

juce::String hertzText(double hertz)
{
    return formatSignedHz(hertz, true, false);
}

void setUpKnob(KnobWidget& knob, const juce::String& caption, const juce::String& tooltip, ValueFormatter text)
{
    knob.setLabel(caption);
    knob.setTooltipText(tooltip);
    // An empty formatter leaves the knob's own text. DETUNE passes none because syncDetuneBinding
    // sets its formatter for each unit.
    if (text)
        knob.setValueFormatter(std::move(text));
}
} // namespace

float detuneCentsToHertz(float cents)
{
    // Example: 1200 cents doubles the pitch, giving (2 - 1) x 440 = 440 Hz; 0 cents gives 0 Hz.
    return (std::exp2(cents / 1200.0f) - 1.0f) * referenceHertz;
}

float detuneHertzToCents(float hertz)
{
    // The inverse of detuneCentsToHertz: 440 Hz gives 1200 x log2(880 / 440) = 1200 cents.
    return 1200.0f * std::log2((hertz + referenceHertz) / referenceHertz);
}

const DetuneBar::Layout& DetuneBar::layout()
{
    // Built on the first call and shared by every card; resized reads each child's rectangle from
    // it.
    static const Layout table{
        {20, 8, 164, 22},   // title
        {0, 0, 96, 96},     // unit field
        {108, 0, 96, 96},   // phase mode field
        {0, 108, 96, 96},   // DETUNE
        {108, 108, 96, 96}, // PHASE
        {0, 216, 96, 96},   // Z-DRIFT
        {108, 216, 96, 96}, // STEREO
    };
    return table;
}

DetuneBar::DetuneBar(juce::AudioProcessorValueTreeState& parameterState)
    : state(parameterState)
    , unitParameter(findParameter(parameterState, unitID))
    , unitDropdown(parameterState, unitID, "Detune unit")
    , phaseModeDropdown(parameterState, "phaseMode", "Phase mode")
{
    addAndMakeVisible(title);

    setUpKnob(detuneKnob, "DETUNE", "Oscillator 2 pitch offset relative to oscillator 1.", {});
    // The lambda captures the state by reference, so the menu it extends must not outlive that
    // state.
    detuneKnob.setMenuExtender([&parameterState](juce::PopupMenu& menu)
                               { hidden::addChoiceSubmenu(menu, parameterState, unitID, "Detune mode"); });
    addAndMakeVisible(detuneKnob);

    setUpKnob(phaseKnob, "PHASE", "Oscillator 2 phase offset relative to oscillator 1.",
              [](double degrees) { return formatDegrees(degrees, true, false); });
    phaseKnob.setMenuExtender([&parameterState](juce::PopupMenu& menu)
                              { hidden::addChoiceSubmenu(menu, parameterState, "phaseMode", "Phase mode"); });
    // Phase, drift and stereo are attached once here; DETUNE is attached only by
    // syncDetuneBinding, because its parameter changes with the unit.
    phaseAttachment = matrix::makeSliderAttachment(state, "osc2PhaseOffset", phaseKnob);
    addAndMakeVisible(phaseKnob);

    const auto percent = [](double x) { return formatPercent(x, 0); };
    setUpKnob(driftKnob, "Z-DRIFT", "Shared experimental oscillator drift for unstable beating.", percent);
    driftAttachment = matrix::makeSliderAttachment(state, "oscDrift", driftKnob);
    addAndMakeVisible(driftKnob);

    setUpKnob(stereoKnob, "STEREO", "Detune width from mono-safe to full opposing stereo.", percent);
    stereoAttachment = matrix::makeSliderAttachment(state, "stereoWidth", stereoKnob);
    addAndMakeVisible(stereoKnob);

    unitDropdown.setJustificationType(juce::Justification::centred);
    unitField.setContent(&unitDropdown);
    addAndMakeVisible(unitField);

    phaseModeDropdown.setJustificationType(juce::Justification::centred);
    phaseModeField.setContent(&phaseModeDropdown);
    addAndMakeVisible(phaseModeField);

    // Without the unit parameter no listener is registered, so the binding made below is never
    // changed by a unit switch.
    if (unitParameter != nullptr)
        unitParameter->addListener(&unitListener);
    // False because nothing was bound before, so there is no value to carry over.
    syncDetuneBinding(false);
    setSize(cardWidth, cardHeight);
}

DetuneBar::~DetuneBar()
{
    if (unitParameter != nullptr)
        unitParameter->removeListener(&unitListener);
}

void DetuneBar::UnitListener::parameterValueChanged(int, float)
{
    // The latest change of the unit decides whether the pending rebinding carries the detune over.
    bar.convertOnRebind.store(gestureOpen.load());
    bar.rebind.request();
}

void DetuneBar::UnitListener::parameterGestureChanged(int, bool gestureIsStarting)
{
    gestureOpen.store(gestureIsStarting);
}

void DetuneBar::syncDetuneBinding(bool convert)
{
    // Any unit index above 0 selects the hertz parameter; index 0 selects the cents one.
    const juce::String target = matrix::choiceIndex(state, unitID) > 0 ? hertzID : centsID;
    // Returns early only when this parameter is already attached, so a repeated request does not
    // reset the knob.
    if (target == boundDetuneID && detuneAttachment != nullptr)
        return;

    // Converts only when a different parameter was bound before. The constructor's first call and
    // unchanged targets therefore leave both values alone.
    if (convert && boundDetuneID.isNotEmpty() && boundDetuneID != target)
        carryDetuneOver(boundDetuneID, target);

    boundDetuneID = target;
    detuneKnob.setValueFormatter(target == hertzID ? ValueFormatter(hertzText) : ValueFormatter(centsText));
    // The old binding goes first, so that binding the knob anew writes neither parameter.
    detuneAttachment.reset();
    detuneAttachment = matrix::makeSliderAttachment(state, target, detuneKnob);
}

void DetuneBar::carryDetuneOver(const juce::String& fromID, const juce::String& toID)
{
    // A missing source parameter reads as 0, which converts to 0 in either unit.
    const float from = realValueOr(findParameter(state, fromID), 0.0f);
    const float converted = toID == hertzID ? detuneCentsToHertz(from) : detuneHertzToCents(from);
    // The target's range clamps what lies beyond it (+100 ct would be 26.2 Hz).
    matrix::setParameterRealValue(state, toID, converted);
}

void DetuneBar::resized()
{
    // The frame lays out its own parts first; each child is then placed from the shared table.
    SectionFrame::resized();

    const auto& table = layout();
    title.setBounds(table.title);
    unitField.setBounds(table.unitField);
    phaseModeField.setBounds(table.phaseModeField);
    detuneKnob.setBounds(table.detuneKnob);
    phaseKnob.setBounds(table.phaseKnob);
    driftKnob.setBounds(table.driftKnob);
    stereoKnob.setBounds(table.stereoKnob);
}
} // namespace vastrel::ui::widgets
