#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace vastrel::ui::widgets
{
// Hands a component's refresh from any thread (a parameter listener on the audio thread) to the
// message thread. However many changes arrive, at most one refresh is waiting, and a request while
// one is pending costs a single atomic compare. The message is made once, here, so a request makes
// no object; but the first request after a refresh posts that message, and JUCE's Linux message
// queue (InternalMessageQueue::postMessage in juce_linux_Messaging.cpp) takes a lock for it, may
// grow its array and writes a byte to a socket. The audio thread therefore meets one short lock
// per component and refresh, never one per change. A refresh still waiting when this goes is
// dropped (JUCE's updater cancels it). Make it a member of the component it refreshes, constructed
// on the message thread.
class CoalescedRefresh : private juce::AsyncUpdater
{
public:
    explicit CoalescedRefresh(std::function<void()> refresh);

    // Any thread.
    void request() { triggerAsyncUpdate(); }

    // True from a request until its refresh runs on the message thread.
    bool isPending() const noexcept { return isUpdatePending(); }

private:
    // The pending mark is cleared before this runs: a change that arrives during the refresh
    // requests the next one.
    void handleAsyncUpdate() override { refresh(); }

    const std::function<void()> refresh;

    JUCE_DECLARE_NON_COPYABLE(CoalescedRefresh)
};
} // namespace vastrel::ui::widgets
