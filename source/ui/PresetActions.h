#pragma once

#include "ui/PresetDialogs.h"
#include "ui/PresetNavigator.h"
#include "ui/UserPresetFiles.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace vastrel::ui
{
// What the preset strip's menu, its arrows and the browse view ask of the editor: the preset
// operations with their questions and messages. A failed save or load is reported to the user and
// changes nothing; a save that would replace another preset's file asks first.
class PresetActions
{
public:
    PresetActions(VastrelAudioProcessor& processor, const presets::Catalogue& catalogue,
                  std::unique_ptr<PresetDialogs> dialogs, juce::File userFolder = userPresetFolder());
    ~PresetActions();

    // Called after every operation that may have changed the name, source or position.
    std::function<void()> onIdentityChanged;

    PresetNavigator& getNavigator() noexcept { return navigator; }
    const PresetNavigator& getNavigator() const noexcept { return navigator; }
    const juce::File& getUserFolder() const noexcept { return userFolder; }
    // The editor's other file operations (theme files) ask and report through the same dialogs.
    PresetDialogs& getDialogs() noexcept { return *dialogs; }

    void saveCurrentPreset(bool saveAs);
    void writeUserPreset(const juce::File& folder, const juce::String& name);
    void loadPresetFromFile();
    void loadUserPresetFile(const juce::File& file);
    void openUserPresetFolder();

    void renameCurrentPreset(const juce::String& newName);
    void selectFactoryPreset(int position);
    void onBrowserPresetChosen(const juce::String& xml);

private:
    void saveUnderName(const juce::String& name);
    void identityChanged();

    PresetNavigator navigator;
    std::unique_ptr<PresetDialogs> dialogs;
    juce::File userFolder;

    JUCE_DECLARE_WEAK_REFERENCEABLE(PresetActions)
    JUCE_DECLARE_NON_COPYABLE(PresetActions)
};
} // namespace vastrel::ui
