// The editor's preset identity and user preset operations. Stepping, saving, renaming and loading
// come with the user presets; until then only the label, the factory position and the folder work.
#include "ui/Editor.h"

namespace vastrel::ui
{
void Editor::selectFactoryPreset(int) {}

void Editor::syncFactoryIndex(const juce::String& xmlName)
{
    int position = 1;
    for (const auto& category : catalogue.categories)
        for (const auto& entry : category.entries)
        {
            if (entry.xml == xmlName)
            {
                currentFactoryIndex = position;
                return;
            }
            ++position;
        }
}

void Editor::refreshPresetLabel()
{
    header.showPresetPosition(currentFactoryIndex, catalogue.entryCount());
    header.showPresetName(processor.getPresetName() + (processor.isPresetDirty() ? " *" : ""));
}

void Editor::saveCurrentPreset(bool) {}

void Editor::renameCurrentPreset(const juce::String&) {}

void Editor::loadPresetFromFile() {}

void Editor::openUserPresetFolder()
{
    const auto folder = userPresetFolder();
    if (folder == juce::File())
        return;
    folder.createDirectory();
    folder.revealToUser();
}

void Editor::onBrowserPresetChosen(const juce::String&) {}
} // namespace vastrel::ui
