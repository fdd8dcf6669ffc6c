#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace vastrel::fuzz
{
// One reader of outside data followed by what uses its result: a host state restored and played, a
// preset file loaded and played, a theme file applied and painted. The libFuzzer programs
// (FuzzerMain.cpp) and the corpus replay test drive the same targets.
class FuzzTarget
{
public:
    virtual ~FuzzTarget() = default;

    // Runs one input. Empty when it was handled soundly, else what went wrong. A crash, a
    // sanitizer report or a hang are the other ways an input fails.
    virtual juce::String run(const juce::uint8* data, size_t size) = 0;
};

// The targets by name, which is also the name of their seed folder under tests/fuzz/corpus.
const juce::StringArray& fuzzTargetNames(); // "state", "preset", "theme"

// Null for a name that is not in the list. Needs JUCE's message manager (components, timers).
std::unique_ptr<FuzzTarget> makeFuzzTarget(const juce::String& name);

std::unique_ptr<FuzzTarget> makeStateBlobTarget();
std::unique_ptr<FuzzTarget> makePresetFileTarget();
std::unique_ptr<FuzzTarget> makeThemeFileTarget();
} // namespace vastrel::fuzz
