#include "ui/ThemeColours.h"
#include "support/ScratchFolder.h"
#include "ui/BoundedJson.h"
#include "ui/CustomThemeTemplate.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
using namespace vastrel::ui;

// The built-in theme table as published: number, key, display name, then the 32 colours by group.
const char* const builtInThemeRows[] = {
    "| 1 | `dark` | \"Dark\" | 0B0B0A 131617 1C2122 070808 | 556266 D7FF37 | F2F4E8 C5CDD3 97A4AD 586264 | C8F500 "
    "EDFF77 D7FF37 1A2700 55B9FF FF7A1A FF3C77 | FFB23E FF5E6C | F2F4E8 A8B2BE 39D4FF FF6AC1 C8F500 7AB8FF B98CFF | "
    "1C2122 263032 7A898E C8F500 F2F4E8 C8F500 |",
    "| 2 | `velvetReactor` | \"Velvet Reactor\" | 130018 1F0028 2A0035 0A0010 | 7E5E88 D7FF37 | EEE4F2 C8B8D0 988CA5 "
    "605068 | BF6BFF E3C5FF D89AFF 281245 55B9FF FF7A1A FF3C77 | FFB23E FF5E6C | F2F4E8 A8B2BE 39D4FF FF6AC1 C8F500 "
    "7AB8FF B98CFF | 2A0035 3D004D 988CA5 BF6BFF EEE4F2 BF6BFF |",
    "| 3 | `limeAfterimage` | \"Lime Afterimage\" | 101800 1A2700 253600 080C00 | 6E7C2E D7FF37 | EEF2E2 C8D0AE 98A57E "
    "5E6840 | C8F500 EDFF77 D7FF37 2A3D00 55B9FF FF7A1A FF3C77 | FFB23E FF5E6C | F2F4E8 A8B2BE 39D4FF FF6AC1 C8F500 "
    "7AB8FF B98CFF | 253600 344800 98A57E C8F500 EEF2E2 C8F500 |",
    "| 4 | `dataOrchid` | \"Data Orchid\" | 0E0030 18004A 250070 070018 | 6E5AB0 D7FF37 | E8E4F2 BDB5D8 8C85AB 554F70 "
    "| 9B6FFF CFB5FF B98CFF 1E0F4A 55B9FF FF7A1A FF3C77 | FFB23E FF5E6C | F2F4E8 A8B2BE 39D4FF FF6AC1 C8F500 7AB8FF "
    "B98CFF | 250070 320099 8C85AB 9B6FFF E8E4F2 9B6FFF |",
    "| 5 | `bunkerBloom` | \"Bunker Bloom\" | 161616 202020 2D2D2D 0D0D0D | 6E6E6E D7FF37 | EEEEEE C5C5C5 979797 "
    "5E5E5E | FF6AC1 FFB5DE FF8FCD 401029 55B9FF FF7A1A FF3C77 | FFB23E FF5E6C | F2F4E8 A8B2BE 39D4FF FF6AC1 C8F500 "
    "7AB8FF B98CFF | 2D2D2D 3D3D3D 979797 FF6AC1 EEEEEE FF6AC1 |",
    "| 6 | `terracottaPulse` | \"Terracotta Pulse\" | 1A0807 2A1110 3D1B19 0F0504 | 8A4A40 D7FF37 | F2E8E6 D3BBB6 "
    "A28B83 685550 | FF8A5C FFC5A8 FFA77A 44170D 55B9FF FF7A1A FF3C77 | FFB23E FF5E6C | F2F4E8 A8B2BE 39D4FF FF6AC1 "
    "C8F500 7AB8FF B98CFF | 3D1B19 4F2520 A28B83 FF8A5C F2E8E6 FF8A5C |",
    "| 7 | `halogenMint` | \"Halogen Mint\" | 001619 002429 00343C 000E10 | 3F8895 D7FF37 | E6F2F0 B0CECC 7E9F9D "
    "4F6E6C | 5EE7C2 B0FFEB 92F4D2 082E26 55B9FF FF7A1A FF3C77 | FFB23E FF5E6C | F2F4E8 A8B2BE 39D4FF FF6AC1 C8F500 "
    "7AB8FF B98CFF | 00343C 00444E 7E9F9D 5EE7C2 E6F2F0 5EE7C2 |",
    "| 8 | `saffronStatic` | \"Saffron Static\" | 1A1100 261900 382500 0D0800 | 7A551E D7FF37 | F2EDE0 D3C7A5 A59070 "
    "6B5840 | FFC857 FFE19E FFD685 3A2700 55B9FF FF7A1A FF3C77 | FFB23E FF5E6C | F2F4E8 A8B2BE 39D4FF FF6AC1 C8F500 "
    "7AB8FF B98CFF | 382500 4A3300 A59070 FFC857 F2EDE0 FFC857 |",
    "| 9 | `cobaltCathedral` | \"Cobalt Cathedral\" | 070C1F 101933 1A2A52 03060F | 4A6395 D7FF37 | E6EDF4 B5C0D8 "
    "8294B0 505C70 | 4F8FFF B5D0FF 97BBFF 0A1F44 55B9FF FF7A1A FF3C77 | FFB23E FF5E6C | F2F4E8 A8B2BE 39D4FF FF6AC1 "
    "C8F500 7AB8FF B98CFF | 1A2A52 243669 8294B0 4F8FFF E6EDF4 4F8FFF |",
    "| 10 | `oxbloodTape` | \"Oxblood Tape\" | 180408 26060C 380A12 0D0205 | 9B3D4D D7FF37 | F2E8E8 D8B5B5 A88282 "
    "6B5050 | E54A5C FFA8B0 FF7A8A 2D050A 55B9FF FF7A1A FF3C77 | FFB23E FF5E6C | F2F4E8 A8B2BE 39D4FF FF6AC1 C8F500 "
    "7AB8FF B98CFF | 380A12 4F0E18 A88282 E54A5C F2E8E8 E54A5C |",
    "| 11 | `forestCassette` | \"Forest Cassette\" | 081A08 122A12 1F3D1B 040D04 | 4D7E45 D7FF37 | E8F2E6 BED5B5 "
    "88A582 506850 | A8FF60 D5FFA0 C0FF80 1A3505 55B9FF FF7A1A FF3C77 | FFB23E FF5E6C | F2F4E8 A8B2BE 39D4FF FF6AC1 "
    "C8F500 7AB8FF B98CFF | 1F3D1B 2A4F22 88A582 A8FF60 E8F2E6 A8FF60 |",
    "| 12 | `saveIcon` | \"Save Icon\" | 0A1428 132238 1F3354 05091A | 6E89B0 D7FF37 | E8F1FB B8C7DE 8497B5 4F5C76 | "
    "4FB5FF A7D8FF FFD24A 062046 55B9FF FF7A1A FF3C77 | FFB23E FF5E6C | F2F4E8 A8B2BE 39D4FF FF6AC1 C8F500 7AB8FF "
    "B98CFF | 1F3354 2A446E 8FA3C0 4FB5FF E8F1FB FF7A1A |",
    "| 13 | `ombelEra` | \"Ombel Era\" | 1A1815 252320 3D3A30 100E0B | 9C9072 D7FF37 | F5EFDD D2C8AE 9F947A 645A48 | "
    "FFAA3A FFD58A FF6534 3D2A0A 55B9FF FF7A1A FF3C77 | FFB23E FF5E6C | F2F4E8 A8B2BE 39D4FF FF6AC1 C8F500 7AB8FF "
    "B98CFF | 3D3A30 4F4B3F B0A485 FFAA3A F5EFDD FFAA3A |",
    "| 14 | `vaporPlinth` | \"Vapor Plinth\" | 12082A 1E1042 2D1B5C 080018 | 7C68C8 D7FF37 | F6E8FF C8B5E2 9685B5 "
    "60547A | FF7BAA FFB8D4 7DE3FF 3D0828 55B9FF FF7A1A FF3C77 | FFB23E FF5E6C | F2F4E8 A8B2BE 39D4FF FF6AC1 C8F500 "
    "7AB8FF B98CFF | 2D1B5C 3F2980 9E85D6 FF7BAA F6E8FF FF7BAA |",
    "| 15 | `dcwWindow` | \"DCW Window\" | 10161A 192026 252D34 070A0D | 6F8088 D7FF37 | E8F0F2 B5C2C8 8898A0 556068 | "
    "4DE57A A0F4B8 E63125 0A2D1A 55B9FF FF7A1A FF3C77 | FFB23E FF5E6C | F2F4E8 A8B2BE 39D4FF FF6AC1 C8F500 7AB8FF "
    "B98CFF | 252D34 303A43 8898A0 4DE57A E8F0F2 4DE57A |",
    "| 16 | `ombelEraDay` | \"Ombel Era Day\" | E5DAC0 EFE5C9 DDD2B5 FAF6EA | 8A7A55 5F8000 | 1F1B14 4D442A 7D6F4F "
    "B5A789 | A65A00 4D2200 C42E1F FFE9B5 1E5C99 C24A00 B0156D | 8C6A00 B5151E | 2A1F0E 6B5F47 006B8C 9B1A6B 6B7300 "
    "1B4F8A 5F2B9C | DDD2B5 ECDDB0 8A7A55 A65A00 1F1B14 A65A00 |",
    "| 17 | `saveIconSticker` | \"Save Icon Sticker\" | ECEEF2 F5F6F9 DDE2EA FCFDFF | 8898B0 0058C9 | 0E1828 2D405A "
    "5C6E88 95A2B5 | 0073B5 003D6E E6A500 B8DCF5 1B5C9A B85100 A4156D | B07000 C71B25 | 1A2438 5C6B85 006A92 B12873 "
    "4F7000 143F7A 4C1F92 | DDE2EA EAEFF5 8898B0 0073B5 0E1828 0073B5 |",
    "| 18 | `vaporDaydream` | \"Vapor Daydream\" | FCE9E0 FEF1ED F5D6CC FFFCFB | B07898 C8156F | 2B1340 5A2D7F 8055A8 "
    "B89DCC | D62A8A 5C0F3A 1FA0CC FFD8E8 1A85B0 C24A1A B0156D | B57000 B81525 | 1F1338 6F5588 006D8E B0156D 6E7800 "
    "1B4FA0 5A1B9F | F5D6CC FFE5DC B07898 D62A8A 2B1340 D62A8A |",
};

