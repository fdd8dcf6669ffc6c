// A small VST3 host made of plain Xlib and the VST3 interfaces, for the end-to-end checks of the
// plug-in in a host's window, the way hosts not made with JUCE show a plug-in: the host makes a
// top-level X11 window of its own and hands its id to the plug-in's view as the parent
// (IPlugView::attached, no XEmbed), and the view's frame offers the host's run loop
// (Linux::IRunLoop), which watches the plug-in's file descriptors and runs its timers.
//
//     VastrelX11WindowHost <bundle.vst3> [--instances N]
//
// Window N is titled "Vastrel in an X11 host N". What the plug-in tells its host goes to standard
// output, a line each, flushed at once:
//     instance N: begin <parameter name>
//     instance N: <parameter name> = <value text>
//     instance N: end <parameter name>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <pluginterfaces/base/funknown.h>
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivsthostapplication.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <dlfcn.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Steinberg
{
// Gives this program its own definitions of these interfaces' iid, which queryInterface and
// queryFrom compare against and which the plug-in's queries match.
DEF_CLASS_IID(IPlugView)
DEF_CLASS_IID(IPlugFrame)
namespace Linux
{
// The Linux run-loop interfaces: the plug-in reaches IRunLoop only through the frame's
// queryInterface, and hands back IEventHandler and ITimerHandler objects to it.
DEF_CLASS_IID(IEventHandler)
DEF_CLASS_IID(ITimerHandler)
DEF_CLASS_IID(IRunLoop)
} // namespace Linux
} // namespace Steinberg

namespace
{
using namespace Steinberg;
using Clock = std::chrono::steady_clock;

// Each line is flushed on its own because stdout that is not a terminal is fully buffered; a
// process reading the pipe would otherwise see nothing until the buffer fills or the host exits.
void say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Reads at most 128 UTF-16 units and stops at the first zero; each unit at or above 0x80 becomes a
// single '?', so "Cutoff" passes unchanged and "é" gives "?".
std::string utf8Of(const Vst::String128 text)
{
    std::string result;
    for (int i = 0; i < 128 && text[i] != 0; ++i)
        result += text[i] < 0x80 ? static_cast<char>(text[i]) : '?'; // the plug-in's names are ASCII
    return result;
}

// The host objects live as long as the host: their reference counts are kept for the plug-in's
// sake and never free anything.
#define HOST_OBJECT_REFCOUNT                                                                                           \
    uint32 PLUGIN_API addRef() override                                                                                \
    {                                                                                                                  \
        return ++references;                                                                                           \
    }                                                                                                                  \
    uint32 PLUGIN_API release() override                                                                               \
    {                                                                                                                  \
        return --references;                                                                                           \
    }                                                                                                                  \
    std::atomic<uint32> references{1};

// Handed to initialize of both the component and the controller; it answers only to FUnknown and
// IHostApplication.
class HostApplication : public Vst::IHostApplication
{
public:
    // Copies the ASCII text one unit per char, terminating zero included; the text is far shorter
    // than 128, so the loop always ends at the zero.
    tresult PLUGIN_API getName(Vst::String128 name) override
    {
        const char* text = "Vastrel X11 window host";
        for (int i = 0; i < 128; ++i)
            if ((name[i] = static_cast<Vst::TChar>(text[i])) == 0)
                break;
        return kResultOk;
    }

    // The plug-in and its controller talk through a direct connection (below): no messages.
    tresult PLUGIN_API createInstance(TUID, TUID, void** object) override
    {
        *object = nullptr;
        return kNoInterface;
    }

    // A successful query adds a reference, as the interface rules require, even though the count
    // never frees the object.
    tresult PLUGIN_API queryInterface(const TUID iid, void** object) override
    {
        if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, Vst::IHostApplication::iid))
        {
            addRef();
            *object = this;
            return kResultOk;
        }
        *object = nullptr;
        return kNoInterface;
    }

    HOST_OBJECT_REFCOUNT
};

