#include "EditorFixture.h"
#include "UiEvents.h"
#include "ui/ThemeFiles.h"

#include "support/AllocationCounter.h"

#include <atomic>
#include <thread>

namespace
{
using vastrel::ui::Editor;
using vastrel::ui::SettingsStore;
using vastrel::ui::themeColours;
using EditorSettingsTest = vastrel::test::EditorFixture;

juce::Colour ground(juce::uint32 rgb)
{
    return juce::Colour(0xff000000u | rgb);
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
    auto editor = openEditor();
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

    // A broken file changes nothing.
    const auto broken = juce::File::createTempFile(".json");
    ASSERT_TRUE(broken.replaceWithText("{ \"bg\": "));
    editor->loadThemeFile(broken);
    broken.deleteFile();
    EXPECT_EQ(editor->getThemeName(), "halogenMint");
    EXPECT_EQ(themeColours.bg.ground, ground(0x001619));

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
        vastrel::test::pumpMessages(5);
        editor->applyDisplayScale(1.25f);
        editor->setShowTooltips(false);
        editor->setShowTooltips(true);
        editor->setOverlay(Editor::matrixOverlay);
        editor.reset();
        EXPECT_EQ(processor.getActiveEditor(), nullptr);
        vastrel::test::pumpMessages(5);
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
