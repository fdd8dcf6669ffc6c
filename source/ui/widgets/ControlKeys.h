#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vastrel::ui::widgets
{
// Keyboard helpers of the controls.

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

// Shift, Ctrl or Alt held: the key is a shortcut of the window's, not an edit of the control.
inline bool hasShortcutModifier(const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    return mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown();
}

// Focus can only go to a component on screen: a control edited while hidden (from code, or in a
// test) still takes the edit and leaves the focus where it is.
inline void grabFocusIfShowing(juce::Component& component)
{
    if (component.isShowing())
        component.grabKeyboardFocus();
}
} // namespace vastrel::ui::widgets