// The host's run loop: the plug-in's file descriptors and timers, served between X events.
class RunLoop : public Linux::IRunLoop
{
public:
    // Each call adds its own entry and takes its own reference, so a handler registered for two
    // descriptors holds two references; unregistering removes and releases all of them at once.
    tresult PLUGIN_API registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd) override
    {
        if (handler == nullptr)
            return kInvalidArgument;
        handler->addRef();
        handlers.push_back({handler, fd});
        return kResultOk;
    }

    tresult PLUGIN_API unregisterEventHandler(Linux::IEventHandler* handler) override
    {
        releaseEntriesOf(handlers, handler);
        return kResultOk;
    }

    // A null handler or a zero interval is refused; otherwise the first call falls due one
    // interval from now.
    tresult PLUGIN_API registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds) override
    {
        if (handler == nullptr || milliseconds == 0)
            return kInvalidArgument;
        handler->addRef();
        timers.push_back(
            {handler, std::chrono::milliseconds(milliseconds), Clock::now() + std::chrono::milliseconds(milliseconds)});
        return kResultOk;
    }

    tresult PLUGIN_API unregisterTimer(Linux::ITimerHandler* handler) override
    {
        releaseEntriesOf(timers, handler);
        return kResultOk;
    }

    // The plug-in finds the run loop through the frame, which hands out this object directly, so
    // nothing is reachable from here.
    tresult PLUGIN_API queryInterface(const TUID, void** object) override
    {
        *object = nullptr;
        return kNoInterface; // reached through the frame
    }

    // run declares the run loop before the instances, so it outlives every view that holds it; no
    // count is kept.
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    // Waits for X events, for a registered descriptor or for the next timer; serves the
    // descriptors and timers that are due. Returns once the X connection has events.
    void serve(int xConnection)
    {
        // Slot 0 is the X connection; slots from 1 follow the handler entries. poll waits at most
        // until the nearest timer and never more than 100 ms, so timers keep running while X is
        // idle.
        std::vector<pollfd> watched{{xConnection, POLLIN, 0}};
        for (const auto& entry : handlers)
            watched.push_back({entry.fd, POLLIN, 0});
        ::poll(watched.data(), watched.size(), millisecondsToNextTimer());

        // A handler may unregister itself or others while it runs: call those still registered.
        for (size_t i = 1; i < watched.size(); ++i)
            if ((watched[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0)
                for (const auto& entry : std::vector<Handler>(handlers))
                    if (entry.fd == watched[i].fd && hasEntryOf(handlers, entry.handler))
                        entry.handler->onFDIsSet(entry.fd);

        // One time for the whole pass: a timer whose callback takes long does not make the others
        // later.
        const auto now = Clock::now();
        // Iterating a copy keeps the loop valid when onTimer registers or unregisters timers; a
        // timer added during the pass waits for the next one.
        for (const auto& timer : std::vector<Timer>(timers))
            if (timer.due <= now && hasEntryOf(timers, timer.handler))
            {
                // Every entry of the handler is rescheduled from now, not from its missed due
                // time, so a pass that comes late gives one call rather than a burst: a 50 ms
                // timer served 30 ms late next falls due 50 ms after this pass.
                for (auto& kept : timers)
                    if (kept.handler == timer.handler)
                        kept.due = now + kept.interval;
                // Rescheduled before the call, so an onTimer that unregisters its handler removes
                // the updated entry and leaves nothing due.
                timer.handler->onTimer();
            }
    }

private:
    // One per registered descriptor; it holds the reference taken at registration.
    struct Handler
    {
        Linux::IEventHandler* handler;
        int fd;
    };
    // The interval stays fixed; due moves forward each time the timer is served.
    struct Timer
    {
        Linux::ITimerHandler* handler;
        std::chrono::milliseconds interval;
        Clock::time_point due;
    };

    // The entries of a handler (one per descriptor, or its timer), released as they are removed.
    template <typename Entry, typename Handler>
    static void releaseEntriesOf(std::vector<Entry>& entries, Handler* handler)
    {
        // erase returns the next position, so consecutive entries of the same handler are all
        // found; a handler with no entry leaves the vector as it was.
        for (auto it = entries.begin(); it != entries.end();)
            if (it->handler == handler)
            {
                it->handler->release();
                it = entries.erase(it);
            }
            else
                ++it;
    }

    // Compares pointers only; it lets serve skip a callback for a handler unregistered earlier in
    // the same pass.
    template <typename Entry, typename Handler>
    static bool hasEntryOf(const std::vector<Entry>& entries, const Handler* handler)
    {
        return std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.handler == handler; });
    }

    // An overdue timer gives 0, so poll returns at once; the cast truncates, so a timer due in
    // 16.7 ms gives 16.
    int millisecondsToNextTimer() const
    {
        auto wait = std::chrono::milliseconds(100);
        const auto now = Clock::now();
        for (const auto& timer : timers)
            wait = std::min(wait, std::max(std::chrono::milliseconds(0),
                                           std::chrono::duration_cast<std::chrono::milliseconds>(timer.due - now)));
        return static_cast<int>(wait.count());
    }

    std::vector<Handler> handlers;
    std::vector<Timer> timers;
};