struct ExpectedTheme
{
    juce::String key;
    juce::String displayName;
    std::vector<juce::uint32> colours;
};

ExpectedTheme parseRow(const juce::String& row)
{
    auto cells = juce::StringArray::fromTokens(row, "|", "");
    cells.trim();
    cells.removeEmptyStrings();

    ExpectedTheme theme;
    theme.key = cells[1].unquoted().removeCharacters("`");
    theme.displayName = cells[2].unquoted();
    for (int group = 3; group < cells.size(); ++group)
        for (const auto& hex : juce::StringArray::fromTokens(cells[group], " ", ""))
            if (hex.isNotEmpty())
                theme.colours.push_back(static_cast<juce::uint32>(hex.getHexValue32()));
    return theme;
}

juce::uint32 argbAt(int slot)
{
    return themeColourAt(slot).getARGB();
}

// Applies a theme from JSON text (for the cases that name their colours by group and key).
bool applyJsonText(const juce::String& text, juce::String* error = nullptr)
{
    return applyThemeJson(juce::JSON::parse(text), error);
}

std::vector<juce::uint32> paletteSnapshot()
{
    std::vector<juce::uint32> colours;
    for (int slot = 0; slot < themeRoleCount; ++slot)
        colours.push_back(argbAt(slot));
    return colours;
}

