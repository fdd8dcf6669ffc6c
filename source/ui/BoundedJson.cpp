/*
 * Checks a JSON text against size and depth bounds before JUCE's recursive parser sees it.
 * readBoundedJson tests the byte length first, then the nesting depth, and parses only when both
 * pass, recording which check failed. parseBoundedJson keeps just the value, and
 * parseBoundedJsonFile turns away missing, empty or oversized files by their size before loading
 * them.
 */
#include "ui/BoundedJson.h"

#include <cstring>

namespace vastrel::ui
{
int jsonNestingDepth(const char* utf8, size_t size, int limit)
{
    int depth = 0;
    int deepest = 0;
    bool inString = false;

    for (size_t i = 0; i < size; ++i)
    {
        const char c = utf8[i];

        if (inString)
        {
            if (c == '\\')
                ++i; // the escaped character cannot end the string
            else if (c == '"')
                inString = false;
            continue;
        }

        if (c == '"')
        {
            inString = true;
        }
        else if (c == '[' || c == '{')
        {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit)
                return -1;
        }
        else if (c == ']' || c == '}')
        {
            // Stray closers clamp at zero instead of going negative: "]]][" stays at 0 through the
            // three closers, then the opener reaches depth 1.
            depth = std::max(0, depth - 1);
        }
    }

    return deepest;
}

BoundedJsonReading readBoundedJson(const juce::String& text, JsonBounds bounds)
{
    BoundedJsonReading reading;
    const auto* utf8 = text.toRawUTF8();
    // The bound counts UTF-8 bytes, not characters.
    const size_t size = std::strlen(utf8);

    if (size > bounds.maxBytes)
        reading.problem = BoundedJsonReading::tooLarge;
    else if (jsonNestingDepth(utf8, size, bounds.maxDepth) < 0)
        reading.problem = BoundedJsonReading::tooDeep;
    else if (const auto parsed = juce::JSON::parse(text, reading.value); parsed.failed())
    {
        reading.problem = BoundedJsonReading::notJson;
        reading.parserError = parsed.getErrorMessage();
        // Clears the value so that a refused text yields void.
        reading.value = juce::var();
    }

    return reading;
}

juce::var parseBoundedJson(const juce::String& text, JsonBounds bounds)
{
    return readBoundedJson(text, bounds).value;
}

juce::var parseBoundedJsonFile(const juce::File& file, JsonBounds bounds)
{
    // An empty file returns void without being parsed.
    if (! file.existsAsFile() || file.getSize() <= 0 || static_cast<juce::uint64>(file.getSize()) > bounds.maxBytes)
        return {};

    return parseBoundedJson(file.loadFileAsString(), bounds);
}
} // namespace vastrel::ui
