#include "common/BoundedXml.h"

#include <cstring>

namespace vastrel
{
namespace
{
// Real elements hold at most a handful; the bound keeps the check below cheap on any text.
constexpr int maxAttributesPerElement = 64;

// The position of the first occurrence of `what` from `from` on; the size when there is none.
size_t indexOf(const char* text, size_t size, size_t from, const char* what)
{
    const size_t length = std::strlen(what);
    for (size_t i = from; i + length <= size; ++i)
        if (std::memcmp(text + i, what, length) == 0)
            return i;
    return size;
}

// Skips from `i` past the first occurrence of `terminator`; returns the size when there is none.
size_t skipPast(const char* text, size_t size, size_t i, const char* terminator)
{
    const size_t at = indexOf(text, size, i, terminator);
    return at == size ? size : at + std::strlen(terminator);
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

// Two things JUCE's parser handles unsafely, neither of which it writes itself: an instruction
// ("<?") inside an element that text follows makes it loop for ever, and a document type brings
// in its entity expansion. An instruction may only stand before the first element; the search runs
// over the raw text, quotes and comments included, so that it cannot read the text otherwise than
// the parser does.
bool holdsParserTraps(const char* text, size_t size)
{
    if (indexOf(text, size, 0, "<!DOCTYPE") < size)
        return true;

    size_t firstElement = 0;
    while (firstElement < size && (text[firstElement] != '<' || startsWith(text, size, firstElement, "<?") ||
                                   startsWith(text, size, firstElement, "<!")))
        ++firstElement;
    return indexOf(text, size, firstElement, "<?") < size;
}

// JUCE's parser keeps every copy of a repeated attribute, and a value tree made from the element
// reads the first copy but saves the last: a state would load one value and save another. Such text
// is not well-formed XML, so it is refused like any that fails to parse.
bool attributesAreDistinct(const juce::XmlElement& element)
{
    const int count = element.getNumAttributes();
    if (count > maxAttributesPerElement)
        return false;

    juce::StringArray names;
    for (int i = 0; i < count; ++i)
        names.add(element.getAttributeName(i));
    names.removeDuplicates(false);
    if (names.size() != count)
        return false;

    for (const auto* child : element.getChildIterator())
        if (! attributesAreDistinct(*child))
            return false;
    return true;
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

    // JUCE's parser steps over a multi-byte character by its first byte alone: a broken sequence
    // makes it read past the end of the text or walk back and forth for ever.
    if (! juce::CharPointer_UTF8::isValidString(utf8, static_cast<int>(size)) || holdsParserTraps(utf8, size))
        return nullptr;

    auto root = juce::parseXML(juce::String::fromUTF8(utf8, static_cast<int>(size)));
    if (root != nullptr && ! attributesAreDistinct(*root))
        return nullptr;
    return root;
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
