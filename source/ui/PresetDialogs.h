#pragma once

#include "ui/widgets/TextField.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace vastrel::ui
{
// The questions and messages of the editor's file operations: saving and loading user presets,
// importing theme files. Every dialog is asynchronous; a callback runs only for the answer it names
// (never for a cancel). Tests stand in for the user by deriving from this.
class PresetDialogs
{
public:
    virtual ~PresetDialogs() = default;

    // "Save preset": the typed name, trimmed, when it is not empty.
    virtual void askForName(const juce::String& initialName, std::function<void(juce::String)> onNamed) = 0;
    // Asked before a save would replace the file of another preset.
    virtual void confirmReplace(const juce::File& file, std::function<void()> onConfirmed) = 0;
    // The preset file chosen to load; nothing when the chooser is cancelled.
    virtual void chooseFile(const juce::File& folder, std::function<void(juce::File)> onChosen) = 0;
    // The theme file chosen to import; nothing when the chooser is cancelled.
    virtual void chooseThemeFile(const juce::File& folder, std::function<void(juce::File)> onChosen) = 0;
    // Tells the user why an action they asked for did nothing; the user only acknowledges it.
    virtual void reportProblem(const juce::String& title, const juce::String& message) = 0;
    virtual void revealFolder(const juce::File& folder) = 0;
};

// The dialogs as the user sees them: JUCE alert windows over the editor, in its look, and the file
// chooser. The alert windows go with this object; an answer that arrives later finds nobody. An
// alert holds back the input of its own editor only: another editor in the same host process (a
// second instance of the plug-in) goes on working meanwhile.
//
// The chooser is the system's own where JUCE has one (on Linux zenity or kdialog, when installed),
// else JUCE's. The environment variable VASTREL_JUCE_FILE_CHOOSER=1 asks for JUCE's in any case:
// the end-to-end run drives it with synthetic keys, which a native dialog would not take alike.
class AlertPresetDialogs : public PresetDialogs
{
public:
    explicit AlertPresetDialogs(juce::Component& parentToCover);
    ~AlertPresetDialogs() override;

    void askForName(const juce::String& initialName, std::function<void(juce::String)> onNamed) override;
    void confirmReplace(const juce::File& file, std::function<void()> onConfirmed) override;
    void chooseFile(const juce::File& folder, std::function<void(juce::File)> onChosen) override;
    void chooseThemeFile(const juce::File& folder, std::function<void(juce::File)> onChosen) override;
    void reportProblem(const juce::String& title, const juce::String& message) override;
    void revealFolder(const juce::File& folder) override;

    static bool wantsJuceFileChooser();

private:
    juce::AlertWindow& openWindow(const juce::String& title, const juce::String& message,
                                  juce::MessageBoxIconType icon);
    void show(juce::AlertWindow& window, std::function<void(int)> onResult);
    static void launchChooser(const juce::String& title, const juce::File& folder, const juce::String& pattern,
                              std::function<void(juce::File)> onChosen);

    juce::Component& parent;
    std::vector<juce::Component::SafePointer<juce::AlertWindow>> windows;
    widgets::CtrlChordGuard nameChords; // outlives the windows: they go in the destructor's body
};
} // namespace vastrel::ui
