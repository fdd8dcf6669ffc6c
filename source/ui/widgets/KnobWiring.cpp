/*
 * Connects a knob widget to the processor's modulation routing and MIDI learn, and keeps the
 * indicators of wired knobs current. wireKnob registers the knob in the live-component registry,
 * then installs callbacks that capture the processor by reference and the destination by value.
 * The depth callbacks of one knob share a single RingDrag, so a drag's begin, every set and its
 * end act on the parameter the gesture began on. refreshKnobModulationIndicators reads every slot
 * once and sums the live slot outputs per destination. It then updates each of the processor's
 * registered knobs from those sums.
 */
#include "ui/widgets/KnobWiring.h"

#include "processor/VastrelAudioProcessor.h"
#include "ui/widgets/KnobWidget.h"
#include "ui/widgets/LiveComponentRegistry.h"
#include "ui/widgets/ModulationWiring.h"

#include <array>
#include <cmath>
#include <memory>

namespace vastrel::ui::matrix
{
namespace
{
// Destination codes that the indicator sums cover.
constexpr int maxIndicatorDestination = 31;
// A summed output larger than this in magnitude marks a knob as modulated even when no routed slot
// was found for it in this pass.
constexpr float liveModulationThreshold = 0.001f;

// Looks the destination's slot up anew on every call, so it follows reassignments; callers treat a
// null result as having no slot.
juce::RangedAudioParameter* currentAmountParameter(VastrelAudioProcessor& processor, int destination)
{
    return amountParameterForSlot(processor, processor.findModulationSlot(destination));
}

// The parameter a ring drag began its gesture on: it keeps the drag, and ends the gesture, even
// when the destination's slot changes under the drag.
struct RingDrag
{
    bool active = false;
    juce::RangedAudioParameter* parameter = nullptr;
};

// Non-finite depths are dropped. Otherwise the depth is clamped to -1..1, snapped to a legal value
// and converted to 0..1 before the host is notified: 1.4 becomes 1.0 first.
void setDepthOf(juce::RangedAudioParameter& parameter, float depth)
{
    if (! std::isfinite(depth))
        return;
    const auto& range = parameter.getNormalisableRange();
    parameter.setValueNotifyingHost(parameter.convertTo0to1(range.snapToLegalValue(juce::jlimit(-1.0f, 1.0f, depth))));
}

void installDepthCallbacks(widgets::KnobWidget& knob, VastrelAudioProcessor& processor, int destination)
{
    // Shared because all four callbacks copy it and must see the same drag state; it lives as long
    // as any of them.
    auto drag = std::make_shared<RingDrag>();
    // During a drag, the parameter captured at its start; otherwise the destination's current
    // amount parameter.
    const auto parameterNow = [&processor, destination, drag]
    { return drag->active ? drag->parameter : currentAmountParameter(processor, destination); };

    knob.setModulationDepthCallbacks(
        [parameterNow]
        {
            const auto* parameter = parameterNow();
            // A destination with no slot shows a depth of 0.
            return parameter != nullptr ? realValueOf(*parameter) : 0.0f;
        },
        [&processor, destination, drag]
        {
            drag->active = true;
            // Captured once, so later sets keep going to this parameter even if the destination's
            // slot changes mid-drag.
            drag->parameter = currentAmountParameter(processor, destination);
            // With no slot, no gesture is begun; the drag stays active with a null parameter, so
            // the setter writes nothing until it ends.
            if (drag->parameter != nullptr)
                drag->parameter->beginChangeGesture();
        },
        [parameterNow](float depth)
        {
            if (auto* parameter = parameterNow())
                setDepthOf(*parameter, depth); // the ring drag brackets it
        },
        [drag]
        {
            // Ends the gesture only if one was begun; resetting the state sends parameterNow back
            // to the live lookup.
            if (drag->parameter != nullptr)
                drag->parameter->endChangeGesture();
            *drag = {};
        });
}

void refreshLearnIndicators(VastrelAudioProcessor& processor)
{
    for (const auto& entry : liveComponentsOf(processor))
        if (entry.knob != nullptr)
            entry.knob->setLearnArmed(processor.isLearnArmedFor(entry.parameterID));
}

void installMidiLearnCallbacks(widgets::KnobWidget& knob, VastrelAudioProcessor& processor,
                               const juce::String& parameterID)
{
    knob.setMidiLearnCallback(
        [&knob, &processor, parameterID](bool cancelRequested)
        {
            // "Cancel" never arms: the learn may have completed, or moved to another knob, while
            // the menu was open.
            if (! cancelRequested)
                processor.armMidiLearn(parameterID);
            else if (processor.isLearnArmedFor(parameterID))
                processor.cancelMidiLearn();

            refreshLearnIndicators(processor); // a knob armed before stops pulsing now
            // Set directly as well, because a knob wired with a destination of 0 or less is pruned
            // from the registry and so missed by the refresh above.
            knob.setLearnArmed(processor.isLearnArmedFor(parameterID));
        },
        [&processor, parameterID] { return processor.isLearnArmedFor(parameterID); });
    // Shows the current armed state straight away rather than waiting for the timer.
    knob.setLearnArmed(processor.isLearnArmedFor(parameterID));
}
} // namespace

void wireKnob(widgets::KnobWidget& knob, VastrelAudioProcessor& processor, const juce::String& parameterID,
              int destination)
{
    registerLiveComponent(knob, processor, parameterID, destination);
    knob.setAcceptsSourceDrops();
    // A slot number above 0 means some slot routes to this destination; the timer refresh keeps
    // this current afterwards.
    knob.setHasModulation(processor.findModulationSlot(destination) > 0);

    auto& state = processor.apvts;
    // Drops return assignModulation's result; the menu callback below ignores it.
    knob.setSourceDropHandler([&state, destination](int source)
                              { return assignModulation(state, source, destination); });
    knob.setModulationSources(modSourceDisplayNames,
                              [&state, destination](int source) { assignModulation(state, source, destination); });
    knob.setModulationInfoCallbacks([&processor, destination] { return modulationSummaryText(processor, destination); },
                                    [&processor, destination]
                                    { removeModulationForDestination(processor, destination); });
    installDepthCallbacks(knob, processor, destination);
    installMidiLearnCallbacks(knob, processor, parameterID);
    knob.setRevealInMatrixCallback([&processor, destination] { callRevealInMatrixHandler(processor, destination); });
}

void refreshKnobModulationIndicators(VastrelAudioProcessor& processor)
{
    // One pass over the slots serves every knob: asking the processor for each knob's slot would
    // look the slot parameters up again for every knob, twenty times a second.
    std::array<float, maxIndicatorDestination + 1> sums{};
    // Indexed by destination code 0..31; index 0 stays unused.
    std::array<bool, maxIndicatorDestination + 1> routed{};
    const auto& state = processor.apvts;
    for (int slot = 1; slot <= modulationSlotCount; ++slot)
    {
        // Slot IDs are 1-based: slot 3 reads "mod3Dest" and "mod3Source", while modSlotOutputs is
        // 0-based, hence slot - 1.
        const int destination = choiceIndex(state, "mod" + juce::String(slot) + "Dest");
        const int source = choiceIndex(state, "mod" + juce::String(slot) + "Source");
        // Source 0 counts as unrouted, and destinations outside 1..31 are skipped. Two slots on
        // one destination add up: outputs 0.3 and 0.5 give 0.8.
        if (destination >= 1 && destination <= maxIndicatorDestination && source > 0)
        {
            sums[static_cast<size_t>(destination)] +=
                processor.voice.modSlotOutputs[static_cast<size_t>(slot - 1)].load(std::memory_order_relaxed);
            routed[static_cast<size_t>(destination)] = true;
        }
    }

    for (const auto& entry : liveComponentsOf(processor))
    {
        // A knob deleted since the copy was taken reads as null here and is skipped.
        auto* knob = entry.knob.getComponent();
        if (knob == nullptr)
            continue;

        const int destination = entry.destination;
        const bool covered = destination >= 1 && destination <= maxIndicatorDestination;
        // Destinations outside the covered codes read 0, which puts the dot at the centre.
        const float value = covered ? sums[static_cast<size_t>(destination)] : 0.0f;
        const bool hasSlot = covered && routed[static_cast<size_t>(destination)];
        knob->setHasModulation(std::abs(value) > liveModulationThreshold || hasSlot);
        // Maps a sum in -1..1 onto 0..1: -0.4 gives 0.3. Larger sums clamp: 1.3 gives 1.15, which
        // becomes 1.0.
        knob->setLiveModulationPosition(juce::jlimit(0.0, 1.0, value * 0.5 + 0.5));
        knob->setLearnArmed(processor.isLearnArmedFor(entry.parameterID));
        knob->refreshTimedState();
    }
}
} // namespace vastrel::ui::matrix
