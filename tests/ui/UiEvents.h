#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

// Synthetic input for interface tests and the toolkit sheet: events are handed straight to a
// component's handlers, as JUCE would hand them, so no window or display is needed.
namespace vastrel::test
{
// A mouse event at a point of the component. `downAt` is where the press began (the point itself
// when left out).
inline juce::MouseEvent mouseEventAt(juce::Component& component, juce::Point<float> position,
                                     juce::ModifierKeys mods = {},
                                     std::optional<juce::Point<float>> downAt = std::nullopt, int clicks = 1,
                                     bool dragged = false)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                            juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                            juce::MouseInputSource::defaultTiltY, &component, &component, now,
                            downAt.value_or(position), now, clicks, dragged);
}

inline juce::KeyPress keyOf(int keyCode, juce::ModifierKeys mods = {})
{
    return juce::KeyPress(keyCode, mods, 0);
}

// The events of a press-drag-release, in the order and with the details JUCE gives them.
class MouseDriver
{
public:
    explicit MouseDriver(juce::Component& target) : component(target) {}

    void down(juce::Point<float> position, juce::ModifierKeys modifiers = {}, int clicks = 1)
    {
        downPosition = position;
        buttons = modifiers.withFlags(modifiers.isPopupMenu() ? 0 : juce::ModifierKeys::leftButtonModifier);
        dragged = false;
        component.mouseDown(event(position, buttons, clicks));
    }

    void drag(juce::Point<float> position)
    {
        dragged = true;
        component.mouseDrag(event(position, buttons, 1));
    }

    // Shift and the other keys may change during a drag.
    void drag(juce::Point<float> position, juce::ModifierKeys modifiers)
    {
        buttons = modifiers.withFlags(juce::ModifierKeys::leftButtonModifier);
        drag(position);
    }

    void up(juce::Point<float> position) { component.mouseUp(event(position, buttons.withoutMouseButtons(), 1)); }

    void click(juce::Point<float> position, juce::ModifierKeys modifiers = {})
    {
        down(position, modifiers);
        up(position);
    }

    void doubleClick(juce::Point<float> position)
    {
        click(position);
        down(position, {}, 2);
        up(position);
        component.mouseDoubleClick(event(position, {}, 2));
    }

    void enter(juce::Point<float> position) { component.mouseEnter(event(position, {}, 0)); }
    void exit(juce::Point<float> position) { component.mouseExit(event(position, {}, 0)); }

    void wheel(juce::Point<float> position, float deltaY, float deltaX = 0.0f)
    {
        juce::MouseWheelDetails details{};
        details.deltaX = deltaX;
        details.deltaY = deltaY;
        // The slider ignores a wheel event with the time of the previous one.
        wheelTime = wheelTime + juce::RelativeTime::milliseconds(10);
        const juce::MouseEvent e(juce::Desktop::getInstance().getMainMouseSource(), position, {},
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component,
                                 &component, wheelTime, position, wheelTime, 0, false);
        component.mouseWheelMove(e, details);
    }

private:
    juce::MouseEvent event(juce::Point<float> position, juce::ModifierKeys modifiers, int clicks) const
    {
        return mouseEventAt(component, position, modifiers, downPosition, clicks, dragged);
    }

    juce::Component& component;
    juce::Point<float> downPosition;
    juce::ModifierKeys buttons;
    bool dragged = false;
    juce::Time wheelTime = juce::Time::getCurrentTime();
};

// A press at `from`, a drag to `to` and a release there.
inline void dragAcross(juce::Component& component, juce::Point<float> from, juce::Point<float> to)
{
    MouseDriver mouse(component);
    mouse.down(from);
    mouse.drag(to);
    mouse.up(to);
}

inline const juce::ModifierKeys shiftKey{juce::ModifierKeys::shiftModifier};
inline const juce::ModifierKeys altKey{juce::ModifierKeys::altModifier};
inline const juce::ModifierKeys rightButton{juce::ModifierKeys::rightButtonModifier};

// The file whose lock stands for the X server of a display (below).
inline std::filesystem::path xServerLockFile(const juce::String& display)
{
    const auto name = "vastrel-x-server-" + display.retainCharacters("0123456789") + ".lock";
    return std::filesystem::temp_directory_path() / name.toStdString();
}

// Every test process of a run shares one X server (xvfb-run): its keyboard focus, clipboard and
// pointer. A test that uses them takes the server for itself until its process ends (ctest starts
// one process per test) by locking a file named after the display, so that tests with windows
// take turns while the others run in parallel. Blocks while another process holds it.
inline void takeXServerForThisProcess(const juce::String& display)
{
    const auto path = xServerLockFile(display);
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    // Left open on purpose: the lock goes with the process.
    if (descriptor >= 0)
        while (::flock(descriptor, LOCK_EX) != 0 && errno == EINTR)
        {
        }
}

