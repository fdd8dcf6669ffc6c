/*
 * Tests how PresetNavigator, built on a processor and a catalogue, moves between factory entries,
 * user preset files and the browse view's choices. After each move the tests read back the
 * processor's preset name, its source ("factory:" plus a file name or "user:" plus a path) and its
 * dirty flag, together with the navigator's 1-based factory index and its label. All navigators in
 * a test share one processor, so whichever navigator acted last decides what the processor holds.
 * The default catalogue holds 64 entries, and the expected positions below rely on its order (3 is
 * init_reese, 4 init_sub, 5 murk_line).
 */
#include "ui/PresetNavigator.h"
#include "presets/Catalogue.h"
#include "presets/EmbeddedResources.h"
#include "processor/VastrelAudioProcessor.h"
#include "support/Parameters.h"
#include "support/ScratchFolder.h"
#include "ui/UserPresetFiles.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using vastrel::VastrelAudioProcessor;
using vastrel::presets::Catalogue;
using vastrel::ui::PresetNavigator;
using namespace vastrel::test;

// The value a factory preset file holds for a parameter.
float factoryValue(const juce::String& xml, const char* id)
{
    // Scans the preset's PARAM children for the first one whose id matches and returns its value
    // as a float. A missing id records a non-fatal failure and returns 0, so the caller's
    // comparison still runs and fails visibly.
    const auto preset = vastrel::presets::loadEmbeddedXml(xml);
    for (const auto* child : preset->getChildWithTagNameIterator("PARAM"))
        if (child->getStringAttribute("id") == id)
            return static_cast<float>(child->getDoubleAttribute("value"));
    ADD_FAILURE() << xml << " holds no " << id;
    return 0.0f;
}

// What an operation should leave behind: name, source and dirty flag as the processor reports
// them, and the index as a navigator reports it.
struct Identity
{
    juce::String name, source;
    bool dirty;
    int index; // the factory position
};

class PresetNavigation : public ::testing::Test
{
protected:
    // Changing the cutoff marks the preset dirty, as the loop in the first test asserts, so later
    // checks can show whether an operation clears the flag.
    void edit(float cutoff = 1234.0f) { setParameter(processor, "filterCutoff", cutoff); }

    VastrelAudioProcessor processor;
    Catalogue catalogue;
    // Declared after the processor and the catalogue, so both exist before the navigator is
    // constructed with references to them.
    PresetNavigator navigator{processor, catalogue};
    juce::File folder = scratchFolder("vastrel-navigation");

    // Removes the scratch folder, together with any presets a test saved into it.
    ~PresetNavigation() override { folder.deleteRecursively(); }
};

// Three entries, the middle one without an embedded file.
const char* const manifestWithAGap = R"(<presetManifest version="1">
  <category id="a" name="A" displayCount="3">
    <preset xml="init_shape.xml" displayName="init shape"/>
    <preset xml="gone.xml" displayName="gone"/>
    <preset xml="murk_line.xml" displayName="murk line"/>
  </category>
</presetManifest>)";
} // namespace

// Every row starts from the same place: the main navigator on entry 3 with an edit pending. Each
// row then checks which of name, source, dirty flag and index its operation changed.
TEST_F(PresetNavigation, EveryOperationChangesExactlyItsPartOfTheIdentity)
{
    const auto userFile = folder.getChildFile("Saved.xml");
    // Second navigator on the same processor, used only by the row that arrows onto the entry
    // whose file is missing.
    const Catalogue gapped(manifestWithAGap);
    PresetNavigator gappedNavigator(processor, gapped);

    const struct
    {
        const char* operation;
        std::function<void()> run;
        Identity expected;
        // The navigator whose index the row checks, because the gapped row moves a different
        // navigator from the one the other rows move.
        const PresetNavigator& indexFrom;
    } rows[] = {
        {"save",
         [&] { EXPECT_TRUE(navigator.writeUserPreset(folder, "Saved").wasOk()); },
         {"Saved", "user:" + userFile.getFullPathName(), false, 3},
         navigator},
        {"load from file",
         [&] { EXPECT_TRUE(navigator.loadUserPresetFile(userFile).wasOk()); },
         {"Saved", "user:" + userFile.getFullPathName(), false, 3},
         navigator},
        {"rename",
         [&] { navigator.renameCurrentPreset("Other"); },
         {"Other", "factory:init_reese.xml", true, 3},
         navigator},
        {"arrow to an available entry",
         [&] { navigator.selectFactoryPreset(navigator.getCurrentFactoryIndex() + 1); },
         {"init sub", "factory:init_sub.xml", false, 4},
         navigator},
        {"arrow to an unavailable entry",
         [&] { gappedNavigator.selectFactoryPreset(2); },
         {"", "", false, 2},
         gappedNavigator},
        {"browse view's choice",
         [&] { navigator.onBrowserPresetChosen("murk_line.xml"); },
         {"murk line", "factory:murk_line.xml", false, 5},
         navigator},
        {"browse view's choice not in the catalogue",
         [&] { navigator.onBrowserPresetChosen("nope.xml"); },
         {"", "factory:nope.xml", false, 3},
         navigator},
    };

    // Saved once beforehand, so that the load row has a file to read.
    ASSERT_TRUE(navigator.writeUserPreset(folder, "Saved").wasOk());

    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.operation);
        // The gapped navigator goes first and the main one last, so the processor ends up holding
        // entry 3 of the full catalogue while the gapped navigator sits at 1, ready for its row to
        // step to 2.
        gappedNavigator.selectFactoryPreset(1);
        navigator.selectFactoryPreset(3);
        edit();
        ASSERT_TRUE(processor.isPresetDirty());

        row.run();

        EXPECT_EQ(processor.getPresetName(), row.expected.name);
        EXPECT_EQ(processor.getPresetSource(), row.expected.source);
        EXPECT_EQ(processor.isPresetDirty(), row.expected.dirty);
        EXPECT_EQ(row.indexFrom.getCurrentFactoryIndex(), row.expected.index);
    }
}