std::vector<juce::uint32> opaqueRecord(const ThemeRecord& record)
{
    std::vector<juce::uint32> colours;
    for (auto rgb : record.colours)
        colours.push_back(0xff000000u | rgb);
    return colours;
}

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
    ASSERT_EQ(std::size(builtInThemeRows), builtInThemes.size());

    for (size_t index = 0; index < builtInThemes.size(); ++index)
    {
        const auto expected = parseRow(builtInThemeRows[index]);
        ASSERT_EQ(expected.colours.size(), static_cast<size_t>(themeRoleCount)) << expected.key;
        EXPECT_EQ(expected.key, juce::String(builtInThemes[index].key));
        EXPECT_EQ(expected.displayName, juce::String(builtInThemes[index].displayName));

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
    ASSERT_TRUE(applyBuiltInTheme("saveIcon"));
    const auto before = paletteSnapshot();

    EXPECT_FALSE(applyBuiltInTheme("Dark"));
    EXPECT_FALSE(applyBuiltInTheme(""));
    EXPECT_EQ(paletteSnapshot(), before);

    EXPECT_TRUE(applyBuiltInTheme("untitled"));
    EXPECT_EQ(paletteSnapshot(), opaqueRecord(builtInThemes[1]));
}

TEST(ThemeColours, ValuesThatAreNotObjectsAreRefusedAndLeaveThePalette)
{
    ASSERT_TRUE(applyBuiltInTheme("halogenMint"));
    const auto before = paletteSnapshot();

    for (const juce::var& value : {juce::var("theme"), juce::var(42), juce::var(), juce::JSON::parse("{ not json")})
    {
        juce::String error;
        EXPECT_FALSE(applyThemeJson(value, &error)) << value.toString();
        EXPECT_EQ(error, "Theme JSON must be an object.");
        EXPECT_EQ(paletteSnapshot(), before);
        EXPECT_FALSE(applyThemeJson(value)); // no error text asked for
    }
}

