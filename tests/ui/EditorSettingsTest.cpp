#include "CapturedDialogs.h"
#include "EditorFixture.h"
#include "UiEvents.h"
#include "ui/ThemeFiles.h"

#include "support/AllocationCounter.h"
#include "support/ScratchFolder.h"

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace
{
using vastrel::ui::Editor;
using vastrel::ui::SettingsStore;
using vastrel::ui::themeColours;
using EditorSettingsTest = vastrel::test::EditorFixture;
using vastrel::test::Conversation;
using vastrel::test::openEditorTalkingTo;

juce::Colour ground(juce::uint32 rgb)
{
    return juce::Colour(0xff000000u | rgb);
}

std::vector<juce::uint32> paletteNow()
{
    std::vector<juce::uint32> colours;
    for (int slot = 0; slot < vastrel::ui::themeRoleCount; ++slot)
        colours.push_back(vastrel::ui::themeColourAt(slot).getARGB());
    return colours;
}

TEST_F(EditorSettingsTest, ANewUserGetsTheDefaultsAndTheTooltipKeyWrittenBack)
{
    auto editor = openEditor();
    EXPECT_EQ(editor->getDisplayScale(), 1.0f);
    EXPECT_EQ(editor->getBounds(), juce::Rectangle<int>(0, 0, 1332, 900));
    EXPECT_TRUE(editor->areTooltipsShown());
    EXPECT_NE(editor->getTooltipWindow(), nullptr);
    EXPECT_EQ(editor->getThemeName(), "dark");
    EXPECT_EQ(editor->getCurrentOverlay(), 0);

    EXPECT_EQ(storedValue("showTooltips"), "1");
    EXPECT_EQ(storedValue("displayScale"), "<absent>");
    EXPECT_EQ(storedValue("themeName"), "<absent>");
}

TEST_F(EditorSettingsTest, StoredSettingsAreReadBackWhatEverTheyHold)
{
    struct Case
    {
        juce::String scale, tooltips, theme, json;
        float shownScale;
        bool shownTooltips;
        const char* shownTheme;
        const char* listText;
        juce::uint32 palette;
    };
    const Case cases[] = {
        {"1.25", "0", "halogenMint", {}, 1.25f, false, "halogenMint", "Halogen Mint", 0x001619},
        {"abc", "1", "untitled", {}, 0.75f, true, "velvetReactor", "Velvet Reactor", 0x130018},
        {"3", "1", "custom", "{ \"bg\": { \"ground\": \"#123456\" } }", 1.5f, true, "custom", "Custom", 0x123456},
        {"1.1", "1", "custom", "{ \"bg\": ", 1.0f, true, "dark", "Dark", 0x0b0b0a},
        {"0.5", "1", "noSuchTheme", {}, 0.75f, true, "dark", "Dark", 0x0b0b0a},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.scale + " " + c.theme);
        storeSettings({{"displayScale", c.scale}, {"showTooltips", c.tooltips}, {"themeName", c.theme}});
        if (c.json.isNotEmpty())
            storeSettings({{"themeJson", c.json}});

        {
            auto editor = openEditor();
            EXPECT_EQ(editor->getDisplayScale(), c.shownScale);
            EXPECT_EQ(editor->getWidth(), juce::roundToInt(1332 * c.shownScale));
            EXPECT_EQ(editor->areTooltipsShown(), c.shownTooltips);
            EXPECT_EQ(editor->getTooltipWindow() != nullptr, c.shownTooltips);
            EXPECT_EQ(editor->getThemeName(), c.shownTheme);
            EXPECT_EQ(themeColours.bg.ground, ground(c.palette));
            EXPECT_EQ(editor->getSettingsPanel().getThemeChoice().getText(), c.listText);
        }

        // Restoring writes no theme: the file keeps its name until the user chooses one.
        EXPECT_EQ(storedValue("themeName"), c.theme);
        vastrel::ui::settingsFile().deleteFile();
    }
}

