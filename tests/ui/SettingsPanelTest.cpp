/*
 * Tests the settings panel: its fixed layout at the editor's size and at sizes too small for the
 * content, the text, title, tooltip and help text of each control, and setters that show state
 * without firing callbacks. It also checks that each control reports through its own callback,
 * that scale steps which do not fit are dimmed and refuse every kind of click, and which dropped
 * files are handed on. Geometry is read two ways: from the static layoutFor for items drawn only,
 * and from the bounds of the real child controls once setSize has laid the panel out.
 */
#include "ui/widgets/SettingsPanel.h"

#include "UiEvents.h"
#include "support/PaletteFixture.h"
#include "support/Snapshot.h"
#include "ui/ThemeColours.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using vastrel::ui::widgets::SettingsPanel;
using R = juce::Rectangle<int>;

TEST(SettingsPanel, LayoutAtTheEditorsSize)
{
    SettingsPanel panel;
    // setSize lays out the real controls. layoutFor is static and computes the same geometry
    // without a panel, so headers and captions are checked through it while buttons are checked
    // through their actual bounds.
    panel.setSize(420, 636);
    const auto layout = SettingsPanel::layoutFor(420, 636);

    // With a 16 px margin on each side, a width of 420 leaves 388. Four scale buttons with three 4
    // px gaps give (388 - 12) / 4 = 94 each, and the tooltip pair gives (388 - 4) / 2 = 192 each.
    // Import plus folder is 256 + 4 + 128 = 388, the title header is 388 less the 44 px close
    // button, and the two about lines are 190 + 8 + 190.
    const std::pair<R, R> rows[] = {
        {layout.titleHeader, {16, 16, 344, 44}},
        {panel.getCloseButton().getBounds(), {360, 16, 44, 44}},
        {layout.subtitle, {16, 60, 388, 22}},
        {layout.displayHeader, {16, 98, 388, 22}},
        {layout.scaleCaption, {16, 128, 388, 22}},
        {panel.getScaleButton(0).getBounds(), {16, 150, 94, 44}},
        {panel.getScaleButton(1).getBounds(), {114, 150, 94, 44}},
        {panel.getScaleButton(2).getBounds(), {212, 150, 94, 44}},
        {panel.getScaleButton(3).getBounds(), {310, 150, 94, 44}},
        {layout.tooltipsCaption, {16, 202, 388, 22}},
        {panel.getTooltipsOnButton().getBounds(), {16, 224, 192, 44}},
        {panel.getTooltipsOffButton().getBounds(), {212, 224, 192, 44}},
        {layout.appearanceHeader, {16, 292, 388, 22}},
        {layout.themeCaption, {16, 322, 388, 22}},
        {panel.getThemeChoice().getBounds(), {16, 344, 388, 44}},
        {panel.getImportButton().getBounds(), {16, 396, 256, 44}},
        {panel.getThemesFolderButton().getBounds(), {276, 396, 128, 44}},
        {layout.presetsHeader, {16, 456, 388, 22}},
        {layout.userPresetsCaption, {16, 486, 388, 22}},
        {panel.getUserPresetFolderButton().getBounds(), {16, 508, 388, 44}},
        {layout.aboutHeader, {16, 568, 388, 22}},
        {panel.getVersionLine().getBounds(), {16, 598, 190, 22}},
        {panel.getToolkitLine().getBounds(), {214, 598, 190, 22}},
    };
    // The index is streamed so a failure names the row that differs.
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(rows[i].first, rows[i].second) << "row " << i;

    // Each divider lies in the gap just above one of the four section headers: 90 between the
    // subtitle's bottom at 82 and 98, 284 between 268 and 292, 448 between 440 and 456, and 560
    // between 552 and 568. Only the first dividerCount entries are compared.
    ASSERT_EQ(layout.dividerCount, 4);
    EXPECT_EQ(std::vector<int>(layout.dividerYs.begin(), layout.dividerYs.begin() + 4),
              (std::vector<int>{90, 284, 448, 560}));
}

