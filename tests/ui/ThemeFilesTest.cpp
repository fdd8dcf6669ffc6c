/*
 * Tests theme files: the custom template is written into a themes folder, a stored theme is
 * restored by key or JSON with dark as the fallback, a chosen theme file is applied or refused
 * with a message giving the reason, and labels are recoloured. The fixture gives each test a fresh
 * temporary folder and first applies builtInThemes[5], so a test can tell whether a call changed
 * the palette. TearDown puts dark back because the palette is global state that later tests rely
 * on.
 */
#include "ui/ThemeFiles.h"
#include "ui/CustomThemeTemplate.h"
#include "ui/ThemeColours.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <iostream>
#include <string>

namespace
{
using namespace vastrel::ui;

std::string expectedTemplateBytes()
{
    // The template is stored on disk with CR LF line ends, so each line feed in the text becomes
    // CR LF.
    return vastrel::test::customThemeTemplate().replace("\n", "\r\n").toStdString();
}

class ThemeFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // createTempFile only picks an unused path; the next line makes that path a directory.
        folder = juce::File::createTempFile("theme-files");
        ASSERT_TRUE(folder.createDirectory());
        applyThemeRecord(builtInThemes[5]); // a palette no case below asks for
    }

    void TearDown() override
    {
        folder.deleteRecursively();
        // Restores dark so that later tests in the process start from a known palette.
        applyThemeRecord(darkThemeRecord());
    }

    juce::File write(const juce::String& name, const std::string& bytes) const
    {
        auto file = folder.getChildFile(name);
        // JUCE deletes a file that is to hold no bytes.
        EXPECT_TRUE(bytes.empty() ? file.deleteFile() && file.create().wasOk()
                                  : file.replaceWithData(bytes.data(), bytes.size()));
        return file;
    }

    // A file this process cannot read: one without read permission or, for root, who reads such
    // files all the same, a link to a kernel attribute that can only be written. None when the
    // system has neither.
    juce::File unreadableFile(const juce::String& name) const
    {
        // Opening a stream is the real test: permission bits alone do not show whether root can
        // still read the file.
        const auto canRead = [](const juce::File& file) { return juce::FileInputStream(file).openedOk(); };

        auto file = write(name, "{}");
        // Mode 0 clears every permission bit; the file counts only if reading it then actually
        // fails.
        if (::chmod(file.getFullPathName().toRawUTF8(), 0) == 0 && ! canRead(file))
            return file;

        // The symbolic link needs the name to be free, so the plain file is removed first.
        file.deleteFile();
        const juce::File writeOnly("/sys/bus/pci/rescan");
        if (writeOnly.existsAsFile() && ! canRead(writeOnly) && writeOnly.createSymbolicLink(file, true))
            return file;
        // An empty File tells the caller that no unreadable file exists; the failure loop skips
        // that case.
        return {};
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
    // The folder already exists, so the template is not written again even though the file is
    // gone.
    EXPECT_FALSE(writeCustomThemeTemplate(themes));
    EXPECT_FALSE(file.exists());
    ASSERT_TRUE(themes.deleteRecursively());
    EXPECT_TRUE(writeCustomThemeTemplate(themes));
    EXPECT_TRUE(file.existsAsFile());
}

TEST_F(ThemeFilesTest, AStoredThemeIsRestoredOrFallsBackToDark)
{
    // Far deeper than the nesting bound, so a stored custom theme this deep must fall back to
    // dark.
    std::string deep(100000, '[');
    const juce::String customGround = "{ \"bg\": { \"ground\": \"#123456\" } }";

    struct Case
    {
        const char* name;
        juce::String json;
        const char* shown;
        juce::uint32 ground;
    };
    // The returned key is the theme actually shown. "untitled" shows as "velvetReactor". A
    // "custom" theme keeps its key only when its JSON is a bounded object. Empty, broken, array or
    // too-deep JSON falls back to dark, and so does an unknown key even when it carries valid
    // JSON.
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
        // Reapplied before each case so that a passing result cannot be the previous case's
        // palette.
        applyThemeRecord(builtInThemes[5]);
        EXPECT_EQ(applyStoredTheme(c.name, c.json), c.shown);
        EXPECT_EQ(themeColours.bg.ground, juce::Colour(0xff000000 | c.ground));
    }

    // Unlike applyStoredTheme, this returns the key as given when it names a built-in theme.
    EXPECT_EQ(applyBuiltInThemeOrDark("untitled"), "untitled");
    EXPECT_EQ(themeColours.bg.ground, juce::Colour(0xff130018));
    // "custom" names no built-in theme, so this call falls back to dark.
    EXPECT_EQ(applyBuiltInThemeOrDark("custom"), "dark");
    EXPECT_EQ(themeColours.bg.ground, juce::Colour(0xff0b0b0a));
}

TEST_F(ThemeFilesTest, AThemeFileIsAppliedOnlyWhenItIsABoundedJsonObject)
{
    // The byte-order mark is stripped: the text handed back at the end holds the JSON without it.
    const std::string customText = "\xef\xbb\xbf{ \"bg\": { \"ground\": \"#123456\" } }"; // with a byte-order mark
    // The upper-case extension is accepted like a lower-case one.
    const auto good = write("mine.JSON", customText);

    const auto unreadable = unreadableFile("locked.json");
    const auto folderNamedLikeATheme = folder.getChildFile("folder.json");
    ASSERT_TRUE(folderNamedLikeATheme.createDirectory());

    // The message the user reads: the file's name, then why it was refused.
    struct Case
    {
        juce::File file;
        const char* message;
    };
    // Each file fails one check: it is missing, a folder, unreadable, empty, not JSON (the message
    // includes the parser's position), not an object, nested more than 16 levels deep, or larger
    // than 64 KB.
    const Case failures[] = {
        {folder.getChildFile("none.json"), "The file \u201cnone.json\u201d does not exist."},
        {folderNamedLikeATheme, "\u201cfolder.json\u201d is a folder, not a theme file."},
        {unreadable, "The file \u201clocked.json\u201d could not be read."},
        {write("empty.json", ""), "The file \u201cempty.json\u201d is not a theme: it is empty."},
        {write("broken.json", "{ \"bg\": "), "The file \u201cbroken.json\u201d is not a theme: it is not JSON (line 1, "
                                             "column 9: Syntax error)."},
        {write("array.json", "[\"#ffffff\"]"),
         "The file \u201carray.json\u201d is not a theme: its JSON is not an object."},
        {write("deep.json", std::string(1000, '[')),
         "The file \u201cdeep.json\u201d is not a theme: it is nested more than 16 levels deep."},
        {write("large.json", "{" + std::string(70 * 1024, ' ') + "}"),
         "The file \u201clarge.json\u201d is not a theme: it is larger than 64 KB."},
    };

    for (const auto& c : failures)
    {
        SCOPED_TRACE(c.file.getFileName());
        if (c.file == juce::File())
        {
            std::cout << "This system lets the tests read every file: an unreadable file is not tried.\n";
            continue;
        }
        juce::String text = "untouched";
        // On failure the text argument must not be written, and the palette must stay on the
        // fixture's theme.
        const auto applied = applyThemeFile(c.file, text);
        EXPECT_FALSE(applied.wasOk());
        EXPECT_EQ(applied.getErrorMessage(), juce::String::fromUTF8(c.message));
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
    // Labels whose text has no lower-case letters count as capitals, even when they hold no
    // letters at all ("75%", empty, "1/16"); mixed case takes the tertiary colour. Labels in the
    // hidden panel are recoloured too.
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
