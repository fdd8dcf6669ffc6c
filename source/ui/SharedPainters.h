#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vastrel::ui
{
// The one control surface of buttons, combo boxes, tabs, segments, route switches and value chips:
// a fill, the washes of its states (they add up), and an outline (2 px of border.focus when focused).
void paintControlBox(juce::Graphics& g, juce::Rectangle<float> bounds, bool highlighted, bool down, bool toggled,
                     bool focused, bool enabled);

// A card: a rounded fill, and an outline only when the thickness is above 0 and the border colour is
// not fully transparent. Nothing for an empty rectangle.
void drawCardSurface(juce::Graphics& g, juce::Rectangle<int> bounds, juce::Colour fill, juce::Colour border,
                     float cornerRadius, float borderThickness);

// A recessed box in bg.panel with a border.hair hairline (detail panels, envelope graph).
void drawPanelBox(juce::Graphics& g, juce::Rectangle<int> bounds);

// Gives an inline text editor its font and text colour, both for the text it holds too, and its
// other colours; the focused outline colour also colours the caret.
void styleTextEditor(juce::TextEditor& editor, const juce::Font& font, juce::Colour background, juce::Colour outline,
                     juce::Colour focusedOutline, juce::Colour text, juce::Colour highlight);

// Flat text button colours for look-and-feels other than ours: no fill, no outline, two text colours.
void applyFlatButtonColours(juce::TextButton& button, juce::Colour textOff, juce::Colour textOn);

// The cross of the buttons that close or clear something, 12 px across, centred on `centre`.
juce::Path crossPath(juce::Point<float> centre);

// The text of those buttons: "✕", which a button draws as crossPath rather than as a glyph.
const juce::String& crossButtonText();

// The rectangle an outline is stroked on: half a pixel in, so a 1 px line covers whole pixels.
juce::Rectangle<float> outlineRectangle(juce::Rectangle<float> bounds);
} // namespace vastrel::ui
