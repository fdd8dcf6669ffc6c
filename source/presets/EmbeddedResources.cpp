#include "presets/EmbeddedResources.h"

#include "common/BoundedXml.h"

#include <BinaryData.h>

namespace vastrel::presets
{
juce::String resourceNameFor(const juce::String& fileName)
{
    return fileName.replaceCharacter('.', '_');
}

// The table's lookup compares hashes only, so the empty name is refused here rather than left to
// whatever its hash (0) might match.
const char* embeddedResource(const juce::String& resourceName, int& dataSize)
{
    dataSize = 0;
    if (resourceName.isEmpty())
        return nullptr;

    return BinaryData::getNamedResource(resourceName.toRawUTF8(), dataSize);
}

bool hasEmbeddedXml(const juce::String& xml)
{
    int size = 0;
    return embeddedResource(resourceNameFor(xml), size) != nullptr && size > 0;
}

std::unique_ptr<juce::XmlElement> loadEmbeddedXml(const juce::String& xml)
{
    int size = 0;
    const auto* data = embeddedResource(resourceNameFor(xml), size);
    return data != nullptr ? parseBoundedXml(data, static_cast<size_t>(size)) : nullptr;
}
} // namespace vastrel::presets
