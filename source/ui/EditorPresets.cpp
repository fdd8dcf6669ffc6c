// The editor's preset identity and user preset operations. The work is PresetActions' (saving,
// loading and stepping with their questions and messages); the editor forwards its callbacks there
// and shows the outcome in the header's strip.
#include "ui/Editor.h"

namespace vastrel::ui
{
void Editor::selectFactoryPreset(int position)
{
    presetActions.selectFactoryPreset(position);
}

void Editor::syncFactoryIndex(const juce::String& xmlName)
{
    presetActions.getNavigator().syncFactoryIndex(xmlName);
}

void Editor::refreshPresetLabel()
{
    const auto label = presetActions.getNavigator().label();
    header.showPresetPosition(label.position, label.count);
    header.showPresetName(label.name, label.modified);
}

void Editor::saveCurrentPreset(bool saveAs)
{
    presetActions.saveCurrentPreset(saveAs);
}

void Editor::writeUserPreset(const juce::File& folder, const juce::String& name)
{
    presetActions.writeUserPreset(folder, name);
}

void Editor::renameCurrentPreset(const juce::String& newName)
{
    presetActions.renameCurrentPreset(newName);
}

void Editor::loadPresetFromFile()
{
    presetActions.loadPresetFromFile();
}

void Editor::loadUserPresetFile(const juce::File& file)
{
    presetActions.loadUserPresetFile(file);
}

void Editor::openUserPresetFolder()
{
    presetActions.openUserPresetFolder();
}

void Editor::onBrowserPresetChosen(const juce::String& xmlName)
{
    presetActions.onBrowserPresetChosen(xmlName);
}
} // namespace vastrel::ui
