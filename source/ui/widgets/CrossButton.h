#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vastrel::ui::widgets
{
// Makes a text button the "✕" that closes or clears something (the look-and-feel draws it as a
// cross 12 px across, not as the font's small glyph): flat text colours
// (text.secondary, text.primary when on), keyboard focus, the pointing hand, and the same text as
// its accessible title and its tooltip.
void makeCrossButton(juce::TextButton& button, const juce::String& title, const juce::String& helpText);
} // namespace vastrel::ui::widgets
