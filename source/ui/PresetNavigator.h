#pragma once

#include "presets/Catalogue.h"

#include <juce_core/juce_core.h>

namespace vastrel
{
class VastrelAudioProcessor;
}

namespace vastrel::ui
{
// What the navigation strip shows: the factory position and count, and the name with its mark.
struct PresetLabel
{
    int position = 1;
    int count = 1;
    juce::String name;     // without the mark; what a rename starts from
    bool modified = false; // the sound differs from the saved or loaded preset

    juce::String text() const { return modified ? name + " *" : name; }
};

// The preset identity of one editor: which factory preset the arrows step from, and the operations
// that change the processor's preset name, source and dirty flag:
//
//   operation                 name                  source                  dirty     factory index
//   save, save as             the given name        "user:" + path          cleared   unchanged
//   load from file            displayName or stem   "user:" + path          cleared   unchanged
//   rename                    the new name          unchanged               unchanged unchanged
//   arrow, available entry    the entry's name      "factory:" + file name  cleared   clamped position
//   arrow, unavailable entry  empty                 empty                   cleared   clamped position
//   browse view's choice      the entry's name      "factory:" + file name  cleared   the entry's position
//
// A failed save or load changes none of them. Message thread only; holds no file dialogs.
class PresetNavigator
{
public:
    PresetNavigator(VastrelAudioProcessor& processor, const presets::Catalogue& catalogue);

    // 1-based position in catalogue order (every entry counts, available or not).
    int getCurrentFactoryIndex() const noexcept { return currentFactoryIndex; }

    // Takes the position from the processor's source when it names a factory preset (a new editor
    // over a processor that already has a preset).
    void syncFromPresetSource();

    // Loads the entry at the position, clamped to 1..count; never wraps.
    void selectFactoryPreset(int position);
    void syncFactoryIndex(const juce::String& xml);
    // The browse view has applied this factory preset's state already.
    void onBrowserPresetChosen(const juce::String& xml);

    void renameCurrentPreset(const juce::String& newName);

    // The name a plain save uses: the preset's name, or "untitled" when it has none.
    juce::String nameForSaving() const;
    // True when saving under this name would replace a file that is not the current preset's own.
    bool wouldReplaceAnotherPreset(const juce::File& folder, const juce::String& name) const;
    juce::Result writeUserPreset(const juce::File& folder, const juce::String& name);
    // An empty path (a cancelled chooser) does nothing and succeeds.
    juce::Result loadUserPresetFile(const juce::File& file);

    PresetLabel label() const;

private:
    const presets::PresetEntry* entryAt(int position) const;

    VastrelAudioProcessor& processor;
    const presets::Catalogue& catalogue;
    int currentFactoryIndex = 1;
};
} // namespace vastrel::ui
