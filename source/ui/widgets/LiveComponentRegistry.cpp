/*
 * Keeps a process-wide list of wired knobs and, for each processor, a pair of editor hooks, both
 * held in function-local statics. Registration first prunes entries whose knob is gone or whose
 * destination is not positive, then replaces the knob's existing entry or appends a new one.
 * Queries prune as well and return filtered copies. Each hook is selected by a member pointer into
 * a per-processor EditorHooks and tagged with an owner, so clearing removes only the hooks that
 * owner set. A processor's map entry is erased once both of its hooks are empty.
 */
#include "ui/widgets/LiveComponentRegistry.h"

#include "ui/widgets/KnobWidget.h"

#include <algorithm>
#include <map>

namespace vastrel::ui::matrix
{
namespace
{
struct Hook
{
    // Compared only for identity in clearEditorHooks; it is never dereferenced.
    const void* owner = nullptr;
    DestinationHandler handler;
};

struct EditorHooks
{
    Hook revealInMatrix;
    Hook matrixHighlight;
};

// Created on first use, destroyed at exit.
std::vector<LiveComponentEntry>& registry()
{
    static std::vector<LiveComponentEntry> entries;
    return entries;
}

// Keyed by processor address; setHook creates an entry through operator[].
std::map<const VastrelAudioProcessor*, EditorHooks>& hooks()
{
    static std::map<const VastrelAudioProcessor*, EditorHooks> byProcessor;
    return byProcessor;
}

// The member pointer chooses revealInMatrix or matrixHighlight, so one function serves both
// setters. Setting a hook replaces any earlier handler and owner.
void setHook(Hook EditorHooks::*which, const VastrelAudioProcessor& processor, const void* owner,
             DestinationHandler handler)
{
    JUCE_ASSERT_MESSAGE_THREAD
    hooks()[&processor].*which = {owner, std::move(handler)};
}

// Returns false when the processor has no entry or the chosen hook has no handler.
bool callHook(Hook EditorHooks::*which, const VastrelAudioProcessor& processor, int destination)
{
    const auto found = hooks().find(&processor);
    if (found == hooks().end() || ! ((found->second.*which).handler))
        return false;
    // A copy: the handler may replace or clear the hooks while it runs.
    const auto handler = (found->second.*which).handler;
    handler(destination);
    return true;
}
} // namespace

const std::vector<LiveComponentEntry>& liveComponentRegistry()
{
    return registry();
}

void registerLiveComponent(widgets::KnobWidget& knob, const VastrelAudioProcessor& processor,
                           const juce::String& parameterID, int destination)
{
    JUCE_ASSERT_MESSAGE_THREAD
    pruneLiveComponentRegistry();
    auto& entries = registry();
    // Matches by knob address, so re-wiring a knob overwrites its processor, ID and destination in
    // place and keeps its position.
    const auto existing = std::find_if(entries.begin(), entries.end(),
                                       [&knob](const LiveComponentEntry& entry) { return entry.knob == &knob; });
    LiveComponentEntry entry{&knob, &processor, parameterID, destination};
    if (existing != entries.end())
        *existing = std::move(entry);
    else
        entries.push_back(std::move(entry));
}

void pruneLiveComponentRegistry()
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto& entries = registry();
    // Erase-remove keeps the order of the survivors. A knob registered with destination 0 is
    // dropped at the next prune.
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](const LiveComponentEntry& entry)
                                 { return entry.knob == nullptr || entry.destination <= 0; }),
                  entries.end());
}

std::vector<LiveComponentEntry> liveComponentsOf(const VastrelAudioProcessor& processor)
{
    pruneLiveComponentRegistry();
    // The result is a copy, so iterating over it is unaffected if the registry changes meanwhile.
    std::vector<LiveComponentEntry> own;
    for (const auto& entry : registry())
        if (entry.processor == &processor)
            own.push_back(entry);
    return own;
}

int pulseKnobsForDestination(const VastrelAudioProcessor& processor, int destination)
{
    if (destination <= 0)
        return 0;

    int pulsed = 0;
    for (const auto& entry : liveComponentsOf(processor))
    {
        if (entry.destination == destination && entry.knob != nullptr)
        {
            entry.knob->startMatrixPulse();
            ++pulsed;
        }
    }
    // Called even when no knob pulsed.
    callMatrixHighlightHandler(processor, destination);
    return pulsed;
}

void setRevealInMatrixHandler(const VastrelAudioProcessor& processor, const void* owner, DestinationHandler handler)
{
    setHook(&EditorHooks::revealInMatrix, processor, owner, std::move(handler));
}

void setMatrixHighlightHandler(const VastrelAudioProcessor& processor, const void* owner, DestinationHandler handler)
{
    setHook(&EditorHooks::matrixHighlight, processor, owner, std::move(handler));
}

void clearEditorHooks(const VastrelAudioProcessor& processor, const void* owner)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const auto found = hooks().find(&processor);
    if (found == hooks().end())
        return;

    auto& editorHooks = found->second;
    // Each hook is cleared only when this owner set it; a hook installed by a newer editor is
    // kept.
    for (auto* hook : {&editorHooks.revealInMatrix, &editorHooks.matrixHighlight})
        if (hook->owner == owner)
            *hook = {};

    // Once both handlers are empty the entry goes, so later calls return false at the lookup.
    if (! editorHooks.revealInMatrix.handler && ! editorHooks.matrixHighlight.handler)
        hooks().erase(found);
}

bool callRevealInMatrixHandler(const VastrelAudioProcessor& processor, int destination)
{
    return callHook(&EditorHooks::revealInMatrix, processor, destination);
}

bool callMatrixHighlightHandler(const VastrelAudioProcessor& processor, int destination)
{
    return callHook(&EditorHooks::matrixHighlight, processor, destination);
}
} // namespace vastrel::ui::matrix
