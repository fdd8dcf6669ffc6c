#include "ui/widgets/CoalescedParameterListener.h"

namespace vastrel::ui::widgets
{
CoalescedParameterListener::CoalescedParameterListener(juce::AudioProcessorValueTreeState& stateToWatch,
                                                       juce::StringArray parameterIDs, juce::Component& component,
                                                       std::function<void()> refreshOnMessageThread)
    : state(stateToWatch), ids(std::move(parameterIDs)), owner(&component), refresh(std::move(refreshOnMessageThread))
{
    for (const auto& id : ids)
        state.addParameterListener(id, this);
}

CoalescedParameterListener::~CoalescedParameterListener()
{
    for (const auto& id : ids)
        state.removeParameterListener(id, this);
}

void CoalescedParameterListener::parameterChanged(const juce::String&, float)
{
    if (pending.exchange(true))
        return;

    juce::MessageManager::callAsync(
        [component = owner, this]
        {
            // The listener lives as long as its component: when the component is gone, so is `this`.
            if (component == nullptr)
                return;
            pending.store(false);
            refresh();
        });
}
} // namespace vastrel::ui::widgets
