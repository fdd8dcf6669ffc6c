#pragma once

#include <juce_core/juce_core.h>

namespace vastrel::ui
{
// Theme files and the theme text kept in the settings come from outside. JUCE's JSON parser
// recurses once per nested array or object and overflows the stack on a few tens of thousands of
// '[', which would take the host down, so such a text passes these bounds before it is parsed.
// A real theme is under 1 KB and two levels deep.
struct JsonBounds
{
    size_t maxBytes = 64 * 1024;
    int maxDepth = 16;
};

// The deepest nesting of arrays and objects in the text, or -1 once it passes `limit` (the scan
// stops there). Brackets inside strings do not count.
int jsonNestingDepth(const char* utf8, size_t size, int limit);

// What a bounded read of a JSON text found.
struct BoundedJsonReading
{
    enum Problem
    {
        none,
        tooLarge, // more bytes than the bounds allow
        tooDeep,  // nested deeper than the bounds allow
        notJson   // JUCE's parser refused it (it reads an object or an array at the top only)
    };

    juce::var value; // void unless the problem is none
    Problem problem = none;
    juce::String parserError; // JUCE's own words for a text that is not JSON, such as "1:8: error: Expected ':'"
};

BoundedJsonReading readBoundedJson(const juce::String& text, JsonBounds bounds = {});

// Parses the text as JSON when it lies within the bounds; a void var when it does not, or when it
// does not parse (the same value JUCE's parser gives for a broken text).
juce::var parseBoundedJson(const juce::String& text, JsonBounds bounds = {});

// Reads a file with the same bounds (the size is checked before anything is read; byte-order marks
// are recognised as by juce::File::loadFileAsString).
juce::var parseBoundedJsonFile(const juce::File& file, JsonBounds bounds = {});
} // namespace vastrel::ui
