#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vastrel::ui::views::browser
{
// One line of text in a text role's font, as given (callers upper-case where the browser shows
// capitals; the sidebar keeps its labels as stored), cut with an ellipsis when it does not fit.
void drawRoleText(juce::Graphics& g, int role, juce::Colour colour, const juce::String& text, juce::Rectangle<int> area,
                  juce::Justification justification);
} // namespace vastrel::ui::views::browser
