#include "ui/widgets/CoalescedRefresh.h"

namespace vastrel::ui::widgets
{
CoalescedRefresh::CoalescedRefresh(juce::Component& ownerToRefresh, std::function<void()> refreshToRun)
    : owner(&ownerToRefresh), refresh(std::move(refreshToRun))
{
}

void CoalescedRefresh::request()
{
    if (pending.exchange(true))
        return;

    // The safe pointer proves the owner, and with it this member, still exists when the call runs.
    auto call = [target = owner, self = this]
    {
        if (target == nullptr)
            return;
        // Cleared first: a change that arrives during the refresh posts the next one.
        self->pending.store(false);
        self->refresh();
    };

    if (! juce::MessageManager::callAsync(std::move(call)))
        pending.store(false);
}
} // namespace vastrel::ui::widgets
