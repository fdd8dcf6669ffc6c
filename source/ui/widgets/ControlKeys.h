#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vastrel::ui::widgets
{
// The arrow keys step a control's value: +1 for Up and Right, -1 for Down and Left, 0 for any
// other key. Modifiers are left to the caller.
inline int arrowStep(const juce::KeyPress& key)
{
    if (key.isKeyCode(juce::KeyPress::upKey) || key.isKeyCode(juce::KeyPress::rightKey))
        return 1;
    if (key.isKeyCode(juce::KeyPress::downKey) || key.isKeyCode(juce::KeyPress::leftKey))
        return -1;
    return 0;
}
} // namespace vastrel::ui::widgets
