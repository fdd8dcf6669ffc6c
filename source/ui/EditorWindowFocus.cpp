#include "ui/EditorWindowFocus.h"

#include "ui/widgets/SystemFocus.h"

#include <algorithm>

namespace vastrel::ui
{
namespace
{
// Whether the system's focus is in `window`, or in a window of ours that comes and goes with it (a
// menu's submenu).
bool focusIsInOrBeside(const juce::Component& window)
{
    for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
    {
        auto* peer = juce::ComponentPeer::getPeer(i);
        const bool temporary = (peer->getStyleFlags() & juce::ComponentPeer::windowIsTemporary) != 0;
        if ((&peer->getComponent() == &window || temporary) && peer->isFocused())
            return true;
    }
    return false;
}

bool pointerIsOver(const juce::Component& component)
{
    return component.isShowing() && component.getScreenBounds().contains(juce::Desktop::getMousePosition());
}
} // namespace

EditorWindowFocus::EditorWindowFocus(juce::Component& editorToKeep) : editor(editorToKeep) {}

EditorWindowFocus::~EditorWindowFocus()
{
    watchWindow(nullptr);
    while (! focusTakers.empty())
        if (auto* taker = focusTakers.back().getComponent())
            stopWatching(*taker);
        else
            focusTakers.pop_back();
}

void EditorWindowFocus::watchWindow(juce::Component* newWindow)
{
    if (newWindow == window.getComponent())
        return;
    if (window != nullptr)
        window->removeComponentListener(this);
    window = newWindow;
    if (newWindow != nullptr)
        newWindow->addComponentListener(this);
}

void EditorWindowFocus::catchUpBeforePress()
{
    if (auto* peer = editor.getPeer())
        widgets::catchUpOnFocusGain(*peer);
}

void EditorWindowFocus::windowLostKeys()
{
    // To the host's window around the editor's while the pointer lies over the editor: the host
    // answering the window manager late about a click in the editor (a JUCE-based host hands the
    // focus to a window of its own with the click's time, which can be as late as the editor's
    // window's own taking of it), or the window manager handing the host's window the focus as a
    // window of ours went. The focus is the editor's; a user who goes to the host's own controls
    // takes the pointer there first.
    if (pointerIsOver(editor) && widgets::findSystemFocus(editor) == widgets::SystemFocus::aroundThisWindow)
        if (auto* peer = editor.getPeer())
            peer->grabFocus();

    // To a window of ours: the one that holds the editor back (a dialog, a menu), or a menu that
    // has the focus although it no longer does (the toolkit may hear of the loss only after the
    // click on the menu's item that ends the menu).
    auto* modal = juce::Component::getCurrentlyModalComponent();
    if (modal != nullptr && modal->isOnDesktop() && modal != window.getComponent())
        watchWindowThatTookTheFocus(*modal);
    for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
    {
        auto* peer = juce::ComponentPeer::getPeer(i);
        if ((peer->getStyleFlags() & juce::ComponentPeer::windowIsTemporary) != 0 &&
            &peer->getComponent() != window.getComponent() && peer->isFocused())
            watchWindowThatTookTheFocus(peer->getComponent());
    }
}

void EditorWindowFocus::watchWindowThatTookTheFocus(juce::Component& taker)
{
    focusTakers.erase(std::remove(focusTakers.begin(), focusTakers.end(), nullptr), focusTakers.end());
    if (isWatched(taker))
        return;
    focusTakers.emplace_back(&taker);
    taker.addComponentListener(this);
}

void EditorWindowFocus::stopWatching(juce::Component& taker)
{
    taker.removeComponentListener(this);
    focusTakers.erase(std::remove(focusTakers.begin(), focusTakers.end(), &taker), focusTakers.end());
}

bool EditorWindowFocus::isWatched(const juce::Component& taker) const
{
    return std::find(focusTakers.begin(), focusTakers.end(), &taker) != focusTakers.end();
}

void EditorWindowFocus::componentBroughtToFront(juce::Component& component)
{
    // The toolkit brings the window to the front at each press, before it hands the press out.
    if (&component == window.getComponent())
        catchUpBeforePress();
}

void EditorWindowFocus::componentVisibilityChanged(juce::Component& component)
{
    // Heard before the window system is asked to hide it.
    if (isWatched(component) && ! component.isVisible())
        takeFocusBackFrom(component);
}

void EditorWindowFocus::componentBeingDeleted(juce::Component& component)
{
    if (isWatched(component))
        takeFocusBackFrom(component);
    else if (&component == window.getComponent())
        watchWindow(nullptr);
}

void EditorWindowFocus::takeFocusBackFrom(juce::Component& goingWindow)
{
    stopWatching(goingWindow);
    // Only while the focus is still the going window's (or a submenu's), and nothing else of ours
    // holds the editor back: a user who went to another window meanwhile keeps the focus there.
    auto* peer = editor.getPeer();
    auto* modal = juce::Component::getCurrentlyModalComponent();
    if (peer == nullptr || ! editor.isShowing() || peer->isFocused() || (modal != nullptr && modal != &goingWindow))
        return;
    if (focusIsInOrBeside(goingWindow))
        peer->grabFocus();
}
} // namespace vastrel::ui