// Releases a plug-in object when it goes.
template <typename Interface> struct Released
{
    // Gives back the reference the object came with instead of deleting it.
    void operator()(Interface* object) const
    {
        if (object != nullptr)
            object->release();
    }
};
// A plug-in interface pointer that releases its one reference when it goes.
template <typename Interface> using Owned = std::unique_ptr<Interface, Released<Interface>>;

// queryInterface adds a reference on success, and the returned Owned gives it back; a null object
// or a failed query gives an empty pointer.
template <typename Interface> Owned<Interface> queryFrom(FUnknown* object)
{
    void* result = nullptr;
    if (object == nullptr || object->queryInterface(Interface::iid, &result) != kResultOk)
        return nullptr;
    return Owned<Interface>(static_cast<Interface*>(result));
}

// One instance of the plug-in: its component and controller, its view, and the window the view
// lives in. The frame the view is given is this object.
class Instance : public IPlugFrame, public Vst::IComponentHandler
{
public:
    // The number counts from 1; it places the window and prefixes every output line.
    Instance(int instanceNumber, Display* xDisplay, RunLoop& hostRunLoop)
        : number(instanceNumber), display(xDisplay), runLoop(hostRunLoop)
    {
    }

    // close checks each member before using it, so it also undoes an open that stopped partway.
    ~Instance() { close(); }

    // The order matters: the component is initialised before it names its controller class, both
    // connection points are joined before the view exists, and the frame is set and the window
    // sized before attached. Each failure prints a reason and returns false, leaving what was
    // built for close.
    bool open(IPluginFactory& factory, const TUID componentClass, HostApplication& host)
    {
        void* object = nullptr;
        if (factory.createInstance(componentClass, Vst::IComponent::iid, &object) != kResultOk)
            return fail("the factory made no component");
        // The created object comes with one reference, which the Owned takes over.
        component.reset(static_cast<Vst::IComponent*>(object));
        if (component->initialize(&host) != kResultOk)
            return fail("the component did not initialise");

        TUID controllerClass{};
        if (component->getControllerClassId(controllerClass) != kResultOk ||
            factory.createInstance(controllerClass, Vst::IEditController::iid, &object) != kResultOk)
            return fail("the factory made no controller");
        controller.reset(static_cast<Vst::IEditController*>(object));
        if (controller->initialize(&host) != kResultOk)
            return fail("the controller did not initialise");

        // Joined both ways only when both sides offer IConnectionPoint; otherwise they stay
        // unconnected and open carries on.
        componentPoint = queryFrom<Vst::IConnectionPoint>(component.get());
        controllerPoint = queryFrom<Vst::IConnectionPoint>(controller.get());
        if (componentPoint != nullptr && controllerPoint != nullptr)
        {
            componentPoint->connect(controllerPoint.get());
            controllerPoint->connect(componentPoint.get());
        }
        controller->setComponentHandler(this);

        // createView also returns an owned reference, or null when there is no editor.
        view.reset(controller->createView(Vst::ViewType::kEditor));
        if (view == nullptr || view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID) != kResultTrue)
            return fail("the controller made no X11 view");
        view->setFrame(this);

