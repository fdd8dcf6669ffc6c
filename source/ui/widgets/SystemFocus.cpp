// The toolkit's X connection, which its public headers leave out.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/widgets/SystemFocus.h"

namespace vastrel::ui::widgets
{
#if JUCE_LINUX || JUCE_BSD
namespace
{
::Window windowWithTheFocus(::Display* display)
{
    ::Window focused = None;
    int revertTo = 0;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    juce::X11Symbols::getInstance()->xGetInputFocus(display, &focused, &revertTo);
    return focused;
}

bool isTheRootOrNone(::Display* display, ::Window window)
{
    auto& x = *juce::X11Symbols::getInstance();
    juce::XWindowSystemUtilities::ScopedXLock lock;
    return window == None || window == PointerRoot || window == x.xRootWindow(display, x.xDefaultScreen(display));
}

// As the toolkit tells whether a window of its own holds the focus: the window, or one inside it.
bool isInAWindowOfThisProgram(const juce::XWindowSystem& windowSystem, ::Window window)
{
    for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
    {
        const auto ours = (::Window)juce::ComponentPeer::getPeer(i)->getNativeHandle();
        if (windowSystem.isParentWindowOf(ours, window))
            return true;
    }
    return false;
}
} // namespace
#endif

SystemFocus findSystemFocus()
{
#if JUCE_LINUX || JUCE_BSD
    // Asked once: the focus may move between two questions.
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    if (auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr)
    {
        const auto focused = windowWithTheFocus(display);
        if (isTheRootOrNone(display, focused))
            return SystemFocus::nowhere;
        return isInAWindowOfThisProgram(*windowSystem, focused) ? SystemFocus::inThisProgram
                                                                : SystemFocus::inAnotherProgram;
    }
#endif
    return juce::Process::isForegroundProcess() ? SystemFocus::inThisProgram : SystemFocus::inAnotherProgram;
}
} // namespace vastrel::ui::widgets