// A panel smaller than its content gives each row only what remains: nothing gets a negative size
// or leaves the working area.
TEST(SettingsPanel, SmallSizesNeverGiveNegativeOrOutsideBounds)
{
    for (const auto& [w, h] : {std::pair{420, 300}, std::pair{40, 636}, std::pair{30, 30}, std::pair{0, 0}})
    {
        SCOPED_TRACE(juce::String(w) + "x" + juce::String(h));
        const auto l = SettingsPanel::layoutFor(w, h);
        // The working area is the size less the margin on every side, clamped at zero. At 30x30
        // and 0x0 it has no height, so every row must end at y 16 at most.
        const R area(16, 16, std::max(0, w - 32), std::max(0, h - 32));
        // Only the first and last of the four scale buttons are sampled.
        for (const auto& r : {l.titleHeader, l.subtitle, l.displayHeader, l.scaleCaption, l.scaleButtons[0],
                              l.scaleButtons[3], l.tooltipsOn, l.tooltipsOff, l.themeChoice, l.importButton,
                              l.themesFolderButton, l.userPresetFolderButton, l.versionLine, l.toolkitLine})
        {
            EXPECT_GE(r.getWidth(), 0);
            EXPECT_GE(r.getHeight(), 0);
            EXPECT_LE(r.getBottom(), std::max(area.getBottom(), 16));
        }
    }
}

TEST(SettingsPanel, TextsTitlesAndTooltips)
{
    SettingsPanel panel;
    // The static versionText and the label on a built panel must agree.
    EXPECT_EQ(panel.getVersionLine().getText(), "Vastrel 0.2.36");
    EXPECT_EQ(SettingsPanel::versionText(), "Vastrel 0.2.36");
    EXPECT_EQ(panel.getToolkitLine().getText(), "JUCE v7.0.5");

    struct Row
    {
        juce::Button& button;
        const char* text;
        const char* title;
        const char* tooltip;
    };
    // The two tooltip buttons carry an empty tooltip, while every other button's tooltip repeats
    // its title. The tooltip buttons' component names are checked separately below.
    const Row rows[] = {
        {panel.getScaleButton(0), "75%", "75% editor scale", "75% editor scale"},
        {panel.getScaleButton(1), "100%", "100% editor scale", "100% editor scale"},
        {panel.getScaleButton(2), "125%", "125% editor scale", "125% editor scale"},
        {panel.getScaleButton(3), "150%", "150% editor scale", "150% editor scale"},
        {panel.getTooltipsOnButton(), "On", "Show tooltips", ""},
        {panel.getTooltipsOffButton(), "Off", "Hide tooltips", ""},
        {panel.getImportButton(), "Import theme", "Import JSON theme", "Import JSON theme"},
        {panel.getThemesFolderButton(), "Folder", "Reveal themes folder", "Reveal themes folder"},
        {panel.getUserPresetFolderButton(), "Reveal user preset folder", "Reveal user preset folder",
         "Reveal user preset folder"},
        {panel.getCloseButton(), "\xe2\x9c\x95", "Close settings", "Close settings"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.title);
        EXPECT_EQ(row.button.getButtonText(), juce::String::fromUTF8(row.text));
        EXPECT_EQ(row.button.getTitle(), row.title);
        EXPECT_EQ(row.button.getTooltip(), row.tooltip);
    }
    EXPECT_EQ(panel.getTooltipsOnButton().getName(), "ON");
    EXPECT_EQ(panel.getTooltipsOffButton().getName(), "OFF");
    EXPECT_EQ(panel.getCloseButton().getHelpText(), "Close the settings panel.");
    EXPECT_EQ(panel.getUserPresetFolderButton().getHelpText(), "Open the folder used for user presets.");

    auto& themes = panel.getThemeChoice();
    // Item ids start at 1, so the last of the 18 items, at index 17, has id 18.
    EXPECT_EQ(themes.getNumItems(), 18);
    EXPECT_EQ(themes.getItemText(0), "Dark");
    EXPECT_EQ(themes.getItemId(17), 18);
    EXPECT_EQ(themes.getTooltip(), "Editor colour theme");
    EXPECT_EQ(themes.getTextWhenNothingSelected(), "Theme");
}

