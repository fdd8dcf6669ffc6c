#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace vastrel
{
// States and preset files come from outside. JUCE's XML parser recurses once per nested element
// and overflows the stack on a few tens of thousands of them, which would take the host down, so
// every such text passes these bounds before it is parsed. Real states and presets are a few
// kilobytes deep three elements.
struct XmlBounds
{
    size_t maxBytes = 1 << 20;
    int maxDepth = 64;
};

// The deepest element nesting in the text, or -1 once it passes `limit` (the scan stops there).
int xmlNestingDepth(const char* text, size_t size, int limit);

// Parses UTF-8 text as XML when it lies within the bounds; null when it does not, when it fails to
// parse, and for what JUCE's parser handles unsafely and never writes: text that is not valid
// UTF-8, a document type, an instruction ("<?") after the first element, an element that repeats
// an attribute or holds more than 64.
std::unique_ptr<juce::XmlElement> parseBoundedXml(const char* utf8, size_t size, XmlBounds bounds = {});
std::unique_ptr<juce::XmlElement> parseBoundedXml(const juce::String& text, XmlBounds bounds = {});

// Reads a file with the same bounds (the size is checked before anything is read).
std::unique_ptr<juce::XmlElement> parseBoundedXmlFile(const juce::File& file, XmlBounds bounds = {});
} // namespace vastrel