        // The view's own size sets the window's size before the view is attached to it.
        ViewRect size{};
        view->getSize(&size);
        openWindow(size);
        // The X window id is passed as the parent, cast to the pointer type the interface takes.
        if (view->attached(reinterpret_cast<void*>(window), kPlatformTypeX11EmbedWindowID) != kResultOk)
            return fail("the view did not attach to the window");
        return true;
    }

    // Reverse of open: the view is removed and loses its frame before the controller terminates,
    // connections are undone before either side terminates, and the X window goes only after the
    // view has been removed from it.
    void close()
    {
        if (view != nullptr)
        {
            view->removed();
            view->setFrame(nullptr);
            view.reset();
        }
        if (componentPoint != nullptr && controllerPoint != nullptr)
        {
            componentPoint->disconnect(controllerPoint.get());
            controllerPoint->disconnect(componentPoint.get());
        }
        componentPoint.reset();
        controllerPoint.reset();
        if (controller != nullptr)
        {
            controller->setComponentHandler(nullptr);
            controller->terminate();
            controller.reset();
        }
        if (component != nullptr)
        {
            component->terminate();
            component.reset();
        }
        if (window != 0)
        {
            XDestroyWindow(display, window);
            window = 0;
        }
    }

    Window getWindow() const { return window; }

    // IPlugFrame
    tresult PLUGIN_API resizeView(IPlugView* resized, ViewRect* newSize) override
    {
        if (resized != view.get() || newSize == nullptr)
            return kInvalidArgument;
        XResizeWindow(display, window, static_cast<unsigned>(std::max(1, newSize->getWidth())),
                      static_cast<unsigned>(std::max(1, newSize->getHeight())));
        XSync(display, False);
        view->onSize(newSize);
        return kResultOk;
    }

    // IComponentHandler
    tresult PLUGIN_API beginEdit(Vst::ParamID id) override
    {
        // Each edit call prints exactly one line, so a reader can follow the begin, value and end
        // sequence of one gesture.
        say(prefix() + "begin " + parameterName(id));
        return kResultOk;
    }

    tresult PLUGIN_API performEdit(Vst::ParamID id, Vst::ParamValue value) override
    {
        // Zero-initialised, so a value the controller cannot format prints as an empty text.
        Vst::String128 text{};
        controller->getParamStringByValue(id, value, text);
        say(prefix() + parameterName(id) + " = " + utf8Of(text));
        return kResultOk;
    }

    tresult PLUGIN_API endEdit(Vst::ParamID id) override
    {
        say(prefix() + "end " + parameterName(id));
        return kResultOk;
    }

    // The host keeps no processing state that a restart would touch, so every flag is accepted and
    // ignored.
    tresult PLUGIN_API restartComponent(int32) override { return kResultOk; }

    // One object answers for the frame and the component handler, and passes on the shared run
    // loop; no reference is added, since none of these keep a count.
    tresult PLUGIN_API queryInterface(const TUID iid, void** object) override
    {
        if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, IPlugFrame::iid))
            *object = static_cast<IPlugFrame*>(this);
        else if (FUnknownPrivate::iidEqual(iid, Vst::IComponentHandler::iid))
            *object = static_cast<Vst::IComponentHandler*>(this);
        else if (FUnknownPrivate::iidEqual(iid, Linux::IRunLoop::iid))
            *object = &runLoop;
        else
        {
            *object = nullptr;
            return kNoInterface;
        }
        return kResultOk;
    }

    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