// Positions are clamped to 1..64. For example, -7 and 0 land on entry 1 and 1000 lands on 64.
// Landing on the current entry reloads it anyway.
TEST_F(PresetNavigation, ArrowsStopAtBothEndsAndReloadThatEntry)
{
    const auto entries = catalogue.allEntries();
    // The case table below assumes exactly this count.
    ASSERT_EQ(entries.size(), 64u);
    const auto& first = *entries.front();
    const auto& last = *entries.back();

    const struct
    {
        int position;
        const vastrel::presets::PresetEntry& entry;
        int index;
    } cases[] = {{1, first, 1}, {0, first, 1}, {-7, first, 1}, {64, last, 64}, {65, last, 64}, {1000, last, 64}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.position);
        edit(); // edits are discarded, even when the arrow lands on the same entry again
        navigator.selectFactoryPreset(c.position);

        EXPECT_EQ(navigator.getCurrentFactoryIndex(), c.index);
        EXPECT_EQ(processor.getPresetName(), c.entry.displayName);
        EXPECT_EQ(processor.getPresetSource(), "factory:" + c.entry.xml);
        EXPECT_FALSE(processor.isPresetDirty());
        // The cutoff matches the entry's own file, so the edit just made was overwritten by a
        // reload.
        EXPECT_FLOAT_EQ(rawValue(processor, "filterCutoff"), factoryValue(c.entry.xml, "filterCutoff"));
    }
}

// Arrowing onto an entry without a file moves the position and clears name, source and flag, yet
// leaves the parameters as they were (the edited 777).
TEST_F(PresetNavigation, AnUnavailableEntryKeepsTheSoundAndTheLabelShowsItsName)
{
    const Catalogue gapped(manifestWithAGap);
    PresetNavigator gappedNavigator(processor, gapped);
    gappedNavigator.selectFactoryPreset(1);
    edit(777.0f);

    gappedNavigator.selectFactoryPreset(2);

    EXPECT_NEAR(rawValue(processor, "filterCutoff"), 777.0f, 0.01f);
    const auto label = gappedNavigator.label();
    EXPECT_EQ(label.position, 2);
    EXPECT_EQ(label.count, 3);
    EXPECT_EQ(label.text(), "gone"); // no mark: the flag was cleared with the identity

    // A later step to an available entry loads normally again.
    gappedNavigator.selectFactoryPreset(3);
    EXPECT_EQ(processor.getPresetName(), "murk line");
    EXPECT_FLOAT_EQ(rawValue(processor, "filterCutoff"), factoryValue("murk_line.xml", "filterCutoff"));
}

// With no entries, selection touches neither name nor source, and both index and label count stay
// at 1 rather than 0.
TEST_F(PresetNavigation, AnEmptyCatalogueMovesNothing)
{
    const Catalogue empty("<presetManifest/>");
    PresetNavigator emptyNavigator(processor, empty);
    const auto name = processor.getPresetName();
    const auto source = processor.getPresetSource();

    emptyNavigator.selectFactoryPreset(2);

    EXPECT_EQ(processor.getPresetName(), name);
    EXPECT_EQ(processor.getPresetSource(), source);
    EXPECT_EQ(emptyNavigator.getCurrentFactoryIndex(), 1);
    EXPECT_EQ(emptyNavigator.label().count, 1);
}

// A fresh navigator takes its position from a "factory:" source whose file name matches an entry
// exactly. Any other source leaves it at 1.
TEST_F(PresetNavigation, ANewEditorFindsItsPositionFromTheSource)
{
    const struct
    {
        const char* source;
        int index;
    } cases[] = {
        {"factory:murk_line.xml", 5},           {"factory:sonar_ping.xml", 64},
        {"factory:MURK_LINE.xml", 1}, // file names compare exactly
        {"user:/home/x/User/murk_line.xml", 1}, {"", 1},
    };

    for (const auto& c : cases)
    {
        // Set before the navigator is built, so syncFromPresetSource has a source to read.
        processor.setPresetInfo("x", c.source);
        PresetNavigator fresh(processor, catalogue);
        fresh.syncFromPresetSource();
        EXPECT_EQ(fresh.getCurrentFactoryIndex(), c.index) << c.source;
    }
}

// The label appends " *" while the preset is dirty, whereas label.name stays bare. A rename keeps
// the flag and so keeps the mark.
TEST_F(PresetNavigation, TheMarkFollowsTheFlagButARenameStartsFromTheBareName)
{
    navigator.selectFactoryPreset(5);
    EXPECT_EQ(navigator.label().text(), "murk line");

    edit();
    auto label = navigator.label();
    EXPECT_EQ(label.text(), "murk line *");
    EXPECT_EQ(label.name, "murk line");

    navigator.renameCurrentPreset("Wide Murk");
    label = navigator.label();
    EXPECT_EQ(label.text(), "Wide Murk *");
    EXPECT_EQ(label.name, "Wide Murk");

    // An empty name shows the entry at the current position, with its mark.
    navigator.renameCurrentPreset({});
    EXPECT_EQ(navigator.label().text(), "murk line *");

    ASSERT_TRUE(navigator.writeUserPreset(folder, "Wide Murk").wasOk());
    // Saving clears the flag, so the mark goes, and the saved name becomes the label.
    EXPECT_EQ(navigator.label().text(), "Wide Murk");
    EXPECT_EQ(navigator.label().position, 5); // a user preset leaves the factory position alone
}
