#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vastrel::ui
{
// The template's file name inside the themes folder.
inline constexpr const char* customThemeTemplateName = "custom-theme-template.json";

// The template users start a theme from: the "dark" colours in the theme file format, ten lines
// joined by "\n" (written to disk with CR LF), no line end after the closing brace.
juce::String customThemeTemplateText();

// Creates the folder with the template in it, but only when the folder does not exist yet: an
// existing folder never gets the template back, even when the user deleted or edited it. False when
// the folder or the file could not be written (nothing is shown for that).
bool writeCustomThemeTemplate(const juce::File& folder);

// Applies the built-in theme with this key ("untitled" gives "velvetReactor"), or "dark" for an
// unknown key; returns the name to record: the key itself, or "dark" for an unknown key.
juce::String applyBuiltInThemeOrDark(const juce::String& key);

// Applies the theme that a stored name stands for: a built-in key, or "custom" with its stored
// JSON text. Anything unusable (an unknown name, "custom" with empty or broken JSON) gives "dark".
// Returns the theme name the editor shows from now on ("velvetReactor" for "untitled").
juce::String applyStoredTheme(const juce::String& storedName, const juce::String& storedJson);

// Reads a theme file (bounded in size and nesting before parsing) and applies it to the palette.
// On success hands back the file's whole text. On any failure (missing, a folder, unreadable,
// empty, too large or too deeply nested, not JSON, not an object) the palette is left alone and
// the error message tells the user, in one sentence, which file it was and why.
juce::Result applyThemeFile(const juce::File& file, juce::String& text);

// Labels show capitals text (captions like "MODULATION MATRIX", "75%") in text.secondary and other
// text in text.tertiary. Sets the text colour of the root, when it is a label, and of every label
// below it, visible or not.
void recolourLabels(juce::Component& root);
} // namespace vastrel::ui
