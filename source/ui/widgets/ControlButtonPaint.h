#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vastrel::ui::widgets
{
// A segment or tab: the control surface with the button's states, then its text upper-cased in
// the segment role, centred, in text.disabled when disabled, `activeText` when highlighted or
// toggled, text.secondary otherwise.
void paintControlButton(juce::Graphics& g, juce::Button& button, bool highlighted, bool down, juce::Colour activeText);
} // namespace vastrel::ui::widgets
