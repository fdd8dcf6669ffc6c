#pragma once

#include "presets/Catalogue.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>

namespace vastrel::test
{
// One preset of a test manifest. The xml names a real embedded preset unless the test wants an
// unavailable one.
struct TestPreset
{
    const char* xml;
    const char* displayName;
    const char* description;
    bool flagship = false;
    int signaturePairs = 0;
    const char* preview = "";
};

struct TestCategory
{
    const char* id;
    const char* name;
    std::initializer_list<TestPreset> presets;
};

// A catalogue built from a manifest holding exactly these categories and presets.
presets::Catalogue makeCatalogue(std::initializer_list<TestCategory> categories);

// The bytes of a PNG of one colour (straight alpha), as JUCE writes it.
juce::MemoryBlock makePngBytes(int width, int height, juce::Colour colour);

// Rewrites the IHDR's width and height and its checksum, so that only the dimensions are wrong.
juce::MemoryBlock withHeaderSize(const juce::MemoryBlock& png, juce::uint32 width, juce::uint32 height);

// A temporary folder that is the working directory while it lives, with a "presets/previews"
// folder to put preview files in.
class PreviewFolder
{
public:
    PreviewFolder();
    ~PreviewFolder();

    juce::File previews() const;
    juce::File write(const juce::String& name, const juce::MemoryBlock& bytes) const;

private:
    juce::TemporaryFile root;
    juce::File previousWorkingDirectory;
};
} // namespace vastrel::test
