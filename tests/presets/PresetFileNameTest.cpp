#include "ui/PresetFileName.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace
{
using vastrel::ui::maxPresetFileStemBytes;
using vastrel::ui::sanitisePresetFileName;

juce::String utf8(const char* text)
{
    return juce::String::fromUTF8(text);
}

juce::String repeated(const char* piece, int times)
{
    return juce::String::repeatedString(utf8(piece), times);
}

size_t utf8Bytes(const juce::String& text)
{
    return text.getNumBytesAsUTF8();
}

// Hosts run plug-ins in whatever C locale they set, often "C", where the C library classifies no
// letter beyond ASCII. The stems must not depend on it.
class InCLocale
{
public:
    InCLocale() : previous(std::setlocale(LC_ALL, nullptr)) { std::setlocale(LC_ALL, "C"); }
    ~InCLocale() { std::setlocale(LC_ALL, previous.c_str()); }

private:
    std::string previous;
};
} // namespace

TEST(PresetFileName, NamesBecomeStemsThatReadLikeThemInAnyLocale)
{
    const InCLocale cLocale;
    const struct
    {
        const char* name;
        const char* stem;
    } cases[] = {
        {"Bass: Deep/Low", "Bass_ Deep_Low"},
        {"A/B", "A_B"},
        {"A:B", "A_B"}, // the same file as "A/B": saving one over the other asks first
        {"snake_case-v1.2", "snake_case-v1.2"},
        {"  Lead 2  ", "Lead 2"},
        {"", "preset"},
        {"   ", "preset"},
        {"*?<>|\"'", "_______"},
        {"a\tb", "a_b"},
        {"caf\xc3\xa9", "caf\xc3\xa9"}, // é
        {"Stra\xc3\x9f"
         "e",
         "Stra\xc3\x9f"
         "e"},                                                                            // ß
        {"\xd0\x91\xd0\xb0\xd1\x81", "\xd0\x91\xd0\xb0\xd1\x81"},                         // Cyrillic
        {"\xe4\xbd\x8e\xe9\x9f\xb3 2", "\xe4\xbd\x8e\xe9\x9f\xb3 2"},                     // CJK
        {"\xe3\x83\x99\xe3\x83\xbc\xe3\x82\xb9", "\xe3\x83\x99\xe3\x83\xbc\xe3\x82\xb9"}, // katakana, long vowel mark
        {"\xd8\xa8\xd8\xa7\xd8\xb3", "\xd8\xa8\xd8\xa7\xd8\xb3"},                         // Arabic
        {"\xf0\xa0\x80\x80", "\xf0\xa0\x80\x80"}, // CJK extension B, beyond the BMP
        {"a\xc2\xa0"
         "b",
         "a_b"}, // no-break space
        {"A\xe2\x88\x95"
         "B",
         "A_B"},                   // division slash, looks like '/'
        {"x\xef\xbc\xbcy", "x_y"}, // full-width backslash
        {"a\xc3\x97"
         "b",
         "a_b"}, // multiplication sign, a range of one code point
        {"abc\xe2\x80\xae"
         "def",
         "abc_def"},                         // right-to-left override
        {"Bass \xf0\x9f\x8e\xb8", "Bass _"}, // emoji
        {"\xe3\x80\x8c"
         "x"
         "\xe3\x80\x8d",
         "_x_"}, // CJK brackets
    };

    for (const auto& c : cases)
        EXPECT_EQ(sanitisePresetFileName(utf8(c.name)), utf8(c.stem)) << c.name;
}

TEST(PresetFileName, NoStemCanLeaveTheFolderOrHideTheFile)
{
    const struct
    {
        const char* name;
        const char* stem;
    } cases[] = {
        {"../../x", "___.._x"},         {"..", "__"}, {".", "_"},     {".hidden", "_hidden"},
        {"/etc/passwd", "_etc_passwd"}, {"~", "_"},   {"~/x", "__x"}, {"C:\\Presets\\x", "C__Presets_x"},
        {"a/../../b", "a_.._.._b"},
    };

    for (const auto& c : cases)
        EXPECT_EQ(sanitisePresetFileName(c.name), juce::String(c.stem)) << c.name;
}

TEST(PresetFileName, OverLongNamesAreCutAtACharacterBoundary)
{
    const struct
    {
        juce::String name;
        juce::String stem;
    } cases[] = {
        {repeated("a", 300), repeated("a", maxPresetFileStemBytes)},
        // Two bytes each after one: the cut falls inside a character and takes it out whole.
        {"a" + repeated("\xc3\xa9", 100), "a" + repeated("\xc3\xa9", (maxPresetFileStemBytes - 1) / 2)},
        {repeated("\xe4\xbd\x8e", 100), repeated("\xe4\xbd\x8e", maxPresetFileStemBytes / 3)},
        {repeated("\xf0\xa0\x80\x80", 100), repeated("\xf0\xa0\x80\x80", maxPresetFileStemBytes / 4)},
    };

    for (const auto& c : cases)
    {
        const auto stem = sanitisePresetFileName(c.name);
        EXPECT_EQ(stem, c.stem);
        EXPECT_LE(utf8Bytes(stem), static_cast<size_t>(maxPresetFileStemBytes));
    }
}