private:
    // Windows of N instances sit side by side with 40-pixel gaps: with a width of 600, instance 1
    // is at x 40 and instance 2 at x 680.
    void openWindow(const ViewRect& size)
    {
        const auto screen = DefaultScreen(display);
        XSetWindowAttributes attributes{};
        attributes.background_pixel = BlackPixel(display, screen);
        // Structure events are selected so that the wait below can see MapNotify.
        attributes.event_mask = StructureNotifyMask;
        const auto width = static_cast<unsigned>(std::max(1, size.getWidth()));
        const auto height = static_cast<unsigned>(std::max(1, size.getHeight()));
        window = XCreateWindow(display, RootWindow(display, screen), 40 + (number - 1) * (static_cast<int>(width) + 40),
                               40, width, height, 0, CopyFromParent, InputOutput, CopyFromParent,
                               CWBackPixel | CWEventMask, &attributes);

        const auto title = "Vastrel in an X11 host " + std::to_string(number);
        XStoreName(display, window, title.c_str());
        XClassHint classHint{const_cast<char*>("VastrelX11WindowHost"), const_cast<char*>("VastrelX11WindowHost")};
        XSetClassHint(display, window, &classHint);
        XWMHints hints{};
        // The input hint asks the window manager to give the window keyboard focus.
        hints.flags = InputHint | StateHint;
        hints.input = True;
        hints.initial_state = NormalState;
        XSetWMHints(display, window, &hints);
        XSizeHints position{};
        // The same position and size again as program-specified hints, for window managers that
        // place windows by these hints.
        position.flags = PPosition | PSize;
        position.x = 40 + (number - 1) * (static_cast<int>(width) + 40);
        position.y = 40;
        position.width = static_cast<int>(width);
        position.height = static_cast<int>(height);
        XSetWMNormalHints(display, window, &position);
        // With this protocol a close from the window manager arrives as a ClientMessage instead of
        // ending the connection; run's loop stops on it.
        auto deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
        XSetWMProtocols(display, window, &deleteWindow, 1);
        // Kept in a long because Xlib takes format-32 property data as an array of long.
        const long pid = ::getpid();
        XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&pid), 1);

        // Waits until the window is mapped before the view is attached; XWindowEvent blocks and
        // takes only this window's structure events, leaving others queued.
        XMapWindow(display, window);
        XEvent event{};
        do
            XWindowEvent(display, window, StructureNotifyMask, &event);
        while (event.type != MapNotify);
    }

    std::string prefix() const { return "instance " + std::to_string(number) + ": "; }

    // A linear search of the controller's parameters on every call; an id it does not list prints
    // as "parameter" and the number.
    std::string parameterName(Vst::ParamID id) const
    {
        for (int32 i = 0; i < controller->getParameterCount(); ++i)
        {
            Vst::ParameterInfo info{};
            if (controller->getParameterInfo(i, info) == kResultOk && info.id == id)
                return utf8Of(info.title);
        }
        return "parameter " + std::to_string(id);
    }

    // Returns false so that open can report and fail in one statement.
    bool fail(const char* what) const
    {
        std::fprintf(stderr, "instance %d: %s\n", number, what);
        return false;
    }

    int number;
    Display* display;
    RunLoop& runLoop;
    Window window = 0;
    Owned<Vst::IComponent> component;
    Owned<Vst::IEditController> controller;
    Owned<Vst::IConnectionPoint> componentPoint, controllerPoint;
    Owned<IPlugView> view;
};

// The plug-in's shared object in the bundle, opened with its module entry and left with its exit.
class Module
{
public:
    // For "/x/Vastrel.vst3" the stem is "Vastrel" and the library is
    // "/x/Vastrel.vst3/Contents/x86_64-linux/Vastrel.so". On any failure factory stays empty,
    // which run reports as no plug-in.
    explicit Module(const std::string& bundle)
    {
        const auto path = bundle + "/Contents/x86_64-linux/" + stemOf(bundle) + ".so";
        handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
        {
            std::fprintf(stderr, "cannot open %s: %s\n", path.c_str(), ::dlerror());
            return;
        }
        using Entry = bool (*)(void*);
        auto* entry = reinterpret_cast<Entry>(::dlsym(handle, "ModuleEntry"));
        using GetFactory = IPluginFactory* (*)();
        auto* getFactory = reinterpret_cast<GetFactory>(::dlsym(handle, "GetPluginFactory"));
        // The factory is fetched only after ModuleEntry succeeds; entered records that ModuleExit
        // is owed.
        if (entry == nullptr || getFactory == nullptr || ! entry(handle))
            return;
        entered = true;
        // The factory's reference is owned here and given back before ModuleExit.
        factory.reset(getFactory());
    }

