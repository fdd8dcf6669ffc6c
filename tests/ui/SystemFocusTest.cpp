#include "ui/widgets/SystemFocus.h"
#include "UiEvents.h"

#include <gtest/gtest.h>

// Where the window system's keyboard focus is, as a window of ours inside a host's window sees it:
// the host's windows belong to this process but not to the toolkit.
namespace
{
using vastrel::test::SecondXConnection;
using vastrel::ui::widgets::findSystemFocus;
using vastrel::ui::widgets::SystemFocus;

unsigned long windowIdOf(juce::Component& component)
{
    return static_cast<unsigned long>(
        reinterpret_cast<juce::pointer_sized_uint>(component.getPeer()->getNativeHandle()));
}

const char* nameOf(SystemFocus focus)
{
    switch (focus)
    {
    case SystemFocus::inThisProgram:
        return "in this program";
    case SystemFocus::aroundThisWindow:
        return "around this window";
    case SystemFocus::nowhere:
        return "nowhere";
    case SystemFocus::elsewhere:
        return "elsewhere";
    }
    return "?";
}

TEST(SystemFocus, IsToldFromTheWindowSystemWithTheHostsWindowsAroundOurs)
{
    if (! vastrel::test::hasDisplay())
        GTEST_SKIP() << "the window system's focus needs an X server";
    auto& server = SecondXConnection::get();
    ASSERT_TRUE(server.isOpen());

    // A host's window with ours inside it and a window of the host's own beside ours (JUCE's hosting
    // keeps one for the keys); another top-level window of the process that the toolkit did not make
    // (another window of the host); a window of the toolkit's own of its own (a menu, a standalone).
    const auto host = server.openWindowWithTheFocus({0, 0, 300, 200});
    const auto hostsOwn = server.openWindowInside(host, {250, 150, 20, 20});
    juce::Component ours, toolkitsOther;
    ours.setBounds(10, 10, 200, 100);
    ours.addToDesktop(0, reinterpret_cast<void*>(host));
    ours.setVisible(true);
    toolkitsOther.setBounds(400, 0, 100, 100);
    toolkitsOther.addToDesktop(0);
    toolkitsOther.setVisible(true);
    const auto otherTopLevel = server.openWindowWithTheFocus({600, 0, 100, 100});
    const auto windowManagers = server.openWindowManagersOwnWindowWithTheFocus();

    const struct
    {
        const char* name;
        unsigned long focused;
        SystemFocus expected;
    } rows[] = {
        {"our window", windowIdOf(ours), SystemFocus::inThisProgram},
        {"another window of the toolkit's", windowIdOf(toolkitsOther), SystemFocus::inThisProgram},
        {"the host's window around ours", host, SystemFocus::aroundThisWindow},
        {"a window of the host's own inside its window", hostsOwn, SystemFocus::aroundThisWindow},
        {"another top-level window of the process", otherTopLevel, SystemFocus::elsewhere},
        {"no window", SecondXConnection::noWindow, SystemFocus::nowhere},
        {"the pointer's window (focus follows the mouse)", SecondXConnection::pointerRoot, SystemFocus::nowhere},
        {"the window manager's own window", windowManagers, SystemFocus::nowhere},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        server.giveFocusTo(row.focused);
        EXPECT_STREQ(nameOf(findSystemFocus(ours)), nameOf(row.expected));
    }

    server.closeWindowManagersOwnWindow(windowManagers);
    server.closeWindow(otherTopLevel);
    toolkitsOther.removeFromDesktop();
    ours.removeFromDesktop();
    server.closeWindow(hostsOwn);
    server.closeWindow(host);
}
} // namespace
