/*
 * Tests the global theme palette: each built-in theme applies its published row, JSON objects
 * start from the dark record and overlay the colours they hold, and bounded JSON parsing refuses
 * text that is too large or too deeply nested. The helpers read the palette slot by slot through
 * themeColourAt, so every comparison covers all themeRoleCount roles in slot order. Records hold
 * RGB only, and opaqueRecord turns them into the ARGB form the palette reports. All tests share
 * one palette, so each test applies a known theme first and compares snapshots to show that
 * refused input left it untouched.
 */
#include "ui/ThemeColours.h"
#include "support/ScratchFolder.h"
#include "ui/BoundedJson.h"
#include "ui/CustomThemeTemplate.h"
#include "ui/PublishedThemes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
using namespace vastrel::ui;
using namespace vastrel::test;

// Reads the live palette as ARGB, so the comparisons also check alpha, not just RGB.
juce::uint32 argbAt(int slot)
{
    return themeColourAt(slot).getARGB();
}

// Applies a theme from JSON text (for the cases that name their colours by group and key).
bool applyJsonText(const juce::String& text, juce::String* error = nullptr)
{
    return applyThemeJson(juce::JSON::parse(text), error);
}

// Collects every role in slot order; equal snapshots taken before and after a refused apply show
// that no role changed.
std::vector<juce::uint32> paletteSnapshot()
{
    std::vector<juce::uint32> colours;
    for (int slot = 0; slot < themeRoleCount; ++slot)
        colours.push_back(argbAt(slot));
    return colours;
}

// Record colours are bare RGB, and OR-ing in 0xff000000 gives the opaque ARGB the palette reports:
// 0x0b0b0a becomes 0xff0b0b0a.
std::vector<juce::uint32> opaqueRecord(const ThemeRecord& record)
{
    std::vector<juce::uint32> colours;
    for (auto rgb : record.colours)
        colours.push_back(0xff000000u | rgb);
    return colours;
}

// Matches group and key by exact std::string comparison, so case matters; returns -1 when no role
// matches, and callers assert against that.
int slotOf(const char* group, const char* key)
{
    for (int slot = 0; slot < themeRoleCount; ++slot)
        if (std::string(themeRoleNames[static_cast<size_t>(slot)].group) == group &&
            std::string(themeRoleNames[static_cast<size_t>(slot)].key) == key)
            return slot;
    return -1;
}

} // namespace

TEST(ThemeColours, EveryBuiltInThemeAppliesItsPublishedColours)
{
    // The rows table and the theme list are paired by index, so their lengths must agree.
    ASSERT_EQ(std::size(builtInThemeRows), builtInThemes.size());

    for (size_t index = 0; index < builtInThemes.size(); ++index)
    {
        const auto expected = parseRow(builtInThemeRows[index]);
        // Asserting here stops the colour loop below from indexing past a short row.
        ASSERT_EQ(expected.colours.size(), static_cast<size_t>(themeRoleCount)) << expected.key;
        EXPECT_EQ(expected.key, juce::String(builtInThemes[index].key));
        EXPECT_EQ(expected.displayName, juce::String(builtInThemes[index].displayName));

        // Applying by key also checks that the key lookup finds each theme.
        ASSERT_TRUE(applyBuiltInTheme(expected.key)) << expected.key;
        for (int slot = 0; slot < themeRoleCount; ++slot)
            EXPECT_EQ(argbAt(slot), 0xff000000u | expected.colours[static_cast<size_t>(slot)])
                << expected.key << " " << themeRoleNames[static_cast<size_t>(slot)].group << "."
                << themeRoleNames[static_cast<size_t>(slot)].key;
    }
}

TEST(ThemeColours, StartUpPaletteDerivesTheControlGroupFromDark)
{
    const auto& startUp = startUpThemeColours();
    const auto& dark = darkThemeRecord();

    EXPECT_EQ(startUp.bg.ground.getARGB(), 0xff000000u | dark.colours[0]);
    EXPECT_EQ(startUp.source.dcw2.getARGB(), 0xff000000u | dark.colours[25]);
    // The control group is not copied from the record's control slots; fillActive and border below
    // differ from them.
    EXPECT_EQ(startUp.control.fill.getARGB(), 0xff1c2122u);
    EXPECT_EQ(startUp.control.fillActive.getARGB(), 0xff2c3132u); // not the record's 263032
    EXPECT_EQ(startUp.control.border.getARGB(), 0xff556266u);     // border.hair, not 7A898E
    EXPECT_EQ(startUp.control.borderHover.getARGB(), 0xffc8f500u);
    EXPECT_EQ(startUp.control.text.getARGB(), 0xfff2f4e8u);
    EXPECT_EQ(startUp.control.value.getARGB(), 0xffc8f500u);
    EXPECT_EQ(layoutGridColour.getARGB(), 0xfff2f4e8u);
}

