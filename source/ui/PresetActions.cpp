/*
 * Routes the editor's preset requests to the navigator, going through the dialogs when a name, a
 * replace confirmation or a file must be asked for, and when a failure must be reported. Each
 * dialog callback holds a weak reference, so an answer that arrives after destruction does
 * nothing. Each operation that may change the preset's identity ends in identityChanged, which
 * notifies onIdentityChanged.
 */
#include "ui/PresetActions.h"

namespace vastrel::ui
{
PresetActions::PresetActions(VastrelAudioProcessor& processor, const presets::Catalogue& catalogue,
                             std::unique_ptr<PresetDialogs> dialogsToUse, juce::File folder)
    : navigator(processor, catalogue), dialogs(std::move(dialogsToUse)), userFolder(std::move(folder))
{
}

PresetActions::~PresetActions()
{
    // Answers of dialogs still open must find nobody from here on.
    masterReference.clear();
}

void PresetActions::identityChanged()
{
    // Does nothing when no handler is set.
    juce::NullCheckedInvocation::invoke(onIdentityChanged);
}

void PresetActions::saveCurrentPreset(bool saveAs)
{
    // Creates the folder before a save so that both the direct path and the name dialog can write
    // into it.
    userFolder.createDirectory();
    const auto name = navigator.nameForSaving();
    if (! saveAs)
    {
        // A plain save skips the dialog and uses the navigator's suggested name as it stands.
        saveUnderName(name);
        return;
    }

    dialogs->askForName(name,
                        [weakThis = juce::WeakReference<PresetActions>(this)](juce::String typed)
                        {
                            if (weakThis != nullptr)
                                weakThis->saveUnderName(typed);
                        });
}

void PresetActions::saveUnderName(const juce::String& name)
{
    // Asks first only when the navigator reports that the file belongs to another preset; any
    // other save writes at once.
    if (! navigator.wouldReplaceAnotherPreset(userFolder, name))
    {
        writeUserPreset(userFolder, name);
        return;
    }

    dialogs->confirmReplace(userPresetFileFor(userFolder, name),
                            [weakThis = juce::WeakReference<PresetActions>(this), name]
                            {
                                // Reads userFolder when the answer arrives, not when the question
                                // was asked.
                                if (weakThis != nullptr)
                                    weakThis->writeUserPreset(weakThis->userFolder, name);
                            });
}

void PresetActions::writeUserPreset(const juce::File& folder, const juce::String& name)
{
    if (const auto result = navigator.writeUserPreset(folder, name); result.failed())
        dialogs->reportProblem("Preset not saved", result.getErrorMessage());
    // Runs on failure too, so listeners refresh in either case.
    identityChanged();
}

void PresetActions::loadPresetFromFile()
{
    userFolder.createDirectory();
    dialogs->chooseFile(userFolder,
                        [weakThis = juce::WeakReference<PresetActions>(this)](juce::File file)
                        {
                            if (weakThis != nullptr)
                                weakThis->loadUserPresetFile(file);
                        });
}

void PresetActions::loadUserPresetFile(const juce::File& file)
{
    if (const auto result = navigator.loadUserPresetFile(file); result.failed())
        dialogs->reportProblem("Preset not loaded", result.getErrorMessage());
    identityChanged();
}

void PresetActions::openUserPresetFolder()
{
    // An empty path counts as no folder, so createDirectory is never tried on it.
    if (userFolder.getFullPathName().isEmpty() || userFolder.createDirectory().failed())
    {
        dialogs->reportProblem("No user preset folder",
                               "The folder " + userFolder.getFullPathName() + " could not be created.");
        return;
    }
    dialogs->revealFolder(userFolder);
}

void PresetActions::renameCurrentPreset(const juce::String& newName)
{
    navigator.renameCurrentPreset(newName);
    identityChanged();
}

void PresetActions::selectFactoryPreset(int position)
{
    navigator.selectFactoryPreset(position);
    identityChanged();
}

void PresetActions::onBrowserPresetChosen(const juce::String& xml)
{
    navigator.onBrowserPresetChosen(xml);
    identityChanged();
}
} // namespace vastrel::ui
