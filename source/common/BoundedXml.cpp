#include "common/BoundedXml.h"

#include <cstring>

namespace vastrel
{
namespace
{
// Skips from `i` past the first occurrence of `terminator`; returns the size when there is none.
size_t skipPast(const char* text, size_t size, size_t i, const char* terminator)
{
    const size_t length = std::strlen(terminator);
    for (; i + length <= size; ++i)
        if (std::memcmp(text + i, terminator, length) == 0)
            return i + length;
    return size;
}

bool startsWith(const char* text, size_t size, size_t i, const char* prefix)
{
    const size_t length = std::strlen(prefix);
    return i + length <= size && std::memcmp(text + i, prefix, length) == 0;
}

// Skips an opening tag from its '<' to its '>' (quoted attribute values may hold '>').
// Reports whether the tag closes itself ("/>").
size_t skipOpeningTag(const char* text, size_t size, size_t i, bool& selfClosing)
{
    char quote = 0;
    selfClosing = false;
    for (++i; i < size; ++i)
    {
        const char c = text[i];
        if (quote != 0)
        {
            if (c == quote)
                quote = 0;
        }
        else if (c == '"' || c == '\'')
        {
            quote = c;
        }
        else if (c == '>')
        {
            selfClosing = text[i - 1] == '/';
            return i + 1;
        }
    }
    return size;
}
} // namespace

int xmlNestingDepth(const char* text, size_t size, int limit)
{
    int depth = 0;
    int deepest = 0;
    size_t i = 0;

    while (i < size)
    {
        if (text[i] != '<')
        {
            ++i;
            continue;
        }

        if (startsWith(text, size, i, "<!--"))
            i = skipPast(text, size, i + 4, "-->");
        else if (startsWith(text, size, i, "<![CDATA["))
            i = skipPast(text, size, i + 9, "]]>");
        else if (startsWith(text, size, i, "<?"))
            i = skipPast(text, size, i + 2, "?>");
        else if (startsWith(text, size, i, "<!"))
            i = skipPast(text, size, i + 2, ">");
        else if (startsWith(text, size, i, "</"))
        {
            depth = std::max(0, depth - 1);
            i = skipPast(text, size, i + 2, ">");
        }
        else
        {
            bool selfClosing = false;
            i = skipOpeningTag(text, size, i, selfClosing);
            // A self-closing element still costs the parser one level while it is read.
            deepest = std::max(deepest, depth + 1);
            if (! selfClosing)
                ++depth;
            if (deepest > limit)
                return -1;
        }
    }

    return deepest;
}

std::unique_ptr<juce::XmlElement> parseBoundedXml(const char* utf8, size_t size, XmlBounds bounds)
{
    if (utf8 == nullptr || size == 0 || size > bounds.maxBytes)
        return nullptr;

    if (xmlNestingDepth(utf8, size, bounds.maxDepth) < 0)
        return nullptr;

    return juce::parseXML(juce::String::fromUTF8(utf8, static_cast<int>(size)));
}

std::unique_ptr<juce::XmlElement> parseBoundedXml(const juce::String& text, XmlBounds bounds)
{
    const auto utf8 = text.toRawUTF8();
    return parseBoundedXml(utf8, std::strlen(utf8), bounds);
}

std::unique_ptr<juce::XmlElement> parseBoundedXmlFile(const juce::File& file, XmlBounds bounds)
{
    if (! file.existsAsFile() || file.getSize() <= 0 || static_cast<size_t>(file.getSize()) > bounds.maxBytes)
        return nullptr;

    juce::MemoryBlock contents;
    if (! file.loadFileAsData(contents))
        return nullptr;

    return parseBoundedXml(static_cast<const char*>(contents.getData()), contents.getSize(), bounds);
}
} // namespace vastrel
