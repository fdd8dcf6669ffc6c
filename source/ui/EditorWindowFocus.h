#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace vastrel::ui
{
// Keeps the toolkit's account of who holds an editor's keys in step with the window system's
// focus, whatever window holds the editor's: the standalone's own, or a host's window with the
// plug-in's window inside it.
//
// In a host's window the toolkit's account goes wrong in three ways:
// - At each click in the editor the window manager gives the host's window the focus, and the
//   toolkit takes it back for the editor's window as it handles the press: it hears of that gain
//   only after the press. On a gain it hands the keys to the control that had them before the
//   loss, over the one the press gave them to, and without telling that one. So on a press the
//   toolkit first hears of the gain (widgets::catchUpOnFocusGain), as in a window of its own.
// - A host that answers the window manager about a click late may take the focus from the
//   editor's window after it took the focus back for that click, and a window manager hands the
//   focus to the host's window as a menu of the editor's goes: while the pointer lies over the
//   editor, the editor's window takes it back.
// - When a window of the program's own that took the focus goes (a menu clicked with the mouse, a
//   dialog), the window manager hands the focus to the window it last activated: the host's, not
//   the editor's. So the editor's window takes the focus back just before such a window goes.
class EditorWindowFocus : private juce::ComponentListener
{
public:
    explicit EditorWindowFocus(juce::Component& editorToKeep);
    ~EditorWindowFocus() override;

    // The top-level component of the editor's window, as it changes.
    void watchWindow(juce::Component* window);

    // The editor's window lost the keys: no control of the window holds them.
    void windowLostKeys();

private:
    void componentBroughtToFront(juce::Component& component) override;
    void componentVisibilityChanged(juce::Component& component) override;
    void componentBeingDeleted(juce::Component& component) override;

    void catchUpBeforePress();
    void watchWindowThatTookTheFocus(juce::Component& window);
    void stopWatching(juce::Component& window);
    bool isWatched(const juce::Component& window) const;
    void takeFocusBackFrom(juce::Component& goingWindow);

    juce::Component& editor;
    juce::Component::SafePointer<juce::Component> window; // the editor's top-level component
    // Windows of ours that took the focus from the editor's: a menu (with its submenus), a dialog.
    std::vector<juce::Component::SafePointer<juce::Component>> focusTakers;

    JUCE_DECLARE_NON_COPYABLE(EditorWindowFocus)
};
} // namespace vastrel::ui
