/*
 * Tests saving and loading user preset files through PresetNavigator: how a preset name becomes a
 * file name, the written XML, names taken from the file when the XML has none, failures that are
 * reported and leave the preset untouched, saves that stay inside the chosen folder, detection of
 * overwriting another preset's file, and the default name. Each test gets a fresh processor, the
 * default catalogue, a navigator on both and a scratch folder. Snapshot records name, source,
 * dirty flag and cutoff together, so a single comparison shows that a failed operation changed
 * none of them.
 */
#include "ui/UserPresetFiles.h"
#include "presets/Catalogue.h"
#include "processor/VastrelAudioProcessor.h"
#include "support/Parameters.h"
#include "support/ScratchFolder.h"
#include "ui/PresetFileName.h"
#include "ui/PresetNavigator.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
using vastrel::VastrelAudioProcessor;
using vastrel::ui::PresetNavigator;
using namespace vastrel::test;

// Decodes the literal's bytes as UTF-8, so non-ASCII names reach String as intended.
juce::String utf8(const char* text)
{
    return juce::String::fromUTF8(text);
}

class UserPresets : public ::testing::Test
{
protected:
    // Gives the folder mode 0755 before deleting it recursively.
    ~UserPresets() override
    {
        ::chmod(folder.getFullPathName().toRawUTF8(), 0755);
        folder.deleteRecursively();
    }

    // The preset identity and the sound, to show that a failed operation changed nothing.
    struct Snapshot
    {
        juce::String name, source;
        bool dirty;
        float cutoff;

        bool operator==(const Snapshot& other) const
        {
            // Cutoff is compared exactly, since a failed load must leave the stored value bit for
            // bit.
            return name == other.name && source == other.source && dirty == other.dirty && cutoff == other.cutoff;
        }
    };

    Snapshot snapshot() const
    {
        return {processor.getPresetName(), processor.getPresetSource(), processor.isPresetDirty(),
                rawValue(const_cast<VastrelAudioProcessor&>(processor), "filterCutoff")};
    }

    juce::File writeText(const juce::String& fileName, const juce::String& text) const
    {
        const auto file = folder.getChildFile(fileName);
        // The scratch folder may not exist yet, so it is created before the file is written.
        folder.createDirectory();
        file.replaceWithText(text);
        return file;
    }

    VastrelAudioProcessor processor;
    vastrel::presets::Catalogue catalogue;
    PresetNavigator navigator{processor, catalogue};
    juce::File folder = scratchFolder("vastrel-user-presets");
};
} // namespace

TEST_F(UserPresets, ASavedPresetLoadsBackWithItsNameAndSound)
{
    const auto name = utf8("Bass: Deep/Low");
    setParameter(processor, "filterCutoff", 432.0f);
    ASSERT_TRUE(navigator.writeUserPreset(folder, name).wasOk());

    // Both ':' and '/' in the name become '_' in the file name, while the displayName attribute
    // keeps the name as given.
    const auto file = folder.getChildFile("Bass_ Deep_Low.xml");
    ASSERT_TRUE(file.existsAsFile());
    const auto text = file.loadFileAsString();
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << text;
    EXPECT_TRUE(text.contains("\r\n"));
    const auto xml = juce::parseXML(file);
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getStringAttribute("displayName"), name);

    setParameter(processor, "filterCutoff", 5000.0f);
    processor.setPresetInfo("something else", "factory:init_clean.xml");
    // Name, source, cutoff and drive all change before the load, so the checks below show the file
    // restoring each of them.
    setParameter(processor, "drive", 3.0f);

    ASSERT_TRUE(navigator.loadUserPresetFile(file).wasOk());
    EXPECT_FLOAT_EQ(rawValue(processor, "filterCutoff"), 432.0f);
    EXPECT_EQ(processor.getPresetName(), name);
    EXPECT_EQ(processor.getPresetSource(), "user:" + file.getFullPathName());
    EXPECT_FALSE(processor.isPresetDirty());
}

