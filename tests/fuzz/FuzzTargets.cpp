/*
 * Maps each fuzz target name to its factory; the names in the list and the branches must match,
 * and an unknown name gives null.
 */
#include "FuzzTargets.h"

namespace vastrel::fuzz
{
const juce::StringArray& fuzzTargetNames()
{
    static const juce::StringArray names{"state", "preset", "theme"};
    return names;
}

std::unique_ptr<FuzzTarget> makeFuzzTarget(const juce::String& name)
{
    if (name == "state")
        return makeStateBlobTarget();
    if (name == "preset")
        return makePresetFileTarget();
    if (name == "theme")
        return makeThemeFileTarget();
    return nullptr;
}
} // namespace vastrel::fuzz