TEST_F(EditorSettingsTest, ThemesFromTheListAndFromFilesArePersisted)
{
    Conversation user;
    auto editor = openEditorTalkingTo(processor, user);
    auto& panel = editor->getSettingsPanel();

    // A theme file: applied under "custom" with its whole text kept in the store.
    const juce::String customText = "{ \"bg\": { \"ground\": \"#123456\" } }";
    const auto file = juce::File::createTempFile(".json");
    ASSERT_TRUE(file.replaceWithText(customText));
    panel.filesDropped({file.getFullPathName()}, 10, 10);
    file.deleteFile();
    EXPECT_EQ(editor->getThemeName(), "custom");
    EXPECT_EQ(panel.getThemeChoice().getText(), "Custom");
    EXPECT_EQ(themeColours.bg.ground, ground(0x123456));
    EXPECT_EQ(storedValue("themeName"), "custom");
    EXPECT_EQ(storedValue("themeJson"), customText);

    // A built-in theme from the list keeps the custom text for later.
    panel.getThemeChoice().setSelectedId(7, juce::sendNotificationSync);
    EXPECT_EQ(editor->getThemeName(), "halogenMint");
    EXPECT_EQ(storedValue("themeName"), "halogenMint");
    EXPECT_EQ(storedValue("themeJson"), customText);

    // A broken file changes nothing, and the user hears why.
    const auto broken = juce::File::createTempFile(".json");
    ASSERT_TRUE(broken.replaceWithText("{ \"bg\": "));
    editor->loadThemeFile(broken);
    broken.deleteFile();
    EXPECT_EQ(editor->getThemeName(), "halogenMint");
    EXPECT_EQ(themeColours.bg.ground, ground(0x001619));
    ASSERT_EQ(user.problems.size(), 1);
    EXPECT_TRUE(user.problems[0].contains(broken.getFileName())) << user.problems[0];
    user.problems.clear();

    // The unchanged template reads back as the dark colours under the name "custom".
    editor->writeCustomThemeTemplate();
    editor->loadThemeFile(vastrel::ui::themesFolder().getChildFile("custom-theme-template.json"));
    EXPECT_EQ(editor->getThemeName(), "custom");
    EXPECT_EQ(themeColours.bg.ground, ground(0x0b0b0a));
    EXPECT_EQ(storedValue("themeJson"), vastrel::ui::customThemeTemplateText().replace("\n", "\r\n"));

    // Labels follow the theme: a capitals caption in text.secondary.
    editor->selectTheme("vaporDaydream");
    juce::Label* scaleCaption = nullptr;
    for (auto* child : panel.getChildren())
        if (auto* label = dynamic_cast<juce::Label*>(child); label != nullptr && label->getText() == "Scale")
            scaleCaption = label;
    ASSERT_NE(scaleCaption, nullptr);
    EXPECT_EQ(scaleCaption->findColour(juce::Label::textColourId), themeColours.text.tertiary);
    EXPECT_TRUE(user.problems.isEmpty()) << user.problems.joinIntoString("\n");
}