// Without a displayName attribute, the preset takes its file name minus the last extension
// ("a.b.xml" gives "a.b"), and a file with no extension keeps its whole name.
TEST_F(UserPresets, AFileWithoutDisplayNameIsNamedAfterItself)
{
    auto state = processor.captureState();
    state->removeAttribute("displayName");
    const auto plain = state->toString();
    state->setAttribute("displayName", "");
    const auto emptyName = state->toString();

    const struct
    {
        const char* fileName;
        juce::String text;
        const char* presetName;
        const char* label;
    } cases[] = {
        {"My Bass.xml", plain, "My Bass", "My Bass"},
        {"a.b.xml", plain, "a.b", "a.b"},
        {"noextension", plain, "noextension", "noextension"},
        // An empty "displayName" counts: the label falls back to the factory entry at the position.
        {"Named.xml", emptyName, "", "init clean"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fileName);
        // Makes the preset dirty before each load, so the check below shows the load cleared the
        // flag.
        setParameter(processor, "drive", 2.0f);
        const auto file = writeText(c.fileName, c.text);
        ASSERT_TRUE(navigator.loadUserPresetFile(file).wasOk());
        EXPECT_EQ(processor.getPresetName(), c.presetName);
        EXPECT_EQ(navigator.label().text(), c.label);
        EXPECT_FALSE(processor.isPresetDirty());
    }
}

// Each case must fail, name the file in its message and leave the snapshot unchanged. The cases
// are a missing file, blank text, plain words, an unclosed root, 200 extra nesting levels, a 1 MiB
// comment, a foreign root and an unknown parameter id.
TEST_F(UserPresets, ABrokenFileIsReportedAndChangesNothing)
{
    const auto params = juce::String("<PARAM id=\"filterCutoff\" value=\"100\"/>");
    const auto nested = juce::String::repeatedString("<a>", 200) + juce::String::repeatedString("</a>", 200);
    const auto huge = "<PARAMS>" + params + "<!--" + juce::String::repeatedString("x", 1 << 20) + "--></PARAMS>";

    const struct
    {
        const char* fileName;
        juce::String text; // empty: the file is not written
    } cases[] = {
        {"missing.xml", {}},
        {"empty.xml", " "},
        {"text.xml", "just some words"},
        {"truncated.xml", "<PARAMS>" + params},
        {"deep.xml", "<PARAMS>" + params + nested + "</PARAMS>"},
        {"huge.xml", huge},
        {"other.xml", "<svg width=\"10\"><rect/></svg>"},
        {"foreign.xml", "<PARAMS><PARAM id=\"noSuchParameter\" value=\"1\"/></PARAMS>"},
    };

    processor.setPresetInfo("Kept", "factory:init_clean.xml");
    setParameter(processor, "filterCutoff", 2500.0f);
    const auto before = snapshot();

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fileName);
        // Empty text means no file is written, which produces the missing-file case.
        const auto file = c.text.isEmpty() ? folder.getChildFile(c.fileName) : writeText(c.fileName, c.text);
        const auto result = navigator.loadUserPresetFile(file);
        EXPECT_TRUE(result.failed());
        EXPECT_TRUE(result.getErrorMessage().contains(c.fileName)) << result.getErrorMessage();
        EXPECT_TRUE(snapshot() == before);
    }

    // A cancelled chooser hands over an empty path: nothing happens and nothing is reported.
    EXPECT_TRUE(navigator.loadUserPresetFile({}).wasOk());
    EXPECT_TRUE(snapshot() == before);
}

// Four targets that cannot take a file: a folder set to 0555, /proc, a path whose parent is a
// regular file, and an empty File. Each must fail with a message and leave the name, the flag and
// the "Kept *" label as they were.
TEST_F(UserPresets, AFailedSaveIsReportedAndKeepsTheDirtyMark)
{
    ASSERT_TRUE(folder.createDirectory().wasOk());
    const auto readOnly = folder.getChildFile("read-only");
    ASSERT_TRUE(readOnly.createDirectory().wasOk());
    ::chmod(readOnly.getFullPathName().toRawUTF8(), 0555);
    const auto blocker = writeText("plain-file", "not a folder");

    const struct
    {
        const char* what;
        juce::File target;
    } cases[] = {
        {"a folder without write permission", readOnly},
        {"a folder that refuses new files even to root", juce::File("/proc")},
        {"a folder that cannot be created", blocker.getChildFile("User")},
        {"no folder at all", juce::File()},
    };

    processor.setPresetInfo("Kept", "factory:init_clean.xml");
    setParameter(processor, "filterCutoff", 2500.0f);
    const auto before = snapshot();
    ASSERT_TRUE(before.dirty);

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Root writes into a folder without write permission: that case then tells nothing.
        if (c.target == readOnly && juce::File(readOnly.getChildFile("probe")).create().wasOk())
            continue;

        const auto result = navigator.writeUserPreset(c.target, "New Name");
        EXPECT_TRUE(result.failed());
        EXPECT_FALSE(result.getErrorMessage().isEmpty());
        EXPECT_TRUE(snapshot() == before);
        EXPECT_EQ(navigator.label().text(), "Kept *");
    }
}

