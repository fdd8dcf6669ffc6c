#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace vastrel::presets
{
// The resource name of an embedded file: every '.' becomes '_' ("init_clean.xml" -> "init_clean_xml").
juce::String resourceNameFor(const juce::String& fileName);

// The bytes of an embedded resource by its resource name; null (and size 0) when there is none.
const char* embeddedResource(const juce::String& resourceName, int& dataSize);

bool hasEmbeddedXml(const juce::String& xml);
std::unique_ptr<juce::XmlElement> loadEmbeddedXml(const juce::String& xml);
} // namespace vastrel::presets
