#pragma once

#include "ui/SettingsStore.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace vastrel::ui
{
// The user's own presets: XML files in ~/.config/Vastrel/User (userPresetFolder), the processor's
// state with one more root attribute, "displayName", holding the name exactly as the user typed it.

// The file a preset name is saved to: its sanitised stem plus ".xml", directly inside `folder`.
// An empty File when the folder is empty or the result would not lie directly inside it.
juce::File userPresetFileFor(const juce::File& folder, const juce::String& name);

// Writes the state with "displayName" = name through a temporary file beside the target, so that a
// failed write (a read-only folder, a full disk) leaves an existing file as it was. The failure's
// text is meant for the user.
juce::Result writeUserPresetFile(const juce::File& file, juce::XmlElement& state, const juce::String& name);

// Reads a preset file within the processor's bounds of size and nesting. A file must hold at least
// one "PARAM" child naming a parameter of `parameters`: any other XML would "load" without changing
// a thing but the name, and pass for a preset. On failure `preset` stays empty and the text says
// why, for the user.
juce::Result readUserPresetFile(const juce::File& file, const juce::AudioProcessorValueTreeState& parameters,
                                std::unique_ptr<juce::XmlElement>& preset);

// The name a loaded file gives its preset: "displayName" when the root has it (even when empty),
// else the file name without its extension ("My Bass.xml" gives "My Bass", "a.b.xml" gives "a.b").
juce::String presetNameFromFile(const juce::XmlElement& preset, const juce::File& file);
} // namespace vastrel::ui