// Names with path separators, "..", "~", drive letters, 400 characters or 200 multi-byte
// characters must all produce a file directly in the folder, while the preset keeps the name as
// typed. The folder does not exist beforehand, so the save creates it.
TEST_F(UserPresets, EveryNameLandsDirectlyInTheFolder)
{
    const auto outer = scratchFolder("vastrel-outer");
    folder = outer.getChildFile("User");
    const juce::String names[] = {
        "../../x",
        "..",
        ".",
        "/tmp/absolute",
        "~/x",
        "a/../../b",
        "C:\\x",
        juce::String::repeatedString("long", 100),
        juce::String::repeatedString(utf8("\xe4\xbd\x8e"), 200),
    };

    for (const auto& name : names)
    {
        SCOPED_TRACE(name);
        ASSERT_TRUE(navigator.writeUserPreset(folder, name).wasOk());
        const auto source = processor.getPresetSource();
        // The part of the source after "user:" is the path of the written file.
        const juce::File written(source.fromFirstOccurrenceOf("user:", false, false));
        EXPECT_TRUE(written.existsAsFile());
        EXPECT_EQ(written.getParentDirectory(), folder);
        EXPECT_EQ(processor.getPresetName(), name);
    }

    // Nothing beside the user folder, and nothing hidden in it.
    EXPECT_EQ(outer.findChildFiles(juce::File::findFilesAndDirectories, false).size(), 1);
    EXPECT_EQ(folder.findChildFiles(juce::File::findFiles, false, ".*").size(), 0);
    outer.deleteRecursively();
}

TEST_F(UserPresets, SavingOverAnotherPresetsFileIsNoticed)
{
    ASSERT_TRUE(navigator.writeUserPreset(folder, "A/B").wasOk());

    // The current preset's own file is no other preset's, whatever name leads to it.
    EXPECT_FALSE(navigator.wouldReplaceAnotherPreset(folder, "A/B"));
    EXPECT_FALSE(navigator.wouldReplaceAnotherPreset(folder, "A:B"));
    EXPECT_FALSE(navigator.wouldReplaceAnotherPreset(folder, "A B"));

    processor.setPresetInfo("init clean", "factory:init_clean.xml");
    // Once the current preset is a factory one, the saved file belongs to another preset. Any name
    // that maps onto that file reports true, while "C" has no file yet and reports false.
    EXPECT_TRUE(navigator.wouldReplaceAnotherPreset(folder, "A/B"));
    EXPECT_TRUE(navigator.wouldReplaceAnotherPreset(folder, "A:B")); // the same file, named differently
    EXPECT_FALSE(navigator.wouldReplaceAnotherPreset(folder, "C"));
}

TEST_F(UserPresets, APlainSaveWithoutANameIsUntitled)
{
    processor.setPresetInfo({}, {});
    // An empty preset name is saved as "untitled".
    EXPECT_EQ(navigator.nameForSaving(), "untitled");
    ASSERT_TRUE(navigator.writeUserPreset(folder, navigator.nameForSaving()).wasOk());
    EXPECT_TRUE(folder.getChildFile("untitled.xml").existsAsFile());

    // Blanks only are a name: the file is "preset.xml" and the blank name stays.
    processor.setPresetName("   ");
    ASSERT_TRUE(navigator.writeUserPreset(folder, navigator.nameForSaving()).wasOk());
    EXPECT_TRUE(folder.getChildFile("preset.xml").existsAsFile());
    EXPECT_EQ(processor.getPresetName(), "   ");
}