TEST(ThemeColours, ObjectsStartFromDarkAndSetWhatTheyHoldValidly)
{
    const auto dark = opaqueRecord(darkThemeRecord());

    struct Case
    {
        const char* json;
        const char* group;
        const char* key;
        juce::uint32 expected; // the role's ARGB afterwards; every other role is "dark"
    };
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
    ASSERT_TRUE(applyJsonText(R"({"bg": {"surface": "40123456"}})"));
    EXPECT_EQ(themeColours.bg.surface.getAlpha(), 0x40);

    for (const auto& record : builtInThemes)
    {
        applyThemeRecord(record);
        for (int slot = 0; slot < themeRoleCount; ++slot)
            EXPECT_TRUE(themeColourAt(slot).isOpaque()) << record.key;
    }
}

TEST(ThemeColours, TheTemplateReadsBackAsDark)
{
    const auto text = vastrel::test::customThemeTemplate();
    ASSERT_EQ(text.length(), 815); // with line feeds; CR LF on disk makes it 824 bytes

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
    const juce::String tooDeep =
        juce::String::repeatedString("{\"a\":", 17) + "1" + juce::String::repeatedString("}", 17);
    const juce::String deepEnough =
        juce::String::repeatedString("{\"a\":", 16) + "1" + juce::String::repeatedString("}", 16);
    const juce::String oversized = "{\"name\": \"" + juce::String::repeatedString("x", 70 * 1024) + "\"}";

    for (const auto& text : {deepArrays, tooDeep, oversized})
    {
        const auto parsed = parseBoundedJson(text);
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
    ASSERT_TRUE(big.replaceWithText("[" + juce::String::repeatedString(" ", 70 * 1024) + "]"));
    EXPECT_TRUE(parseBoundedJsonFile(big).isVoid());
    EXPECT_TRUE(parseBoundedJsonFile(folder.getChildFile("missing.json")).isVoid());
    EXPECT_TRUE(parseBoundedJsonFile(folder).isVoid());

    folder.deleteRecursively();
}
