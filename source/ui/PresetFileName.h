#pragma once

#include <juce_core/juce_core.h>

namespace vastrel::ui
{
// User preset files are named after their presets. A name is free text ("Bass: Deep/Low"), a file
// name is not: it must stay inside the user preset folder, fit the file system and read like the
// name it came from.

// Longest file-name stem in UTF-8 bytes. Linux allows 255 bytes per name, and the temporary file
// written beside the target adds about 18 to the stem; this leaves room for both and for the
// extension, whatever the script.
constexpr int maxPresetFileStemBytes = 120;

// Letters and digits of every script, decided without the C library's locale (a host that runs
// in the "C" locale would otherwise turn every accented or non-Latin letter into '_').
bool isPresetNameLetterOrDigit(juce::juce_wchar character);

// The file-name stem for a preset name: trimmed, "preset" when nothing is left; letters, digits,
// blanks, '-', '.' and '_' stay, every other character becomes '_'; a leading '.' becomes '_' too
// (no hidden files, no "." or ".."); cut to maxPresetFileStemBytes at a character boundary.
juce::String sanitisePresetFileName(const juce::String& name);
} // namespace vastrel::ui