    // The factory goes first, so ModuleExit runs with no host reference to it left.
    ~Module()
    {
        factory.reset();
        if (entered)
            if (auto* exit = reinterpret_cast<bool (*)()>(::dlsym(handle, "ModuleExit")))
                exit();
        // The plug-in's library stays loaded: its threads and atexit handlers may still need it.
    }

    IPluginFactory* getFactory() const { return factory.get(); }

private:
    // Trailing slashes are dropped before the last path part is taken; a name without ".vst3" is
    // used whole.
    static std::string stemOf(std::string bundle)
    {
        while (! bundle.empty() && bundle.back() == '/')
            bundle.pop_back();
        auto name = bundle.substr(bundle.find_last_of('/') + 1);
        return name.substr(0, name.rfind(".vst3"));
    }

    void* handle = nullptr;
    bool entered = false;
    Owned<IPluginFactory> factory;
};

// Takes the first class whose category is an audio effect and copies its 16-byte id; false when
// the factory lists none.
bool findAudioComponentClass(IPluginFactory& factory, TUID componentClass)
{
    for (int32 i = 0; i < factory.countClasses(); ++i)
    {
        PClassInfo info{};
        if (factory.getClassInfo(i, &info) == kResultOk && std::strcmp(info.category, kVstAudioEffectClass) == 0)
        {
            std::memcpy(componentClass, info.cid, sizeof(TUID));
            return true;
        }
    }
    return false;
}

// Returns 1 when the display, the plug-in or any instance fails, and 0 after a normal close.
int run(const std::string& bundle, int instanceCount)
{
    auto* display = XOpenDisplay(nullptr);
    if (display == nullptr)
    {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }

    // An instance that fails to open sets the status but does not stop the others from opening.
    int status = 0;
    {
        Module module(bundle);
        TUID componentClass{};
        if (module.getFactory() == nullptr || ! findAudioComponentClass(*module.getFactory(), componentClass))
        {
            std::fprintf(stderr, "no plug-in in %s\n", bundle.c_str());
            XCloseDisplay(display);
            return 1;
        }

        HostApplication host;
        RunLoop runLoop;
        // Held by pointer because each Instance is the frame its view keeps; growing a vector of
        // objects would move them.
        std::vector<std::unique_ptr<Instance>> instances;
        for (int number = 1; number <= instanceCount; ++number)
        {
            instances.push_back(std::make_unique<Instance>(number, display, runLoop));
            if (! instances.back()->open(*module.getFactory(), componentClass, host))
                status = 1;
        }

        const auto deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
        // "host ready" is printed only when every instance opened; otherwise the loop is skipped
        // and everything closes at once.
        bool closing = status != 0;
        if (! closing)
            say("host ready");
        while (! closing)
        {
            // Drains every queued event before waiting again; a delete request for any window
            // closes all instances.
            while (XPending(display) > 0)
            {
                XEvent event{};
                XNextEvent(display, &event);
                if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow)
                    closing = true;
            }
            if (! closing)
                runLoop.serve(ConnectionNumber(display));
        }
        // Instances close while the module, host and run loop still exist, and before the display
        // closes.
        instances.clear();
    }
    XCloseDisplay(display);
    return status;
}
} // namespace

// Exit codes: 2 for bad usage, otherwise what run returns.
int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    int instances = 1;
    // A non-numeric count after "--instances" reads as 0 and falls to the usage message below.
    const auto option = std::find(arguments.begin(), arguments.end(), "--instances");
    if (option != arguments.end() && option + 1 != arguments.end())
    {
        instances = std::atoi((option + 1)->c_str());
        arguments.erase(option, option + 2);
    }
    if (arguments.size() != 1 || instances < 1)
    {
        std::fprintf(stderr, "usage: VastrelX11WindowHost <bundle.vst3> [--instances N]\n");
        return 2;
    }
    return run(arguments.front(), instances);
}