TEST(SettingsPanel, SettersShowTheEditorsStateWithoutCallingBack)
{
    SettingsPanel panel;
    int callbacks = 0;
    // Each callback only counts, so the test passes only if no setter fires any of them.
    panel.onScaleSelected = [&](float) { ++callbacks; };
    panel.onTooltipsChanged = [&](bool) { ++callbacks; };
    panel.onThemeSelected = [&](const juce::String&) { ++callbacks; };

    const auto marked = [&]
    {
        juce::String result;
        for (size_t i = 0; i < 4; ++i)
            result << (panel.getScaleButton(i).getToggleState() ? "x" : ".");
        return result;
    };
    panel.setScale(1.0f);
    EXPECT_EQ(marked(), ".x..");
    panel.setScale(1.5f);
    EXPECT_EQ(marked(), "...x");
    // A scale that matches no step exactly clears all four marks rather than keeping the previous
    // one.
    panel.setScale(1.1f);
    EXPECT_EQ(marked(), "....");

    panel.setTooltipsShown(false);
    EXPECT_FALSE(panel.getTooltipsOnButton().getToggleState());
    EXPECT_TRUE(panel.getTooltipsOffButton().getToggleState());

    auto& themes = panel.getThemeChoice();
    // Each row is a key, the expected selected id and the shown text. The key custom shows its
    // text with id 0, meaning no list item is selected, and an unknown key clears both id and
    // text.
    const std::tuple<const char*, int, const char*> themeRows[] = {
        {"untitled", 2, "Velvet Reactor"},
        {"halogenMint", 7, "Halogen Mint"},
        {"custom", 0, "Custom"},
        {"noSuchTheme", 0, ""},
        {"dark", 1, "Dark"},
    };
    for (const auto& [key, id, text] : themeRows)
    {
        panel.setTheme(key);
        EXPECT_EQ(themes.getSelectedId(), id) << key;
        EXPECT_EQ(themes.getText(), text) << key;
    }

    // The queue is drained because a control may notify asynchronously; a count taken before it
    // would miss such a call.
    vastrel::test::runPostedMessages(); // the controls' posted notices, which must call nothing
    EXPECT_EQ(callbacks, 0);
}

TEST(SettingsPanel, EveryControlReportsThroughItsCallback)
{
    SettingsPanel panel;
    // Sizing gives every button bounds, so the click at (10, 10) lands inside each one.
    panel.setSize(420, 636);
    juce::StringArray events;
    panel.onScaleSelected = [&](float s) { events.add("scale " + juce::String(s)); };
    panel.onTooltipsChanged = [&](bool shown) { events.add(shown ? "tooltips on" : "tooltips off"); };
    panel.onRevealUserPresets = [&] { events.add("user presets"); };
    panel.onThemeSelected = [&](const juce::String& key) { events.add("theme " + key); };
    panel.onImportTheme = [&] { events.add("import"); };
    panel.onRevealThemes = [&] { events.add("themes folder"); };
    panel.onClose = [&] { events.add("close"); };

    const std::pair<juce::Button*, const char*> clicks[] = {
        {&panel.getScaleButton(0), "scale 0.75"},
        {&panel.getScaleButton(3), "scale 1.5"},
        {&panel.getTooltipsOffButton(), "tooltips off"},
        {&panel.getTooltipsOnButton(), "tooltips on"},
        {&panel.getImportButton(), "import"},
        {&panel.getThemesFolderButton(), "themes folder"},
        {&panel.getUserPresetFolderButton(), "user presets"},
        {&panel.getCloseButton(), "close"},
    };
    for (const auto& [button, expected] : clicks)
    {
        // Clearing before each click means every click must produce exactly one event string,
        // neither none nor extra.
        events.clear();
        vastrel::test::MouseDriver(*button).click({10.0f, 10.0f});
        EXPECT_EQ(events.joinIntoString("|"), expected);
    }

    // The scale buttons wait for the editor to mark the applied step.
    EXPECT_FALSE(panel.getScaleButton(3).getToggleState());
    // The tooltip buttons toggle as a radio pair.
    EXPECT_TRUE(panel.getTooltipsOnButton().getToggleState());
    EXPECT_FALSE(panel.getTooltipsOffButton().getToggleState());

    // Picking a theme in the list, as a user does.
    events.clear();
    // sendNotificationSync delivers the change at once. Id 7 must map to the key halogenMint, the
    // same pairing setTheme uses.
    panel.getThemeChoice().setSelectedId(7, juce::sendNotificationSync);
    EXPECT_EQ(events.joinIntoString("|"), "theme halogenMint");
}

