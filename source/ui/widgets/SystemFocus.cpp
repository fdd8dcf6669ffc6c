// The toolkit's X connection, which its public headers leave out.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/widgets/SystemFocus.h"

#include <cstring>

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

// The window that a window manager names on the root window as its own (EWMH). It gives that
// window the focus when it means no window to have it: openbox does so on its way from a window
// that went to the one it hands the focus to next.
::Window windowManagersOwnWindow(::Display* display, ::Window root)
{
    const auto atom = juce::XWindowSystemUtilities::Atoms::getIfExists(display, "_NET_SUPPORTING_WM_CHECK");
    if (atom == None)
        return None;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    juce::XWindowSystemUtilities::GetXProperty property(display, root, atom, 0, 1, false, XA_WINDOW);
    if (! property.success || property.actualType != XA_WINDOW || property.actualFormat != 32 || property.numItems != 1)
        return None;
    unsigned long window = None; // Xlib hands the items of a 32-bit property over as longs
    std::memcpy(&window, property.data, sizeof(window));
    return window;
}

bool isNoWindow(::Display* display, ::Window window)
{
    auto& x = *juce::X11Symbols::getInstance();
    ::Window root = None;
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        root = x.xRootWindow(display, x.xDefaultScreen(display));
    }
    return window == None || window == PointerRoot || window == root ||
           window == windowManagersOwnWindow(display, root);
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
        if (isNoWindow(display, focused))
            return SystemFocus::nowhere;
        return isInAWindowOfThisProgram(*windowSystem, focused) ? SystemFocus::inThisProgram
                                                                : SystemFocus::inAnotherProgram;
    }
#endif
    return juce::Process::isForegroundProcess() ? SystemFocus::inThisProgram : SystemFocus::inAnotherProgram;
}
} // namespace vastrel::ui::widgets
