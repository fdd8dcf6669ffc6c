/*
 * Builds inputs for the preset browser tests: a Catalogue parsed from an XML manifest assembled
 * from plain structs, PNG bytes of one colour, a copy of such bytes whose header claims other
 * dimensions, and a scratch folder for preview files. PreviewFolder makes a temporary root the
 * working directory for its lifetime, so relative paths under presets/previews resolve into it,
 * and restores the previous directory before deleting the root.
 */
#include "BrowserFixture.h"

#include <zlib.h>

namespace vastrel::test
{
presets::Catalogue makeCatalogue(std::initializer_list<TestCategory> categories)
{
    juce::XmlElement root("presetManifest");
    root.setAttribute("version", "1");
    for (const auto& category : categories)
    {
        auto* element = root.createNewChildElement("category");
        element->setAttribute("id", category.id);
        element->setAttribute("name", juce::String::fromUTF8(category.name));
        // displayCount is set from the presets given, so the manifest's count matches the preset
        // children written below it.
        element->setAttribute("displayCount", int(category.presets.size()));
        for (const auto& preset : category.presets)
        {
            auto* entry = element->createNewChildElement("preset");
            entry->setAttribute("xml", preset.xml);
            entry->setAttribute("flagship", preset.flagship ? "true" : "false");
            entry->setAttribute("displayName", preset.displayName);
            entry->createNewChildElement("description")->addTextElement(juce::String::fromUTF8(preset.description));
            if (preset.signaturePairs > 0)
            {
                auto* signature = entry->createNewChildElement("signature");
                // Pairs are numbered from 1, so three pairs give "label 1"/"value 1" through
                // "label 3"/"value 3".
                for (int i = 0; i < preset.signaturePairs; ++i)
                {
                    auto* pair = signature->createNewChildElement("pair");
                    pair->setAttribute("label", "label " + juce::String(i + 1));
                    pair->setAttribute("value", "value " + juce::String(i + 1));
                }
            }
            entry->createNewChildElement("preview")->setAttribute("src", preset.preview);
        }
    }
    return presets::Catalogue(root.toString());
}

juce::MemoryBlock makePngBytes(int width, int height, juce::Colour colour)
{
    juce::Image image(juce::Image::ARGB, width, height, false);
    image.clear(image.getBounds(), colour);
    juce::MemoryOutputStream stream;
    juce::PNGImageFormat().writeImageToStream(image, stream);
    return stream.getMemoryBlock();
}

juce::MemoryBlock withHeaderSize(const juce::MemoryBlock& png, juce::uint32 width, juce::uint32 height)
{
    // Works on a copy. The input must be a whole PNG: 8 signature bytes, the IHDR length at 8, its
    // type at 12, width at 16, height at 20, five one-byte fields at 24 to 28, then the CRC at 29.
    auto bytes = png;
    auto* data = static_cast<juce::uint8*>(bytes.getData());
    const auto put = [](juce::uint8* at, juce::uint32 value)
    {
        // Big-endian, as PNG stores it: 100000 (0x000186A0) is written as 00 01 86 A0.
        for (int i = 0; i < 4; ++i)
            at[i] = juce::uint8(value >> (24 - 8 * i));
    };
    put(data + 16, width);
    put(data + 20, height);
    // The checksum covers the chunk type and data: 4 + 13 bytes from offset 12.
    put(data + 29, juce::uint32(crc32(0, data + 12, 17)));
    return bytes;
}

PreviewFolder::PreviewFolder() : previousWorkingDirectory(juce::File::getCurrentWorkingDirectory())
{
    previews().createDirectory();
    root.getFile().setAsCurrentWorkingDirectory();
}

PreviewFolder::~PreviewFolder()
{
    // The old working directory is restored before deletion, so the folder being removed is no
    // longer the current directory.
    previousWorkingDirectory.setAsCurrentWorkingDirectory();
    root.getFile().deleteRecursively();
}

juce::File PreviewFolder::previews() const
{
    return root.getFile().getChildFile("presets").getChildFile("previews");
}

juce::File PreviewFolder::write(const juce::String& name, const juce::MemoryBlock& bytes) const
{
    const auto file = previews().getChildFile(name);
    file.replaceWithData(bytes.getData(), bytes.getSize());
    return file;
}
} // namespace vastrel::test
