/*
 * Runs the standalone program for end-to-end tests. It starts its own Xvfb server and an openbox
 * window manager, then the program with a fresh temporary HOME, in that order, each step only if
 * the one before it succeeded. The destructor stops them in reverse order and deletes the home
 * folder. Each subprocess is a Subprocess, which spawns with posix_spawnp and is terminated when
 * destroyed. Input is sent and windows are found through xdotool, and pictures are taken with
 * import. Points given in the editor's design space are shifted into window coordinates by
 * editorArea, which startProgram() measures from the window's size.
 */
#include "StandaloneSession.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Passed to posix_spawnp, so each child inherits this process's environment.
extern char** environ;

namespace vastrel::e2e
{
namespace
{
constexpr int designWidth = 1332;
constexpr int designHeight = 900;

bool programExists(const juce::String& name)
{
    // Looks in every PATH folder in turn; an empty PATH finds nothing.
    for (const auto& folder :
         juce::StringArray::fromTokens(juce::SystemStats::getEnvironmentVariable("PATH", {}), ":", {}))
        if (juce::File(folder).getChildFile(name).existsAsFile())
            return true;
    return false;
}

void pause(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// xdotool takes the name as a regular expression; the titles hold '?' and '.'.
juce::String exactTitle(const juce::String& title)
{
    // Anchors and escapes the title so that only an exact match is found; for example, "Replace
    // preset?" becomes ^Replace preset\?$.
    juce::String pattern("^");
    for (auto c : title)
    {
        if (juce::String("\\^$.|?*+()[]{}").containsChar(c))
            pattern << "\\";
        pattern << juce::String::charToString(c);
    }
    return pattern + "$";
}

// Reads one key from xdotool's --shell output; for example, the line WIDTH=1400 gives 1400. A
// missing key gives −1.
int shellValue(const juce::String& text, const juce::String& key)
{
    for (const auto& line : juce::StringArray::fromLines(text))
        if (line.startsWith(key + "="))
            return line.fromFirstOccurrenceOf("=", false, false).getIntValue();
    return -1;
}
} // namespace

Subprocess::Subprocess(const juce::StringArray& arguments, bool readOutput)
{
    // argv points into these strings, so they must outlive the spawn call.
    std::vector<std::string> strings;
    for (const auto& argument : arguments)
        strings.push_back(argument.toStdString());
    std::vector<char*> argv;
    for (auto& string : strings)
        argv.push_back(string.data());
    argv.push_back(nullptr);

    int pipeEnds[2] = {-1, -1};
    // If the pipe cannot be made, nothing is spawned.
    if (readOutput && ::pipe(pipeEnds) != 0)
        return;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (readOutput)
    {
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        // The child closes both of its own pipe ends once the write end is on stdout, so only that
        // descriptor keeps the pipe open.
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    }
    else
    {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    // stderr always goes to /dev/null, so a chatty tool cannot fill a pipe nobody reads.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    pid_t child = -1;
    if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0)
        pid = child;
    posix_spawn_file_actions_destroy(&actions);

    if (readOutput)
    {
        ::close(pipeEnds[1]);
        output = pipeEnds[0];
    }
}

Subprocess::~Subprocess()
{
    terminate();
    if (output >= 0)
        ::close(output);
}

juce::String Subprocess::readAll()
{
    juce::MemoryOutputStream text;
    char buffer[4096];
    // Reads until end-of-file, so it returns only after the child has closed its output, usually
    // on exit.
    for (ssize_t n; output >= 0 && (n = ::read(output, buffer, sizeof(buffer))) > 0;)
        text.write(buffer, static_cast<size_t>(n));
    return text.toUTF8();
}

juce::String Subprocess::readLine()
{
    std::string line;
    char c = 0;
    // One byte at a time until a newline or end-of-file; the newline is not kept.
    while (output >= 0 && ::read(output, &c, 1) == 1 && c != '\n')
        line += c;
    return juce::String(line);
}

bool Subprocess::waitForExit(int timeoutMs)
{
    // True at once when nothing was started or the child has already been reaped.
    if (pid <= 0)
        return true;
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMs);
    for (;;)
    {
        int status = 0;
        // Polls without blocking every 20 ms. Clearing pid after reaping makes later calls and
        // terminate() do nothing.
        if (::waitpid(pid, &status, WNOHANG) == pid)
        {
            pid = -1;
            return true;
        }
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        pause(20);
    }
}

void Subprocess::terminate()
{
    if (pid <= 0)
        return;
    // Terminated rather than killed: the X server removes its lock and socket files only then.
    ::kill(pid, SIGTERM);
    // Waits up to 5 s for a clean exit, then kills and waits up to 5 s more.
    if (! waitForExit(5000))
    {
        ::kill(pid, SIGKILL);
        waitForExit(5000);
    }
}

juce::String missingPrerequisite()
{
    // Reports the first missing prerequisite in this order; an empty result means all are present.
    for (const auto* program : {"Xvfb", "openbox", "xdotool", "xprop", "import"})
        if (! programExists(program))
            return juce::String(program) + " is not installed";
    if (! standaloneProgram().existsAsFile())
        return "the standalone program is not built";
    return {};
}

juce::File standaloneProgram()
{
    // Two folders up from the test executable, trying the build configurations in this order; an
    // empty File if none is built.
    const auto build =
        juce::File::getSpecialLocation(juce::File::currentExecutableFile).getParentDirectory().getParentDirectory();
    for (const auto* config : {"Release", "RelWithDebInfo", "Debug", "MinSizeRel"})
    {
        const auto candidate =
            build.getChildFile("Vastrel_artefacts").getChildFile(config).getChildFile("Standalone/Vastrel");
        if (candidate.existsAsFile())
            return candidate;
    }
    return {};
}

StandaloneSession::StandaloneSession(const juce::StringArray& environment)
{
    // A fresh folder each time, so the program starts with no saved settings or presets.
    home = juce::File::getSpecialLocation(juce::File::tempDirectory)
               .getNonexistentChildFile("vastrel-e2e-home", "", false);
    home.createDirectory();
    // On failure, error already holds the reason set by the step that failed.
    if (startServer() && startWindowManager())
        startProgram(environment);
}

StandaloneSession::~StandaloneSession()
{
    program.reset();
    windowManager.reset();
    server.reset();
    home.deleteRecursively();
}

bool StandaloneSession::startServer()
{
    // A display number of its own, far from :0: JUCE in this test process connects to ":0.0" when
    // DISPLAY is unset, and would lose its connection when this server goes.
    const int first = 100 + static_cast<int>(::getpid() % 100);
    for (int n = first; n < first + 100; ++n)
    {
        const juce::File lock("/tmp/.X" + juce::String(n) + "-lock");
        const juce::File socket("/tmp/.X11-unix/X" + juce::String(n));
        // Skips display numbers whose lock file or socket already exists.
        if (lock.exists() || socket.exists())
            continue;

        server = std::make_unique<Subprocess>(
            juce::StringArray{"Xvfb", ":" + juce::String(n), "-screen", "0", "2000x1300x24", "-nolisten", "tcp"},
            false);
        // The server counts as ready once its socket appears, within 10 s.
        if (server->started() && waitFor([&] { return socket.exists(); }, 10000))
        {
            display = ":" + juce::String(n);
            return true;
        }
        server.reset();
    }
    error = "Xvfb did not start";
    return false;
}

bool StandaloneSession::startWindowManager()
{
    windowManager = std::make_unique<Subprocess>(juce::StringArray{"env", "DISPLAY=" + display, "openbox"}, false);
    // Once the window manager is running, the root window has this property.
    if (! waitFor([this] { return run({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id"); }, 10000))
    {
        error = "openbox did not start";
        return false;
    }
    return true;
}

bool StandaloneSession::startProgram(const juce::StringArray& environment)
{
    juce::StringArray arguments;
    arguments.add("env");
    arguments.add("DISPLAY=" + display);
    arguments.add("HOME=" + home.getFullPathName());
    // Extra variables come after DISPLAY and HOME, so a caller can override them.
    arguments.addArray(environment);
    arguments.add(standaloneProgram().getFullPathName());

    program = std::make_unique<Subprocess>(arguments, false);
    if (! program->started())
    {
        error = "the standalone did not start";
        return false;
    }

    const auto pid = juce::String(program->getPid());
    juce::String found;
    waitFor(
        [&]
        {
            // The program's first visible window; searching by pid keeps other windows out.
            found = run({"xdotool", "search", "--onlyvisible", "--pid", pid})
                        .trim()
                        .upToFirstOccurrenceOf("\n", false, false);
            return found.isNotEmpty();
        },
        20000);
    if (found.isEmpty())
    {
        error = "the standalone showed no window";
        return false;
    }

    // Openbox maps the window first and gives it its size a moment later.
    int width = 0, height = 0;
    waitFor(
        [&]
        {
            const auto geometry = run({"xdotool", "getwindowgeometry", "--shell", found});
            width = shellValue(geometry, "WIDTH");
            height = shellValue(geometry, "HEIGHT");
            return width >= designWidth && height >= designHeight;
        },
        10000);
    if (width < designWidth || height < designHeight)
    {
        error = "the window is " + juce::String(width) + " x " + juce::String(height);
        return false;
    }

    // The editor fills the window below JUCE's title bar, inside an equal border on three sides.
    const int border = (width - designWidth) / 2;
    editorArea = {border, height - designHeight - border, designWidth, designHeight};
    windowId = found;
    pause(500); // the first paint
    return true;
}

juce::String StandaloneSession::run(juce::StringArray arguments, int timeoutMs) const
{
    // Every tool run here goes to this session's display, not to the test's own.
    arguments.insert(0, "DISPLAY=" + display);
    arguments.insert(0, "env");
    Subprocess process(arguments, true);
    // The output is read before the wait, so the timeout only starts once the tool has closed its
    // output.
    const auto output = process.readAll();
    process.waitForExit(timeoutMs);
    return output;
}

bool StandaloneSession::waitFor(const std::function<bool()>& check, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMs);
    for (;;)
    {
        // The check runs at least once, then every 100 ms until the deadline passes.
        if (check())
            return true;
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        pause(100);
    }
}

juce::Point<int> StandaloneSession::toWindow(juce::Point<int> designPoint) const
{
    return designPoint + editorArea.getPosition();
}

void StandaloneSession::click(juce::Point<int> designPoint, int button)
{
    const auto at = toWindow(designPoint);
    // Coordinates are relative to the program's window; button 3 is the right button.
    run({"xdotool", "mousemove", "--window", windowId, juce::String(at.x), juce::String(at.y), "click",
         juce::String(button)});
    pause(200);
}

void StandaloneSession::moveMouseAway()
{
    // Over the canvas, where nothing shows a tooltip over the header.
    const auto at = toWindow({660, 450});
    run({"xdotool", "mousemove", "--window", windowId, juce::String(at.x), juce::String(at.y)});
    pause(100);
}

void StandaloneSession::keys(const juce::StringArray& keyNames)
{
    // 80 ms between keys.
    juce::StringArray arguments{"xdotool", "key", "--delay", "80"};
    arguments.addArray(keyNames);
    run(arguments);
    pause(200);
}

void StandaloneSession::type(const juce::String& text)
{
    // Typed into whichever window has focus, 40 ms between characters.
    run({"xdotool", "type", "--delay", "40", text});
    pause(200);
}

juce::String StandaloneSession::waitForWindow(const juce::String& title, int timeoutMs)
{
    juce::String found;
    waitFor(
        [&]
        {
            found = run({"xdotool", "search", "--onlyvisible", "--name", exactTitle(title)})
                        .trim()
                        .upToFirstOccurrenceOf("\n", false, false);
            return found.isNotEmpty();
        },
        timeoutMs);
    // An empty result means no match within the timeout.
    if (found.isNotEmpty())
        pause(300); // mapped, then focused by the window manager
    return found;
}

bool StandaloneSession::waitUntilGone(const juce::String& title, int timeoutMs)
{
    return waitFor(
        [&] {
            return run({"xdotool", "search", "--onlyvisible", "--name", exactTitle(title)}).trim().isEmpty();
        },
        timeoutMs);
}

void StandaloneSession::clickInWindow(const juce::String& window, juce::Point<int> point)
{
    // The point is in the given window's own coordinates, not the design space.
    run({"xdotool", "mousemove", "--window", window, juce::String(point.x), juce::String(point.y), "click", "1"});
    pause(200);
}

juce::Image StandaloneSession::editorPicture()
{
    const auto file = home.getChildFile("window.png");
    // The old file is deleted first, so a failed capture gives an invalid picture rather than the
    // previous one.
    file.deleteFile();
    run({"import", "-window", windowId, "png:" + file.getFullPathName()});
    const auto picture = juce::ImageFileFormat::loadFrom(file);
    // Invalid when the capture failed or is too small to contain the editor.
    if (! picture.isValid() || ! picture.getBounds().contains(editorArea))
        return {};
    return picture.getClippedImage(editorArea);
}
} // namespace vastrel::e2e
