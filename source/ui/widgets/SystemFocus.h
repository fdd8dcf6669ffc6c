#pragma once

namespace vastrel::ui::widgets
{
// Where the window system's keyboard focus is at the moment of asking.
enum class SystemFocus
{
    inThisProgram,    // one of the program's windows holds it
    nowhere,          // no window holds it, or only the window manager's own, while it hands it on
    inAnotherProgram, // a window the toolkit did not make holds it
};

// Asks the window system itself. The toolkit's own account (juce::Process::isForegroundProcess)
// follows the focus events in the order the program happens to handle them, which the window
// system does not promise: a window of ours just hidden reports the focus gone before anything
// else has taken it, and the account then says the program lost it to another.
SystemFocus findSystemFocus();
} // namespace vastrel::ui::widgets
