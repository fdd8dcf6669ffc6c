#include "ui/PresetFileName.h"

#include <algorithm>
#include <iterator>

namespace vastrel::ui
{
namespace
{
struct CodePointRange
{
    juce::juce_wchar first, last;
};

// What is not a letter or digit above ASCII: punctuation, symbols, spaces, invisible format and
// control characters, private use and surrogates. A full character-class table would be exact but
// runs to hundreds of ranges; this list keeps the letters of every script and lets nothing through
// that is blank, invisible, or punctuation of the common scripts. A few letter-like symbols inside
// the symbol blocks (such as the degree-Celsius sign) become '_' with them.
// clang-format off
constexpr CodePointRange nonLetterRanges[] = {
    {0x0080, 0x00A9}, {0x00AB, 0x00B4}, {0x00B6, 0x00B9}, {0x00BB, 0x00BF}, // C1 controls, Latin-1 signs (keeps ª µ º)
    {0x00D7, 0x00D7}, {0x00F7, 0x00F7},                                     // × ÷
    {0x037E, 0x037E}, {0x0387, 0x0387},                                     // Greek question mark, ano teleia
    {0x055A, 0x055F}, {0x0589, 0x058A},                                     // Armenian punctuation
    {0x05BE, 0x05BE}, {0x05C0, 0x05C0}, {0x05C3, 0x05C3}, {0x05C6, 0x05C6}, {0x05F3, 0x05F4}, // Hebrew
    {0x0600, 0x060F}, {0x061B, 0x061F}, {0x066A, 0x066D}, {0x06D4, 0x06D4}, {0x06DD, 0x06DE}, // Arabic
    {0x070F, 0x070F}, {0x0890, 0x0891}, {0x08E2, 0x08E2},                   // Syriac and Arabic format marks
    {0x0964, 0x0965}, {0x0970, 0x0970},                                     // Devanagari dandas
    {0x0E3F, 0x0E3F}, {0x0E4F, 0x0E4F}, {0x0E5A, 0x0E5B},                   // Thai
    {0x1680, 0x1680}, {0x180E, 0x180E},                                     // Ogham space, Mongolian separator
    {0x2000, 0x2BFF}, // spaces, bidi controls, punctuation, currency, arrows, maths, box drawing, dingbats ...
    {0x2E00, 0x2E7F}, // supplemental punctuation
    {0x3000, 0x3004}, {0x3008, 0x3020}, {0x3030, 0x3030}, {0x303D, 0x303F}, // CJK punctuation (keeps 々 〆 〇)
    {0xD800, 0xF8FF}, // surrogates, private use
    {0xFD3E, 0xFD3F}, {0xFDD0, 0xFDEF},                                     // ornate parentheses, non-characters
    {0xFE00, 0xFE1F}, {0xFE30, 0xFE6F}, {0xFEFF, 0xFEFF},                   // variation selectors, CJK forms, BOM
    {0xFF00, 0xFF0F}, {0xFF1A, 0xFF20}, {0xFF3B, 0xFF40}, {0xFF5B, 0xFF65}, // full-width punctuation
    {0xFFE0, 0xFFFF}, // full-width signs, specials
    {0x1F000, 0x1FAFF},                                                     // emoji and pictographs
    {0xE0000, 0xE01EF},                                                     // tags, variation selectors
    {0xF0000, 0x10FFFF},                                                    // supplementary private use
};
// clang-format on

bool isAsciiLetterOrDigit(juce::juce_wchar c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool keepsInFileName(juce::juce_wchar c)
{
    return isPresetNameLetterOrDigit(c) || c == ' ' || c == '-' || c == '.' || c == '_';
}

int utf8Length(juce::juce_wchar c)
{
    return static_cast<int>(juce::CharPointer_UTF8::getBytesRequiredFor(c));
}
} // namespace

bool isPresetNameLetterOrDigit(juce::juce_wchar character)
{
    if (character < 0x80)
        return isAsciiLetterOrDigit(character);
    if (character > 0x10FFFF)
        return false;

    // The ranges are sorted: find the last one that starts at or before the character.
    const auto after =
        std::upper_bound(std::begin(nonLetterRanges), std::end(nonLetterRanges), character,
                         [](juce::juce_wchar c, const CodePointRange& range) { return c < range.first; });
    return after == std::begin(nonLetterRanges) || character > std::prev(after)->last;
}

juce::String sanitisePresetFileName(const juce::String& name)
{
    const auto trimmed = name.trim();
    if (trimmed.isEmpty())
        return "preset";

    juce::String stem;
    int bytes = 0;
    bool leading = true;
    for (auto text = trimmed.getCharPointer(); ! text.isEmpty(); ++text)
    {
        auto c = *text;
        if (! keepsInFileName(c) || (leading && c == '.'))
            c = '_';
        leading = leading && *text == '.';

        bytes += utf8Length(c);
        if (bytes > maxPresetFileStemBytes)
            break;
        stem += c;
    }
    return stem;
}
} // namespace vastrel::ui
