// The toolkit's own X connection and event loop, which its public headers leave out.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include "WindowSystemEvents.h"

namespace vastrel::test
{
bool handleWindowSystemEventsBeforePostedMessages()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    if (display == nullptr)
        return false;

    auto& x = *juce::X11Symbols::getInstance();
    {
        // A round trip: the server has handled every request sent before it, and every event it
        // sent before its reply is in the toolkit's queue once it returns.
        juce::XWindowSystemUtilities::ScopedXLock lock;
        x.xSync(display, False);
    }
    // What the event loop calls when the connection has data: it handles the whole queue.
    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(x.xConnectionNumber(display));
    return true;
}
} // namespace vastrel::test