TEST(ThemeColours, KeysAreExactAndUntitledMeansVelvetReactor)
{
    // A theme other than dark gives a distinct palette, so the snapshot can show that the refused
    // keys changed nothing.
    ASSERT_TRUE(applyBuiltInTheme("saveIcon"));
    const auto before = paletteSnapshot();

    // Key lookup is case-sensitive, and an empty key matches no theme.
    EXPECT_FALSE(applyBuiltInTheme("Dark"));
    EXPECT_FALSE(applyBuiltInTheme(""));
    EXPECT_EQ(paletteSnapshot(), before);

    // "untitled" is accepted and yields the palette of the record at index 1, not a theme of its
    // own.
    EXPECT_TRUE(applyBuiltInTheme("untitled"));
    EXPECT_EQ(paletteSnapshot(), opaqueRecord(builtInThemes[1]));
}

TEST(ThemeColours, ValuesThatAreNotObjectsAreRefusedAndLeaveThePalette)
{
    ASSERT_TRUE(applyBuiltInTheme("halogenMint"));
    const auto before = paletteSnapshot();

    // A string, a number, a void var and the result of parsing malformed text all fail the object
    // test with the same message.
    for (const juce::var& value : {juce::var("theme"), juce::var(42), juce::var(), juce::JSON::parse("{ not json")})
    {
        juce::String error;
        EXPECT_FALSE(applyThemeJson(value, &error)) << value.toString();
        EXPECT_EQ(error, "Theme JSON must be an object.");
        EXPECT_EQ(paletteSnapshot(), before);
        // The error pointer is optional, and passing none must still refuse the value.
        EXPECT_FALSE(applyThemeJson(value)); // no error text asked for
    }
}