// Steps whose window does not fit the screen are dimmed and report nothing, by the mouse or by a
// key (a click through the keyboard or the accessibility tree); the step in use stays marked.
TEST(SettingsPanel, AStepThatDoesNotFitIsDimmedAndCannotBeChosen)
{
    // Disabled text is made pure red so a dimmed button can be found in a snapshot by its reddish
    // pixels. The palette is reset at the end so later tests see the default.
    vastrel::test::applyPalette({{"text", "disabled", 0xffff0000u}});
    SettingsPanel panel;
    panel.setSize(420, 636);
    juce::StringArray events;
    panel.onScaleSelected = [&](float s) { events.add(juce::String(s)); };
    // The step in use, 1.25 at index 2, is set before the limit of 1.0. This lets the test show
    // that a marked step stays marked after it stops fitting.
    panel.setScale(1.25f);
    panel.setLargestFittingScale(1.0f);

    // A fitting step reports twice, once for the mouse click and once for triggerClick. The steps
    // 1.25 and 1.5 exceed the limit and report nothing.
    const char* expected[] = {"0.75|0.75", "1|1", "", ""};
    for (size_t i = 0; i < 4; ++i)
    {
        auto& button = panel.getScaleButton(i);
        SCOPED_TRACE(button.getButtonText());
        events.clear();
        vastrel::test::MouseDriver(button).click({10.0f, 10.0f});
        button.triggerClick();
        vastrel::test::runPostedMessages(); // the posted click
        EXPECT_EQ(events.joinIntoString("|"), expected[i]);
        const bool dimmed =
            ! vastrel::test::boundsOfPixels(vastrel::test::snapshotComponent(button), vastrel::test::isReddish)
                  .isEmpty();
        EXPECT_EQ(dimmed, i >= 2);
    }
    EXPECT_TRUE(panel.getScaleButton(2).getToggleState());

    // Raising the limit to the largest step makes all four steps available again.
    panel.setLargestFittingScale(1.5f);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(panel.isScaleAvailable(i)) << i;
    vastrel::test::applyPalette({});
}

TEST(SettingsPanel, DroppedFilesHandOnTheFirstJsonFile)
{
    SettingsPanel panel;
    juce::Array<juce::File> dropped;
    panel.onThemeFileDropped = [&](const juce::File& file) { dropped.add(file); };

    const juce::StringArray notes{"/tmp/notes.txt"};
    // The extension match ignores case, so Mine.JSON counts. Being the first of the two JSON
    // files, it is the only one handed on.
    const juce::StringArray mixed{"/tmp/notes.txt", "/tmp/Mine.JSON", "/tmp/other.json"};

    EXPECT_FALSE(panel.isInterestedInFileDrag(notes));
    EXPECT_TRUE(panel.isInterestedInFileDrag(mixed));

    // A drop with no JSON file calls nothing.
    panel.filesDropped(notes, 0, 0);
    EXPECT_TRUE(dropped.isEmpty());
    panel.filesDropped(mixed, 0, 0);
    ASSERT_EQ(dropped.size(), 1);
    EXPECT_EQ(dropped[0], juce::File("/tmp/Mine.JSON"));
}
} // namespace
