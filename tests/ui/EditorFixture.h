#pragma once

#include "processor/VastrelAudioProcessor.h"
#include "ui/Editor.h"
#include "ui/SettingsStore.h"
#include "ui/ThemeColours.h"
#include "ui/widgets/ValueChip.h"

#include <gtest/gtest.h>

#include <memory>

namespace vastrel::test
{
// The header's value chip of this parameter (GLIDE, MASTER); null when there is none.
inline ui::widgets::ValueChip* headerChip(ui::Editor& editor, const juce::String& parameterID)
{
    for (auto* child : editor.getHeader().getChildren())
        if (auto* chip = dynamic_cast<ui::widgets::ValueChip*>(child);
            chip != nullptr && chip->getParameterID() == parameterID)
            return chip;
    return nullptr;
}

// Editors on a processor with the settings file and the themes folder as a new user has them.
class EditorFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(ui::SettingsStore::current(), nullptr) << "a store outlived the last test's editors";
        ui::settingsFile().deleteFile();
        ui::themesFolder().deleteRecursively();
        ui::applyThemeRecord(ui::darkThemeRecord());
    }

    void TearDown() override
    {
        ui::settingsFile().deleteFile();
        ui::themesFolder().deleteRecursively();
        ui::applyThemeRecord(ui::darkThemeRecord());
    }

    // Writes settings as an earlier run left them (the store is closed meanwhile).
    static void storeSettings(std::initializer_list<std::pair<const char*, juce::String>> values)
    {
        ui::SettingsStore store(ui::settingsFile());
        for (const auto& [key, value] : values)
            store.setValue(key, value);
    }

    // A key as the file on disk holds it.
    static juce::String storedValue(const juce::String& key)
    {
        return ui::SettingsStore(ui::settingsFile()).getValue(key, "<absent>");
    }

    // Editors here see no screen unless a test gives them one, so every scale step fits whatever X
    // server the tests run on.
    std::unique_ptr<ui::Editor> openEditor(ui::ScreenSpace screen = {}) { return openEditorOf(processor, screen); }

    static std::unique_ptr<ui::Editor> openEditorOf(VastrelAudioProcessor& owner, ui::ScreenSpace screen = {})
    {
        return std::make_unique<ui::Editor>(owner, [screen](const juce::Component&) { return screen; });
    }

    VastrelAudioProcessor processor;
};
} // namespace vastrel::test