// Windows, menus and the clipboard need an X server (the test script runs under xvfb-run); a test
// asks for it here, which also gives it the server to itself (above). On a bare Xvfb without a
// window manager, opening a window raises X errors that end a program unless it has an error
// handler; JUCE installs its ignoring handler only in JUCEApplication programs, so the tests
// install the same one. False, and nothing done, without a display.
inline bool hasDisplay()
{
    const auto display = juce::SystemStats::getEnvironmentVariable("DISPLAY", {});
    if (display.isEmpty())
        return false;

    static const bool handlerInstalled = [&display]
    {
        takeXServerForThisProcess(display);
        using ErrorHandler = int (*)(void*, void*);
        using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
        auto* library = ::dlopen("libX11.so.6", RTLD_LAZY);
        auto* setHandler =
            library != nullptr ? reinterpret_cast<SetErrorHandler>(::dlsym(library, "XSetErrorHandler")) : nullptr;
        if (setHandler != nullptr)
            setHandler([](void*, void*) { return 0; });
        return setHandler != nullptr;
    }();
    return handlerInstalled;
}

// Runs the message loop for a while: timers, posted calls, button clicks and menu answers arrive.
// A test that waits for something to happen waits through runUntil (below) instead; a fixed time
// is for showing that something does not happen.
inline void pumpMessages(int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

// How long a test waits for a state before it gives up. A sanitizer build beside other test
// processes runs many times slower than a plain build on an idle machine, so the limit is in
// seconds; a wait ends as soon as its state holds, so it costs nothing when all goes well.
inline constexpr int waitLimitMilliseconds = 30000;

// Runs the message loop until `holds` is true or the limit has passed; true when the state came.
// The loop turns once before the first look, so whatever was posted before the call has arrived.
// A test asserts the result with a word on what it waited for, or asserts the state itself next.
inline bool runUntil(const std::function<bool()>& holds, int limitMilliseconds = waitLimitMilliseconds)
{
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + limitMilliseconds;
    for (;;)
    {
        pumpMessages(5);
        if (holds())
            return true;
        if (juce::Time::getMillisecondCounterHiRes() >= deadline)
            return false;
    }
}

// Runs the message loop until every message posted before the call has been delivered: the queue
// keeps its order, so a call posted now arrives after them. For a test that shows that a posted
// click or refresh changes nothing, whatever the machine's speed, and for one that waits for all
// the refreshes a change has posted. What a timer brings, or a message that a delivered one posts
// in turn, is not covered.
inline bool runPostedMessages(int limitMilliseconds = waitLimitMilliseconds)
{
    auto arrived = std::make_shared<bool>(false);
    juce::MessageManager::callAsync([arrived] { *arrived = true; });
    return runUntil([arrived] { return *arrived; }, limitMilliseconds);
}

// A second connection to the tests' X server, beside the toolkit's own. JUCE 7 reads its connection
// only when the socket has data; whenever it waits for a reply (asking the server which window has
// the focus, say), Xlib reads the events that came before the reply into its queue, where the
// toolkit does not see them until more input arrives. A window's focus event can wait there for
// ever. Questions asked through this connection leave the toolkit's alone, and a property changed
// through it makes the server send the toolkit's window one more event, with which the toolkit
// reads its queue (and sends what it has buffered). Used only after hasDisplay(), whose error
// handler keeps a request about a window already gone from ending the process.
class SecondXConnection
{
public:
    static SecondXConnection& get()
    {
        static SecondXConnection connection;
        return connection;
    }

    bool isOpen() const { return display != nullptr; }

    // The window that has the X keyboard focus.
    unsigned long focusedWindow() const
    {
        unsigned long focused = 0;
        int revertTo = 0;
        getInputFocus(display, &focused, &revertTo);
        return focused;
    }

    // Makes the toolkit read the events of its queue: `window` is one of its windows.
    void nudge(unsigned long window) const
    {
        const long value = 0; // Xlib takes the items of a 32-bit property as longs
        changeProperty(display, window, nudgeAtom, integerType, 32, replaceMode,
                       reinterpret_cast<const unsigned char*>(&value), 1);
        flush(display);
    }

    // The pointer and its buttons as a user's mouse moves them (the XTest extension): the X server
    // sends the windows the events a real mouse makes, and the toolkit handles them as it handles
    // a user's, down to the system focus that a press takes to the window pressed.
    bool canMoveThePointer() const { return fakeMotion != nullptr && fakeButton != nullptr; }

    void movePointerTo(juce::Point<int> onScreen) const
    {
        fakeMotion(display, -1, onScreen.x, onScreen.y, 0);
        flush(display);
    }

    void pressButton(unsigned int button) const { fakeButtonEvent(button, true); }
    void releaseButton(unsigned int button) const { fakeButtonEvent(button, false); }

    // A window of another program (this connection's) at `area` of the screen, given the system's
    // keyboard focus as a user's click on another program gives it; closeWindow ends it.
    unsigned long openWindowWithTheFocus(juce::Rectangle<int> area) const
    {
        const auto window = createSimpleWindow(display, defaultRootWindow(display), area.getX(), area.getY(),
                                               static_cast<unsigned int>(area.getWidth()),
                                               static_cast<unsigned int>(area.getHeight()), 0, 0, 0);
        mapWindow(display, window);
        sync(display, 0);
        giveFocusTo(window);
        return window;
    }

    // No window at all, and the window system's pointer root (focus-follows-mouse setups): values
    // of the focus as XSetInputFocus takes them.
    static constexpr unsigned long noWindow = 0, pointerRoot = 1;

    // A window inside `parent`, shown, as a program keeps windows of its own inside its window
    // (a host's window for its keys); it does not take the focus. closeWindow ends it.
    unsigned long openWindowInside(unsigned long parent, juce::Rectangle<int> area) const
    {
        const auto window =
            createSimpleWindow(display, parent, area.getX(), area.getY(), static_cast<unsigned int>(area.getWidth()),
                               static_cast<unsigned int>(area.getHeight()), 0, 0, 0);
        mapWindow(display, window);
        sync(display, 0);
        return window;
    }

    // Gives `window` the system's keyboard focus, as a window manager or a click gives it. Once this
    // returns, the server has sent the windows their focus events; the toolkit has read none yet.
    void giveFocusTo(unsigned long window) const
    {
        setInputFocus(display, window, revertToParent, currentTime);
        sync(display, 0);
    }

    void closeWindow(unsigned long window) const
    {
        destroyWindow(display, window);
        sync(display, 0);
    }

    // A window as a window manager keeps for itself (named on the root window, as EWMH asks), given
    // the focus as openbox gives it while it hands the focus on from a window that went to the
    // next. closeWindowManagersOwnWindow ends it.
    unsigned long openWindowManagersOwnWindowWithTheFocus() const
    {
        const auto window = openWindowWithTheFocus({-100, -100, 1, 1});
        changeProperty(display, defaultRootWindow(display), windowManagerCheckAtom, windowType, 32, replaceMode,
                       reinterpret_cast<const unsigned char*>(&window), 1);
        sync(display, 0);
        return window;
    }

    void closeWindowManagersOwnWindow(unsigned long window) const
    {
        deleteProperty(display, defaultRootWindow(display), windowManagerCheckAtom);
        closeWindow(window);
    }

    // Takes a window off the screen and puts it back, as another program may.
    void hideWindow(unsigned long window) const
    {
        unmapWindow(display, window);
        sync(display, 0);
    }

    void showWindow(unsigned long window) const
    {
        mapWindow(display, window);
        sync(display, 0);
    }

private:
    SecondXConnection()
    {
        auto* library = ::dlopen("libX11.so.6", RTLD_LAZY);
        if (library == nullptr)
            return;
        const auto open = reinterpret_cast<void* (*)(const char*)>(::dlsym(library, "XOpenDisplay"));
        const auto internAtom =
            reinterpret_cast<unsigned long (*)(void*, const char*, int)>(::dlsym(library, "XInternAtom"));
        getInputFocus = reinterpret_cast<decltype(getInputFocus)>(::dlsym(library, "XGetInputFocus"));
        changeProperty = reinterpret_cast<decltype(changeProperty)>(::dlsym(library, "XChangeProperty"));
        flush = reinterpret_cast<decltype(flush)>(::dlsym(library, "XFlush"));
        sync = reinterpret_cast<decltype(sync)>(::dlsym(library, "XSync"));
        defaultRootWindow = reinterpret_cast<decltype(defaultRootWindow)>(::dlsym(library, "XDefaultRootWindow"));
        createSimpleWindow = reinterpret_cast<decltype(createSimpleWindow)>(::dlsym(library, "XCreateSimpleWindow"));
        mapWindow = reinterpret_cast<decltype(mapWindow)>(::dlsym(library, "XMapWindow"));
        destroyWindow = reinterpret_cast<decltype(destroyWindow)>(::dlsym(library, "XDestroyWindow"));
        setInputFocus = reinterpret_cast<decltype(setInputFocus)>(::dlsym(library, "XSetInputFocus"));
        unmapWindow = reinterpret_cast<decltype(unmapWindow)>(::dlsym(library, "XUnmapWindow"));
        deleteProperty = reinterpret_cast<decltype(deleteProperty)>(::dlsym(library, "XDeleteProperty"));
        if (open == nullptr || internAtom == nullptr || getInputFocus == nullptr || changeProperty == nullptr ||
            flush == nullptr || sync == nullptr || defaultRootWindow == nullptr || createSimpleWindow == nullptr ||
            mapWindow == nullptr || destroyWindow == nullptr || setInputFocus == nullptr || unmapWindow == nullptr ||
            deleteProperty == nullptr)
            return;
        display = open(nullptr);
        if (display != nullptr)
        {
            nudgeAtom = internAtom(display, "VASTREL_TEST_NUDGE", 0);
            windowManagerCheckAtom = internAtom(display, "_NET_SUPPORTING_WM_CHECK", 0);
        }

        if (auto* xTest = ::dlopen("libXtst.so.6", RTLD_LAZY))
        {
            fakeMotion = reinterpret_cast<decltype(fakeMotion)>(::dlsym(xTest, "XTestFakeMotionEvent"));
            fakeButton = reinterpret_cast<decltype(fakeButton)>(::dlsym(xTest, "XTestFakeButtonEvent"));
        }
    }

    void fakeButtonEvent(unsigned int button, bool down) const
    {
        fakeButton(display, button, down ? 1 : 0, 0);
        flush(display);
    }

    static constexpr unsigned long integerType = 19; // XA_INTEGER
    static constexpr unsigned long windowType = 33;  // XA_WINDOW
    static constexpr int replaceMode = 0;            // PropModeReplace
    static constexpr int revertToParent = 2;         // RevertToParent
    static constexpr unsigned long currentTime = 0;  // CurrentTime

    void* display = nullptr; // left open: it goes with the process
    unsigned long nudgeAtom = 0, windowManagerCheckAtom = 0;
    int (*getInputFocus)(void*, unsigned long*, int*) = nullptr;
    int (*changeProperty)(void*, unsigned long, unsigned long, unsigned long, int, int, const unsigned char*,
                          int) = nullptr;
    int (*flush)(void*) = nullptr;
    int (*sync)(void*, int) = nullptr;
    unsigned long (*defaultRootWindow)(void*) = nullptr;
    unsigned long (*createSimpleWindow)(void*, unsigned long, int, int, unsigned int, unsigned int, unsigned int,
                                        unsigned long, unsigned long) = nullptr;
    int (*mapWindow)(void*, unsigned long) = nullptr;
    int (*destroyWindow)(void*, unsigned long) = nullptr;
    int (*setInputFocus)(void*, unsigned long, int, unsigned long) = nullptr;
    int (*unmapWindow)(void*, unsigned long) = nullptr;
    int (*deleteProperty)(void*, unsigned long, unsigned long) = nullptr;
    int (*fakeMotion)(void*, int, int, int, unsigned long) = nullptr;
    int (*fakeButton)(void*, unsigned int, int, unsigned long) = nullptr;
};

// Asks for the X keyboard focus for a window on the desktop and runs the message loop until the
// server has given it (a slow server maps the window a moment later) and the window has handled
// the focus event. A focus event still queued when a test goes on would arrive later and hand the
// focus back to the window itself, away from what the test focused.
inline bool waitForWindowFocus(juce::Component& window)
{
    auto* peer = window.getPeer();
    auto& server = SecondXConnection::get();
    if (peer == nullptr || ! server.isOpen())
        return false;
    const auto windowId =
        static_cast<unsigned long>(reinterpret_cast<juce::pointer_sized_uint>(peer->getNativeHandle()));
    const auto focusedElseAsked = [&]
    {
        const bool serverFocused = server.focusedWindow() == windowId;
        if (serverFocused && window.hasKeyboardFocus(true))
            return true;
        if (! serverFocused)
            peer->grabFocus();
        server.nudge(windowId); // the toolkit sends its request and reads the focus event
        return false;
    };
    return focusedElseAsked() || runUntil(focusedElseAsked);
}

// Gives a component on the desktop the system focus, waits until its window has handled it, and
// then gives the component the keyboard focus.
inline bool takeSystemFocus(juce::Component& component)
{
    auto* peer = component.getPeer();
    if (peer == nullptr || ! waitForWindowFocus(peer->getComponent()))
        return false;
    component.grabKeyboardFocus();
    return component.hasKeyboardFocus(false);
}
} // namespace vastrel::test
