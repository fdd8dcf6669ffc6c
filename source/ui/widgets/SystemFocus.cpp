// The toolkit's X connection, which its public headers leave out.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/widgets/SystemFocus.h"

#include <cstring>

#if JUCE_LINUX || JUCE_BSD
namespace juce
{
// The key under which the toolkit keeps each of its windows' peers with the X server's window
// (XSaveContext), as the peer's own type.
extern XContext windowHandleXContext;
} // namespace juce
#endif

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

::Window rootWindowOf(::Display* display)
{
    auto& x = *juce::X11Symbols::getInstance();
    juce::XWindowSystemUtilities::ScopedXLock lock;
    return x.xRootWindow(display, x.xDefaultScreen(display));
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

bool isNoWindow(::Display* display, ::Window window, ::Window root)
{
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

// The window on the root window that holds `window`: a window manager's frame around a program's
// window, or the window itself. None when the window has gone.
::Window topLevelWindowHolding(::Display* display, ::Window window, ::Window root)
{
    // Deeper than any program nests its windows: a bound for a window tree that changes meanwhile.
    constexpr int deepestNesting = 64;
    auto& x = *juce::X11Symbols::getInstance();
    juce::XWindowSystemUtilities::ScopedXLock lock;
    for (int depth = 0; depth < deepestNesting && window != None; ++depth)
    {
        ::Window treeRoot = None, parent = None;
        ::Window* children = nullptr;
        unsigned int childCount = 0;
        if (x.xQueryTree(display, window, &treeRoot, &parent, &children, &childCount) == 0)
            return None;
        if (children != nullptr)
            x.xFree(children);
        if (parent == root || parent == None)
            return window;
        window = parent;
    }
    return None;
}

bool takeEvent(::Display* display, ::Window window, int type, XEvent& event)
{
    juce::XWindowSystemUtilities::ScopedXLock lock;
    return juce::X11Symbols::getInstance()->xCheckTypedWindowEvent(display, window, type, &event);
}

// Handles one event of a toolkit window now, as the toolkit's event loop would. The toolkit asks the
// server where the focus is as it handles a focus event, so one that is out of date changes nothing.
void handToToolkit(const juce::XWindowSystem& windowSystem, ::Display* display, XEvent& event)
{
    XPointer toolkitPeer = nullptr;
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        if (juce::X11Symbols::getInstance()->xFindContext(display, event.xany.window, juce::windowHandleXContext,
                                                          &toolkitPeer) != 0 ||
            toolkitPeer == nullptr)
            return;
    }
    // The peer as the toolkit stored it with its window.
    windowSystem.handleWindowMessage(static_cast<juce::LinuxComponentPeer*>(static_cast<void*>(toolkitPeer)), event);
}
} // namespace
#endif

SystemFocus findSystemFocus(const juce::Component& component)
{
#if JUCE_LINUX || JUCE_BSD
    // Asked once: the focus may move between two questions.
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    if (auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr)
    {
        const auto root = rootWindowOf(display);
        const auto focused = windowWithTheFocus(display);
        if (isNoWindow(display, focused, root))
            return SystemFocus::nowhere;
        if (isInAWindowOfThisProgram(*windowSystem, focused))
            return SystemFocus::inThisProgram;
        if (auto* peer = component.getPeer())
        {
            const auto ours = topLevelWindowHolding(display, (::Window)peer->getNativeHandle(), root);
            if (ours != None && ours == topLevelWindowHolding(display, focused, root))
                return SystemFocus::aroundThisWindow;
        }
        return SystemFocus::elsewhere;
    }
#endif
    juce::ignoreUnused(component);
    return juce::Process::isForegroundProcess() ? SystemFocus::inThisProgram : SystemFocus::elsewhere;
}

void catchUpOnFocusGain(juce::ComponentPeer& peer)
{
#if JUCE_LINUX || JUCE_BSD
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    if (display == nullptr)
        return;

    const auto window = (::Window)peer.getNativeHandle();
    XEvent gain{};
    if (! takeEvent(display, window, FocusIn, gain))
        return;
    // The toolkit hands the keys to the window that gains the focus without telling the control
    // that holds them, which it expects to have lost them with its own window's focus first: the
    // losses of the toolkit's other windows go before, as the window system sent them.
    for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
    {
        const auto other = (::Window)juce::ComponentPeer::getPeer(i)->getNativeHandle();
        for (XEvent loss{}; other != window && takeEvent(display, other, FocusOut, loss);)
            handToToolkit(*windowSystem, display, loss);
    }

    handToToolkit(*windowSystem, display, gain);
#else
    juce::ignoreUnused(peer);
#endif
}
} // namespace vastrel::ui::widgets
