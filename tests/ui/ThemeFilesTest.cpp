#include "ui/ThemeFiles.h"
#include "ui/ThemeColours.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using namespace vastrel::ui;

// The template as users receive it, line by line.
const char* const templateLines[] = {
    "{",
    "  \"name\": \"Custom\",",
    "  \"bg\": { \"ground\": \"#0b0b0a\", \"surface\": \"#131617\", \"surface2\": \"#1c2122\", \"panel\": \"#070808\" "
    "},",
    "  \"border\": { \"hair\": \"#556266\", \"focus\": \"#d7ff37\" },",
    "  \"text\": { \"primary\": \"#f2f4e8\", \"secondary\": \"#c5cdd3\", \"tertiary\": \"#97a4ad\", \"disabled\": "
    "\"#586264\" },",
    "  \"accent\": { \"primary\": \"#c8f500\", \"primaryText\": \"#edff77\", \"hero\": \"#d7ff37\", \"selection\": "
    "\"#1a2700\", \"modRing\": \"#55b9ff\", \"ember\": \"#ff7a1a\", \"live\": \"#ff3c77\" },",
    "  \"semantic\": { \"warn\": \"#ffb23e\", \"error\": \"#ff5e6c\" },",
    "  \"source\": { \"velocity\": \"#f2f4e8\", \"key\": \"#a8b2be\", \"modwheel\": \"#39d4ff\", \"aftertouch\": "
    "\"#ff6ac1\", \"lfo1\": \"#c8f500\", \"dcw1\": \"#7ab8ff\", \"dcw2\": \"#b98cff\" },",
    "  \"control\": { \"fill\": \"#1c2122\", \"fillActive\": \"#263032\", \"border\": \"#7a898e\", \"borderHover\": "
    "\"#c8f500\", \"text\": \"#f2f4e8\", \"value\": \"#c8f500\" }",
    "}",
};

std::string expectedTemplateBytes()
{
    std::string bytes;
    for (const auto* line : templateLines)
        bytes += (bytes.empty() ? "" : "\r\n") + std::string(line);
    return bytes;
}

class ThemeFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = juce::File::createTempFile("theme-files");
        ASSERT_TRUE(folder.createDirectory());
        applyThemeRecord(builtInThemes[5]); // a palette no case below asks for
    }

    void TearDown() override
    {
        folder.deleteRecursively();
        applyThemeRecord(darkThemeRecord());
    }

    juce::File write(const juce::String& name, const std::string& bytes) const
    {
        auto file = folder.getChildFile(name);
        EXPECT_TRUE(file.replaceWithData(bytes.data(), bytes.size()));
        return file;
    }

    juce::File folder;
};

TEST_F(ThemeFilesTest, TheTemplateIsWrittenByteExactOnlyIntoAFolderThatIsNotThereYet)
{
    const auto themes = folder.getChildFile("Vastrel/Themes");
    ASSERT_TRUE(writeCustomThemeTemplate(themes)); // parents are created too

    const auto file = themes.getChildFile("custom-theme-template.json");
    juce::MemoryBlock written;
    ASSERT_TRUE(file.loadFileAsData(written));
    EXPECT_EQ(written.getSize(), 824u);
    EXPECT_EQ(written.toString().toStdString(), expectedTemplateBytes());
    EXPECT_EQ(customThemeTemplateText().length(), 815);

    // An existing folder never gets the template back; a missing folder does.
    ASSERT_TRUE(file.deleteFile());
    EXPECT_FALSE(writeCustomThemeTemplate(themes));
    EXPECT_FALSE(file.exists());
    ASSERT_TRUE(themes.deleteRecursively());
    EXPECT_TRUE(writeCustomThemeTemplate(themes));
    EXPECT_TRUE(file.existsAsFile());
}

