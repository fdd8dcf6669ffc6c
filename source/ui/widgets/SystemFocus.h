#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vastrel::ui::widgets
{
// Where the window system's keyboard focus is at the moment of asking, seen from one window of ours.
enum class SystemFocus
{
    inThisProgram, // one of the toolkit's windows holds it
    // A window the toolkit did not make, inside the same top-level window as ours: the host's window
    // that holds a plug-in's editor, or a window of the host's own inside it. Window managers give
    // the host's window the focus at each click in the editor.
    aroundThisWindow,
    nowhere,   // no window holds it, or only the window manager's own, while it hands it on
    elsewhere, // any other window: another program's, or another top-level window of a host
};

// Asks the window system itself, seen from the window that shows `component`. The toolkit's own
// account (juce::Process::isForegroundProcess) follows the focus events in the order the program
// happens to handle them, which the window system does not promise: a window of ours just hidden
// reports the focus gone before anything else has taken it, and the account then says the program
// lost it to another.
SystemFocus findSystemFocus(const juce::Component& component);

// Has the toolkit hear now that the window of `peer` has the system's focus, when the window system
// has said so and the toolkit has not handled it yet; the toolkit's other windows first hear of the
// losses that came before. The toolkit gives the keys back to the control that had them before the
// window lost the focus.
void catchUpOnFocusGain(juce::ComponentPeer& peer);
} // namespace vastrel::ui::widgets