TEST(ThemeColours, ObjectsStartFromDarkAndSetWhatTheyHoldValidly)
{
    // Each case expects the whole dark palette with exactly one slot replaced.
    const auto dark = opaqueRecord(darkThemeRecord());

    struct Case
    {
        const char* json;
        const char* group;
        const char* key;
        juce::uint32 expected; // the role's ARGB afterwards; every other role is "dark"
    };
    // The cases show the accepted forms: whitespace around the value is trimmed, a single '#' is
    // optional, six hex digits get full alpha, and eight digits keep their own alpha ("80ff0000"
    // gives 0x80ff0000). A whole number such as 123456 gives 0xff123456. A value in any other form
    // leaves dark's 0xffc8f500. Group and key names match case-sensitively, and a group that is
    // not an object sets nothing.
    const Case cases[] = {
        {"{}", "bg", "ground", 0xff0b0b0au},
        {"[1, 2, 3]", "bg", "ground", 0xff0b0b0au}, // an array passes the object test and sets nothing
        {R"({"accent": {"primary": "#ff0000"}})", "accent", "primary", 0xffff0000u},
        {R"({"accent": {"primary": "ff0000"}})", "accent", "primary", 0xffff0000u},
        {R"({"accent": {"primary": "#FF0000"}})", "accent", "primary", 0xffff0000u},
        {R"({"accent": {"primary": "#AbCdEf"}})", "accent", "primary", 0xffabcdefu}, // digits of either case
        {R"({"accent": {"primary": "  #00ff00 "}})", "accent", "primary", 0xff00ff00u},
        {R"({"accent": {"primary": "#zz0000"}})", "accent", "primary", 0xff000000u},
        {R"({"accent": {"primary": "80ff0000"}})", "accent", "primary", 0x80ff0000u},
        {R"({"accent": {"primary": "#ff000000"}})", "accent", "primary", 0xff000000u},
        {R"({"accent": {"primary": 123456}})", "accent", "primary", 0xff123456u},
        {R"({"accent": {"primary": 1.5}})", "accent", "primary", 0xffc8f500u},
        {R"({"accent": {"primary": "#ABC"}})", "accent", "primary", 0xffc8f500u},
        {R"({"accent": {"primary": "abc"}})", "accent", "primary", 0xffc8f500u},
        {R"({"accent": {"primary": "##00ff00"}})", "accent", "primary", 0xffc8f500u},
        {R"({"accent": {"Primary": "#ff0000"}})", "accent", "primary", 0xffc8f500u},
        {R"({"Accent": {"primary": "#ff0000"}})", "accent", "primary", 0xffc8f500u},
        {R"({"accent": "#ff0000"})", "accent", "primary", 0xffc8f500u},
        {R"({"accent": [ "#ff0000" ]})", "accent", "primary", 0xffc8f500u},
        {R"({"name": "x", "control": {"fillActive": "#102030"}})", "control", "fillActive", 0xff102030u},
    };

    for (const auto& c : cases)
    {
        // Start from a theme that shares nothing with "dark": none of it may survive.
        ASSERT_TRUE(applyBuiltInTheme("saveIcon"));
        // Every object is accepted, even when it holds no valid colour, so the call returns true
        // in each case.
        EXPECT_TRUE(applyJsonText(c.json)) << c.json;

        auto expected = dark;
        const int slot = slotOf(c.group, c.key);
        ASSERT_GE(slot, 0);
        expected[static_cast<size_t>(slot)] = c.expected;
        EXPECT_EQ(paletteSnapshot(), expected) << c.json;
    }
}

TEST(ThemeColours, JsonThemesMayBeTranslucentBuiltInOnesNever)
{
    // An eight-digit value from JSON keeps its alpha, here 0x40.
    ASSERT_TRUE(applyJsonText(R"({"bg": {"surface": "40123456"}})"));
    EXPECT_EQ(themeColours.bg.surface.getAlpha(), 0x40);

    for (const auto& record : builtInThemes)
    {
        // Records are applied directly, so every record is checked whether or not a key reaches
        // it.
        applyThemeRecord(record);
        for (int slot = 0; slot < themeRoleCount; ++slot)
            EXPECT_TRUE(themeColourAt(slot).isOpaque()) << record.key;
    }
}

TEST(ThemeColours, TheTemplateReadsBackAsDark)
{
    const auto text = vastrel::test::customThemeTemplate();
    ASSERT_EQ(text.length(), 815); // with line feeds; CR LF on disk makes it 824 bytes

    // Starting from another theme shows that the template resets every slot to dark.
    ASSERT_TRUE(applyBuiltInTheme("vaporDaydream"));
    ASSERT_TRUE(applyThemeJson(parseBoundedJson(text)));
    EXPECT_EQ(paletteSnapshot(), opaqueRecord(darkThemeRecord()));
}

TEST(ThemeColours, OutsizedOrDeeplyNestedThemeTextIsRefusedSilently)
{
    ASSERT_TRUE(applyBuiltInTheme("ombelEra"));
    const auto before = paletteSnapshot();

    // Tens of thousands of '[' overflow the stack of JUCE's recursive parser; this must not reach it.
    const juce::String deepArrays = juce::String::repeatedString("[", 35 * 1024);
    // Seventeen nested objects are refused and the sixteen below are accepted, which pins the
    // bound at 16 levels.
    const juce::String tooDeep =
        juce::String::repeatedString("{\"a\":", 17) + "1" + juce::String::repeatedString("}", 17);
    const juce::String deepEnough =
        juce::String::repeatedString("{\"a\":", 16) + "1" + juce::String::repeatedString("}", 16);
    // Seventy kilobytes of otherwise valid JSON, refused on size alone.
    const juce::String oversized = "{\"name\": \"" + juce::String::repeatedString("x", 70 * 1024) + "\"}";

    for (const auto& text : {deepArrays, tooDeep, oversized})
    {
        const auto parsed = parseBoundedJson(text);
        // Refused text comes back as a void var with no error text, and applying it then fails
        // like any other non-object.
        EXPECT_TRUE(parsed.isVoid());
        EXPECT_FALSE(applyThemeJson(parsed));
        EXPECT_EQ(paletteSnapshot(), before);
    }

    EXPECT_TRUE(parseBoundedJson(deepEnough).isObject());
}

TEST(ThemeColours, NestingCountsOnlyBracketsOutsideStrings)
{
    struct Case
    {
        const char* json;
        int depth;
    };
    // The depth is the most brackets open at once: {"a": [1, {"b": []}]} opens {, [, { and [ to
    // reach 4. Brackets inside strings do not count. An escaped quote does not end a string, but
    // an escaped backslash leaves the quote after it free to close the string. Text with no
    // brackets has depth 0.
    const Case cases[] = {
        {"", 0},
        {"42", 0},
        {"[]", 1},
        {R"({"a": [1, {"b": []}]})", 4},
        {R"({"a": "[[[[[[{{{{"})", 1},
        {R"({"a": "quote \" then [[[["})", 1},
        {R"({"a": "backslash \\", "b": [[]]})", 3},
    };

    for (const auto& c : cases)
        EXPECT_EQ(jsonNestingDepth(c.json, std::strlen(c.json), 64), c.depth) << c.json;

    // The third argument is the limit; once the depth passes it, -1 is returned instead of the
    // depth.
    EXPECT_EQ(jsonNestingDepth("[[[", 3, 2), -1);
}

TEST(ThemeColours, ThemeFilesAreBoundedBeforeTheyAreRead)
{
    const auto folder = vastrel::test::scratchFolder("vastrel-theme-files");
    ASSERT_TRUE(folder.createDirectory());

    const auto theme = folder.getChildFile("theme.json");
    // A byte-order mark in front is fine, as it is for juce::File::loadFileAsString.
    ASSERT_TRUE(theme.replaceWithText(vastrel::test::customThemeTemplate(), false, true));
    EXPECT_TRUE(parseBoundedJsonFile(theme).isObject());

    const auto big = folder.getChildFile("big.json");
    // The file is valid JSON but over the size bound, so the bound must apply to the file before
    // parsing.
    ASSERT_TRUE(big.replaceWithText("[" + juce::String::repeatedString(" ", 70 * 1024) + "]"));
    EXPECT_TRUE(parseBoundedJsonFile(big).isVoid());
    // A missing file and a directory both give void rather than an error.
    EXPECT_TRUE(parseBoundedJsonFile(folder.getChildFile("missing.json")).isVoid());
    EXPECT_TRUE(parseBoundedJsonFile(folder).isVoid());

    folder.deleteRecursively();
}