// A theme the user asked for and did not get is reported, whichever way the file came, and leaves
// the palette, the theme shown and the stored keys as they were.
TEST_F(EditorSettingsTest, AThemeFileThatCannotBeImportedIsReportedAndChangesNothing)
{
    const juce::String earlierCustomTheme = "{ \"bg\": { \"ground\": \"#123456\" } }";
    storeSettings({{"themeName", "halogenMint"}, {"themeJson", earlierCustomTheme}});
    Conversation user;
    auto editor = openEditorTalkingTo(processor, user);
    const auto palette = paletteNow();
    const auto storedBefore = vastrel::ui::settingsFile().loadFileAsString();

    const auto folder = vastrel::test::scratchFolder("bad-themes");
    ASSERT_TRUE(folder.createDirectory());
    const auto write = [&](const char* name, const std::string& bytes)
    {
        const auto file = folder.getChildFile(name);
        // JUCE deletes a file that is to hold no bytes.
        EXPECT_TRUE(bytes.empty() ? file.create().wasOk() : file.replaceWithData(bytes.data(), bytes.size()));
        return file;
    };
    ASSERT_TRUE(folder.getChildFile("folder.json").createDirectory());

    enum Path
    {
        dropped,
        chosen
    };
    const struct
    {
        Path path;
        juce::File file;
    } cases[] = {
        {chosen, folder.getChildFile("gone.json")},
        {dropped, folder.getChildFile("folder.json")},
        {dropped, write("empty.json", "")},
        {dropped, write("broken.json", "{ \"bg\": ")},
        {chosen, write("array.json", "[\"#ffffff\"]")},
        {chosen, write("deep.json", std::string(1000, '['))},
        {dropped, write("large.json", "{" + std::string(70 * 1024, ' ') + "}")},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file.getFileName() + (c.path == dropped ? " dropped" : " chosen"));
        if (c.path == dropped)
        {
            editor->getSettingsPanel().filesDropped({c.file.getFullPathName()}, 10, 10);
        }
        else
        {
            editor->chooseThemeJson();
            EXPECT_EQ(user.chooserFolder, vastrel::ui::themesFolder());
            ASSERT_TRUE(user.pendingChoice != nullptr);
            user.pendingChoice(c.file);
        }

        // The message is the reader's own account of the file (its reasons are ThemeFilesTest's).
        juce::String unused;
        ASSERT_EQ(user.problems.size(), 1);
        EXPECT_EQ(user.problems[0],
                  "Theme not imported: " + vastrel::ui::applyThemeFile(c.file, unused).getErrorMessage());
        EXPECT_TRUE(user.problems[0].contains(c.file.getFileName()));
        user.problems.clear();

        EXPECT_EQ(paletteNow(), palette);
        EXPECT_EQ(editor->getThemeName(), "halogenMint");
        EXPECT_EQ(editor->getSettingsPanel().getThemeChoice().getText(), "Halogen Mint");
        EXPECT_EQ(editor->getSettingsStore().getValue("themeName"), "halogenMint");
        EXPECT_EQ(editor->getSettingsStore().getValue("themeJson"), earlierCustomTheme);
        EXPECT_EQ(vastrel::ui::settingsFile().loadFileAsString(), storedBefore);
    }

    folder.deleteRecursively();
}

// In a host the alert is the business of the editor that imported the file: it holds back that
// editor's input only, never blocks the call that showed it, and goes with its editor.
TEST_F(EditorSettingsTest, TheImportAlertHoldsBackItsOwnEditorOnly)
{
    if (! vastrel::test::hasDisplay())
        GTEST_SKIP() << "an alert is a window: it needs an X server";

    vastrel::VastrelAudioProcessor secondProcessor;
    auto importing = openEditor();
    auto other = openEditorOf(secondProcessor);
    const auto broken = vastrel::test::scratchFolder("broken.json");
    ASSERT_TRUE(broken.replaceWithText("not JSON"));

    importing->loadThemeFile(broken); // returns at once: the alert waits for the user on its own
    ASSERT_EQ(juce::Component::getNumCurrentlyModalComponents(), 1);
    auto* alert = dynamic_cast<juce::AlertWindow*>(juce::Component::getCurrentlyModalComponent());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getName(), "Theme not imported");
    EXPECT_TRUE(importing->getHeader().isCurrentlyBlockedByAnotherModalComponent());
    EXPECT_TRUE(importing->getSettingsPanel().isCurrentlyBlockedByAnotherModalComponent());
    EXPECT_FALSE(other->getHeader().isCurrentlyBlockedByAnotherModalComponent());

    // With an alert over each editor, each still holds back its own.
    other->loadThemeFile(broken);
    ASSERT_EQ(juce::Component::getNumCurrentlyModalComponents(), 2);
    EXPECT_TRUE(importing->getHeader().isCurrentlyBlockedByAnotherModalComponent());
    EXPECT_TRUE(other->getHeader().isCurrentlyBlockedByAnotherModalComponent());

    other.reset();
    EXPECT_EQ(juce::Component::getNumCurrentlyModalComponents(), 1);
    importing.reset();
    EXPECT_EQ(juce::Component::getNumCurrentlyModalComponents(), 0);
    vastrel::test::runPostedMessages(); // what the alerts left posted runs, and finds them gone
    broken.deleteFile();
}

TEST_F(EditorSettingsTest, ScaleAndTooltipsChosenInThePanel)
{
    auto editor = openEditor();
    auto& panel = editor->getSettingsPanel();
    editor->setOverlay(Editor::settingsOverlay);

    vastrel::test::MouseDriver(panel.getScaleButton(2)).click({10.0f, 10.0f});
    EXPECT_EQ(editor->getDisplayScale(), 1.25f);
    EXPECT_EQ(editor->getBounds(), juce::Rectangle<int>(0, 0, 1665, 1125));
    EXPECT_TRUE(panel.getScaleButton(2).getToggleState());
    EXPECT_EQ(storedValue("displayScale"), "1.25");

    vastrel::test::MouseDriver(panel.getTooltipsOffButton()).click({10.0f, 10.0f});
    EXPECT_FALSE(editor->areTooltipsShown());
    EXPECT_EQ(editor->getTooltipWindow(), nullptr);
    EXPECT_EQ(storedValue("showTooltips"), "0");
}