TEST_F(ThemeFilesTest, AStoredThemeIsRestoredOrFallsBackToDark)
{
    std::string deep(100000, '[');
    const juce::String customGround = "{ \"bg\": { \"ground\": \"#123456\" } }";

    struct Case
    {
        const char* name;
        juce::String json;
        const char* shown;
        juce::uint32 ground;
    };
    const Case cases[] = {
        {"dark", {}, "dark", 0x0b0b0a},
        {"halogenMint", {}, "halogenMint", 0x001619},
        {"untitled", {}, "velvetReactor", 0x130018},
        {"custom", customThemeTemplateText(), "custom", 0x0b0b0a},
        {"custom", customGround, "custom", 0x123456},
        {"custom", {}, "dark", 0x0b0b0a},
        {"custom", "{ \"bg\": ", "dark", 0x0b0b0a},
        {"custom", "[1, 2]", "dark", 0x0b0b0a},
        {"custom", juce::String(deep), "dark", 0x0b0b0a},
        {"Dark", {}, "dark", 0x0b0b0a}, // keys are exact
        {"noSuchTheme", customGround, "dark", 0x0b0b0a},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.name) + " / " + c.json.substring(0, 40));
        applyThemeRecord(builtInThemes[5]);
        EXPECT_EQ(applyStoredTheme(c.name, c.json), c.shown);
        EXPECT_EQ(themeColours.bg.ground, juce::Colour(0xff000000 | c.ground));
    }

    EXPECT_EQ(applyBuiltInThemeOrDark("untitled"), "untitled");
    EXPECT_EQ(themeColours.bg.ground, juce::Colour(0xff130018));
    EXPECT_EQ(applyBuiltInThemeOrDark("custom"), "dark");
    EXPECT_EQ(themeColours.bg.ground, juce::Colour(0xff0b0b0a));
}

TEST_F(ThemeFilesTest, AThemeFileIsAppliedOnlyWhenItIsABoundedJsonObject)
{
    const std::string customText = "\xef\xbb\xbf{ \"bg\": { \"ground\": \"#123456\" } }"; // with a byte-order mark
    const auto good = write("mine.JSON", customText);

    struct Case
    {
        const char* what;
        juce::File file;
    };
    const Case failures[] = {
        {"missing", folder.getChildFile("none.json")},
        {"a folder", folder},
        {"empty", write("empty.json", "")},
        {"not JSON", write("broken.json", "{ \"bg\": ")},
        {"not an object", write("array.json", "[\"#ffffff\"]")},
        {"too deep", write("deep.json", std::string(100000, '['))},
        {"too large", write("large.json", "{" + std::string(70 * 1024, ' ') + "}")},
    };

    for (const auto& c : failures)
    {
        SCOPED_TRACE(c.what);
        juce::String text = "untouched";
        EXPECT_FALSE(applyThemeFile(c.file, text));
        EXPECT_EQ(text, "untouched");
        EXPECT_EQ(themeColours.bg.ground, juce::Colour(0xff000000 | builtInThemes[5].colours[0]));
    }

    juce::String text;
    ASSERT_TRUE(applyThemeFile(good, text));
    EXPECT_EQ(text, "{ \"bg\": { \"ground\": \"#123456\" } }");
    EXPECT_EQ(themeColours.bg.ground, juce::Colour(0xff123456));
    EXPECT_EQ(themeColours.bg.surface, juce::Colour(0xff131617)) << "unset roles take the dark colours";
}

TEST_F(ThemeFilesTest, LabelsInCapitalsTakeTheSecondaryTextColourAndOthersTheTertiary)
{
    applyThemeRecord(darkThemeRecord());
    juce::Component root, hiddenPanel;
    juce::Label caption({}, "MODULATION MATRIX"), percent({}, " 75% "), empty, division({}, "1/16"), mixed({}, "Theme");
    root.addChildComponent(hiddenPanel);
    root.addAndMakeVisible(caption);
    root.addAndMakeVisible(mixed);
    hiddenPanel.addChildComponent(percent);
    hiddenPanel.addChildComponent(empty);
    hiddenPanel.addChildComponent(division);

    recolourLabels(root);

    for (auto* label : {&caption, &percent, &empty, &division})
        EXPECT_EQ(label->findColour(juce::Label::textColourId), themeColours.text.secondary) << label->getText();
    EXPECT_EQ(mixed.findColour(juce::Label::textColourId), themeColours.text.tertiary);
}
} // namespace
