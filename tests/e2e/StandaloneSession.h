#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// Drives the real standalone program the way a user would, in a private X server: Xvfb with
// openbox as window manager (JUCE's standalone window needs one), xdotool for the mouse and keys,
// ImageMagick's import for pictures of the window. Nothing of the test's own display or home
// folder is touched: the program runs with a fresh HOME.
namespace vastrel::e2e
{
// Why the session cannot run here (a missing program or standalone build); empty when it can.
juce::String missingPrerequisite();

// The standalone next to the test program's build (build/Vastrel_artefacts/<config>/Standalone).
juce::File standaloneProgram();

// A program started with its arguments (no shell), its standard output read through a pipe or
// thrown away, and its standard error thrown away.
class Subprocess
{
public:
    Subprocess(const juce::StringArray& arguments, bool readOutput);
    ~Subprocess();

    bool started() const noexcept { return pid > 0; }
    int getPid() const noexcept { return pid; }
    // Everything up to the end of the output (the program closed it or ended).
    juce::String readAll();
    juce::String readLine();
    bool waitForExit(int timeoutMs);
    // SIGTERM, then SIGKILL when it does not end in time.
    void terminate();

private:
    int pid = -1;
    int output = -1;
};

class StandaloneSession
{
public:
    // Starts the X server, the window manager and the program, and waits for its window. Extra
    // environment variables for the program as NAME=value.
    explicit StandaloneSession(const juce::StringArray& environment = {});
    ~StandaloneSession();

    bool isRunning() const { return windowId.isNotEmpty(); }
    const juce::File& getHome() const { return home; }
    juce::String getError() const { return error; }

    // Points in the editor's design space (1332 x 900 at 100 %).
    void click(juce::Point<int> designPoint, int button = 1);
    void moveMouseAway();
    void keys(const juce::StringArray& keyNames);
    void type(const juce::String& text);

    // A top-level window of the program with exactly this title; empty when none shows within the
    // timeout.
    juce::String waitForWindow(const juce::String& title, int timeoutMs = 5000);
    bool waitUntilGone(const juce::String& title, int timeoutMs = 5000);
    // Clicks a point of another window (a dialog), in that window's own coordinates.
    void clickInWindow(const juce::String& window, juce::Point<int> point);

    // The editor's picture, in design pixels; invalid when it could not be taken.
    juce::Image editorPicture();

    // Runs a program against the session's display; its standard output.
    juce::String run(juce::StringArray arguments, int timeoutMs = 10000) const;

    // Polls until the check passes or the time is up; the last result.
    static bool waitFor(const std::function<bool()>& check, int timeoutMs = 5000);

private:
    bool startServer();
    bool startWindowManager();
    bool startProgram(const juce::StringArray& environment);
    juce::Point<int> toWindow(juce::Point<int> designPoint) const;

    juce::String display;
    juce::File home;
    std::unique_ptr<Subprocess> server, windowManager, program;
    juce::String windowId;
    juce::Rectangle<int> editorArea; // inside the program's window
    juce::String error;
};
} // namespace vastrel::e2e
