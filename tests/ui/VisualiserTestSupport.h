#pragma once

#include "UiEvents.h"
#include "support/BareParameterState.h"
#include "support/RepaintCounter.h"
#include "support/Snapshot.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

// What the visualiser and envelope tests share: input, repaint counting, bare parameter states and
// snapshots for review.
namespace vastrel::test
{
// Snapshots for a person to look at (never compared by pixels): $VASTREL_SNAPSHOT_DIR, or a folder
// in the temporary directory.
inline juce::File snapshotFolder()
{
    if (const char* folder = std::getenv("VASTREL_SNAPSHOT_DIR"))
        return juce::File(juce::String::fromUTF8(folder));
    return juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("vastrel-snapshots");
}

inline bool writeSnapshot(juce::Component& component, const juce::String& name)
{
    return writeComponentPng(component, snapshotFolder().getChildFile(name + ".png"), 2.0f);
}
} // namespace vastrel::test
