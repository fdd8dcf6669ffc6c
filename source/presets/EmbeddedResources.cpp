#include "presets/EmbeddedResources.h"

#include "processor/BoundedXml.h"

#include <BinaryData.h>

namespace vastrel::presets
{
juce::String resourceNameFor(const juce::String& fileName)
{
    return fileName.replaceCharacter('.', '_');
}

const char* embeddedResource(const juce::String& resourceName, int& dataSize)
{
    dataSize = 0;
    if (resourceName.isEmpty())
        return nullptr;

    const auto* data = BinaryData::getNamedResource(resourceName.toRawUTF8(), dataSize);
    if (data == nullptr)
        dataSize = 0;
    return data;
}

bool hasEmbeddedXml(const juce::String& xml)
{
    if (xml.isEmpty())
        return false;

    int size = 0;
    return embeddedResource(resourceNameFor(xml), size) != nullptr && size > 0;
}

std::unique_ptr<juce::XmlElement> loadEmbeddedXml(const juce::String& xml)
{
    if (xml.isEmpty())
        return nullptr;

    int size = 0;
    const auto* data = embeddedResource(resourceNameFor(xml), size);
    if (data == nullptr || size <= 0)
        return nullptr;

    return parseBoundedXml(data, static_cast<size_t>(size));
}
} // namespace vastrel::presets
