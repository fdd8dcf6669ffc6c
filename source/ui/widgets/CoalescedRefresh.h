#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>

namespace vastrel::ui::widgets
{
// Hands a component's refresh from any thread (a parameter listener on the audio thread) to the
// message thread. However many changes arrive, at most one refresh is waiting: a request while one
// is pending costs a single atomic exchange, so automation at audio rate neither allocates nor
// locks per change. The posted call holds the component through a safe pointer and does nothing
// once the component is gone. Make it a member of the component it refreshes.
class CoalescedRefresh
{
public:
    // Construct on the message thread: the safe pointer to the owner is made here, never on the
    // calling thread of request().
    CoalescedRefresh(juce::Component& owner, std::function<void()> refresh);

    // Any thread.
    void request();

    // True from a request until its refresh ran on the message thread.
    bool isPending() const noexcept { return pending.load(); }

private:
    juce::Component::SafePointer<juce::Component> owner;
    std::function<void()> refresh;
    std::atomic<bool> pending{false};

    JUCE_DECLARE_NON_COPYABLE(CoalescedRefresh)
};
} // namespace vastrel::ui::widgets
