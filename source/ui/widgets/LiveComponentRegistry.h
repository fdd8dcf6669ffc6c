#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace vastrel
{
class VastrelAudioProcessor;
}

namespace vastrel::ui::widgets
{
class KnobWidget;
}

namespace vastrel::ui::matrix
{
// The knobs wired to modulation destinations, and the two hooks through which knobs and matrix
// rows reach their editor. Both live for the whole process, since every editor of the process
// registers here, but every entry and hook belongs to one processor: with two plug-in instances in
// one host, an editor's refresh, a hovered row and a knob's "Reveal in matrix" only ever reach the
// knobs and the editor of their own processor. Message thread only.

struct LiveComponentEntry
{
    juce::Component::SafePointer<widgets::KnobWidget> knob;
    const VastrelAudioProcessor* processor = nullptr;
    juce::String parameterID;
    int destination = 0;
};

// Every entry in registration order, pruned or not.
const std::vector<LiveComponentEntry>& liveComponentRegistry();

// Prunes, then gives the knob's entry these values, or appends one (one entry per knob).
void registerLiveComponent(widgets::KnobWidget& knob, const VastrelAudioProcessor& processor,
                           const juce::String& parameterID, int destination);

// Removes the entries whose knob no longer exists or whose destination is 0 or less, keeping the
// order of the rest.
void pruneLiveComponentRegistry();

// The live entries of one processor, in registration order.
std::vector<LiveComponentEntry> liveComponentsOf(const VastrelAudioProcessor& processor);

// What a hovered matrix row calls: every live knob of this processor wired to the destination
// starts its matrix pulse, then the processor's highlight hook is called with the destination.
// Nothing at all for a destination of 0 or less. Returns the number of knobs that pulse.
int pulseKnobsForDestination(const VastrelAudioProcessor& processor, int destination);

using DestinationHandler = std::function<void(int destination)>;

// An editor installs both hooks of its processor when it is built, naming itself as the owner,
// and calls clearEditorHooks from its destructor: only the hooks it still owns are cleared, so an
// editor built for the same processor in the meantime keeps its own.
void setRevealInMatrixHandler(const VastrelAudioProcessor& processor, const void* owner, DestinationHandler handler);
void setMatrixHighlightHandler(const VastrelAudioProcessor& processor, const void* owner, DestinationHandler handler);
void clearEditorHooks(const VastrelAudioProcessor& processor, const void* owner);

// Call the processor's hook when one is set; false when none is.
bool callRevealInMatrixHandler(const VastrelAudioProcessor& processor, int destination);
bool callMatrixHighlightHandler(const VastrelAudioProcessor& processor, int destination);
} // namespace vastrel::ui::matrix
