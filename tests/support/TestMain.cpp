#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <string>

namespace
{
// Settings, user presets and themes live under HOME: every run gets a fresh one so that no test
// reads or writes the user's own files.
void useFreshHomeFolder()
{
    std::string pattern = "/tmp/vastrel-tests-XXXXXX";
    if (const char* folder = ::mkdtemp(pattern.data()))
        ::setenv("HOME", folder, 1);
}
} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    useFreshHomeFolder();
    // JUCE's message manager must exist for timers, parameter listeners and components.
    const juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
