#pragma once

#include <juce_core/juce_core.h>

namespace vastrel::test
{
// A path of this test process's own that does not exist yet. It lies in the fresh HOME that each
// test process gets (TestMain) and goes with it: tests running in parallel processes never pick,
// create or delete each other's folders, as they could under one shared temporary folder.
inline juce::File scratchFolder(const juce::String& name)
{
    return juce::File::getSpecialLocation(juce::File::userHomeDirectory).getNonexistentChildFile(name, "", false);
}
} // namespace vastrel::test
