#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <dlfcn.h>

#include <cstdlib>
#include <string>

namespace
{
// Settings, user presets and themes live under HOME: every run gets a fresh one so that no test
// reads or writes the user's own files. Returns the folder, or an empty file when none was made.
juce::File useFreshHomeFolder()
{
    std::string pattern = "/tmp/vastrel-tests-XXXXXX";
    const char* folder = ::mkdtemp(pattern.data());
    if (folder == nullptr)
        return {};
    ::setenv("HOME", folder, 1);
    return juce::File(folder);
}

// JUCE loads libXcursor when it makes a cursor and unloads it at shutdown, which leaves the
// library's cursor cache unreachable: LeakSanitizer would report it as a leak of an unknown module.
// Held loaded for the whole run, the cache stays reachable as it is in a program.
void keepCursorLibraryLoaded()
{
    if (std::getenv("DISPLAY") != nullptr)
        ::dlopen("libXcursor.so.1", RTLD_NOW | RTLD_NODELETE);
}
} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const auto home = useFreshHomeFolder();
    keepCursorLibraryLoaded();
    int result = 0;
    {
        // JUCE's message manager must exist for timers, parameter listeners and components.
        const juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }
    // ctest starts the program once per test: without this every run would leave a folder behind.
    if (home != juce::File())
        home.deleteRecursively();
    return result;
}