// Two plug-in instances in one host: each editor has its own scale and overlays, both write into
// the one file, and neither write drops the other's key or a browse view's favourite.
TEST_F(EditorSettingsTest, TwoInstancesInOneProcessShareTheFileNotTheirState)
{
    vastrel::VastrelAudioProcessor secondProcessor;
    auto first = openEditor();
    auto second = openEditorOf(secondProcessor);

    EXPECT_EQ(&first->getSettingsStore(), &second->getSettingsStore());
    SettingsStore::acquire()->setValue("fav_murk_line.xml", true); // as the browse view does

    vastrel::test::MouseDriver(first->getSettingsPanel().getScaleButton(3)).click({10.0f, 10.0f});
    second->selectTheme("halogenMint");

    EXPECT_EQ(first->getDisplayScale(), 1.5f);
    EXPECT_EQ(second->getDisplayScale(), 1.0f);
    EXPECT_EQ(second->getWidth(), 1332);
    first->setOverlay(Editor::matrixOverlay);
    EXPECT_EQ(second->getCurrentOverlay(), 0);

    EXPECT_EQ(storedValue("displayScale"), "1.5");
    EXPECT_EQ(storedValue("themeName"), "halogenMint");
    EXPECT_EQ(storedValue("fav_murk_line.xml"), "1");
    EXPECT_EQ(storedValue("showTooltips"), "1");

    first.reset();
    EXPECT_NE(SettingsStore::current(), nullptr) << "the second editor still holds the store";
    second.reset();
    EXPECT_EQ(SettingsStore::current(), nullptr);
}

// Editors come and go while the processor plays: an editor opened and closed many times with a
// note held (the audio thread rendering all along) leaves no memory, store or editor behind.
TEST_F(EditorSettingsTest, OpenedAndClosedManyTimesWithANotePlayingLeavesNothingBehind)
{
    processor.prepareToPlay(48000.0, 256);
    std::atomic<bool> running{true};
    std::thread audio(
        [&]
        {
            juce::AudioBuffer<float> buffer(2, 256);
            juce::MidiBuffer midi;
            midi.addEvent(juce::MidiMessage::noteOn(1, 36, 0.8f), 0);
            while (running.load())
            {
                processor.processBlock(buffer, midi);
                midi.clear();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });

    // Opened the way a host opens it.
    const auto cycle = [this]
    {
        std::unique_ptr<Editor> editor(dynamic_cast<Editor*>(processor.createEditorIfNeeded()));
        ASSERT_NE(editor, nullptr);
        editor->setOverlay(Editor::settingsOverlay);
        editor->timerCallback();
        vastrel::test::runPostedMessages(); // the calls the opening posted
        editor->applyDisplayScale(1.25f);
        editor->setShowTooltips(false);
        editor->setShowTooltips(true);
        editor->setOverlay(Editor::matrixOverlay);
        editor.reset();
        EXPECT_EQ(processor.getActiveEditor(), nullptr);
        vastrel::test::runPostedMessages(); // the calls posted for the editor, which find it gone
    };

    // Caches (fonts, glyphs, images) fill during the first openings; after them every opening
    // frees all it allocated. One object kept per opening would show as 30 in each reading.
    for (int i = 0; i < 5; ++i)
        cycle();
    const auto before = vastrel::test::liveAllocations();
    for (int i = 0; i < 30; ++i)
        cycle();
    const auto middle = vastrel::test::liveAllocations();
    for (int i = 0; i < 30; ++i)
        cycle();
    const auto after = vastrel::test::liveAllocations();

    running = false;
    audio.join();
    processor.releaseResources();

    if (vastrel::test::allocationsCounted())
    {
        // A message posted by a timer thread may be in flight at a reading: a little slack.
        EXPECT_LE(middle - before, 3);
        EXPECT_LE(after - middle, 3);
    }
    EXPECT_EQ(SettingsStore::current(), nullptr);
}
} // namespace
