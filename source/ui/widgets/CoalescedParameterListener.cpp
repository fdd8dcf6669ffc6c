/*
 * Registers one listener on each given ID at construction and removes it from each at destruction.
 * Any change, from any thread, only requests the coalesced refresh.
 */
#include "ui/widgets/CoalescedParameterListener.h"

namespace vastrel::ui::widgets
{
CoalescedParameterListener::CoalescedParameterListener(juce::AudioProcessorValueTreeState& stateToWatch,
                                                       juce::StringArray parameterIDs,
                                                       std::function<void()> refreshOnMessageThread)
    : state(stateToWatch), ids(std::move(parameterIDs)), refresh(std::move(refreshOnMessageThread))
{
    for (const auto& id : ids)
        state.addParameterListener(id, this);
}

CoalescedParameterListener::~CoalescedParameterListener()
{
    // Unregistered first, so no audio-thread change requests a refresh while it is being dropped.
    for (const auto& id : ids)
        state.removeParameterListener(id, this);
}

// The ID and value are ignored: the refresh reads whatever state it needs when it runs.
void CoalescedParameterListener::parameterChanged(const juce::String&, float)
{
    refresh.request();
}
} // namespace vastrel::ui::widgets
