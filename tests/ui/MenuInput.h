#pragma once

#include "UiEvents.h"
#include "WindowInput.h"

#include <gtest/gtest.h>

#include <optional>

// A popup menu of the toolkit's own, in a window of its own, answered as a user answers it: with
// the real mouse through the X server, or with the keys. Needs an X server (hasDisplay()).
namespace vastrel::test
{
struct MenuUp
{
    juce::Component::SafePointer<juce::Component> window;
    juce::uint32 openedAt = 0; // the millisecond counter when it was seen first
};

// The menu that a right-click at `position` of `target` (its middle when left out) opens: the
// topmost modal component, on the desktop as a window of its own. None when no menu came up.
inline std::optional<MenuUp> rightClickForMenu(WindowInput& input, juce::Component& target,
                                               std::optional<juce::Point<float>> position = std::nullopt)
{
    input.rightClick(target, position.value_or(target.getLocalBounds().getCentre().toFloat()));
    auto* top = juce::ModalComponentManager::getInstance()->getModalComponent(0);
    if (top == nullptr || ! top->isOnDesktop())
        return std::nullopt;
    return MenuUp{top, juce::Time::getMillisecondCounter()};
}

// A point of `field` at its end away from `menu`, which opens on one side of the pointer: a click
// there lands in the field, not on the menu.
inline juce::Point<float> endOfFieldAwayFrom(const MenuUp& menu, juce::Component& field)
{
    const bool menuLiesRight =
        menu.window != nullptr && menu.window->getScreenBounds().getCentreX() > field.getScreenBounds().getCentreX();
    return {menuLiesRight ? 2.0f : field.getWidth() - 2.0f, field.getHeight() / 2.0f};
}

// Escape as it reaches a menu whose window holds the system's focus (after a click on it): in the
// menu's own window.
inline void pressEscapeInTheMenu(const MenuUp& menu)
{
    if (auto* peer = menu.window != nullptr ? menu.window->getPeer() : nullptr)
        peer->handleKeyPress(juce::KeyPress(juce::KeyPress::escapeKey));
}

// The menu's item that reads `text`, by the title it tells to accessibility clients.
inline juce::Component* menuItem(juce::Component& menu, const juce::String& text)
{
    for (auto* child : menu.getChildren())
        if (auto* handler = child->getAccessibilityHandler(); handler != nullptr && handler->getTitle() == text)
            return child;
    return nullptr;
}

inline bool isHighlighted(juce::Component& item)
{
    auto* handler = item.getAccessibilityHandler();
    return handler != nullptr && handler->getCurrentState().isSelected();
}

inline unsigned long windowIdOf(juce::Component& component)
{
    auto* peer = component.getPeer();
    return peer != nullptr
               ? static_cast<unsigned long>(reinterpret_cast<juce::pointer_sized_uint>(peer->getNativeHandle()))
               : 0;
}

// Runs the message loop until the menu has gone (the toolkit deletes its window once its answer is
// out) and what its answer posted has arrived. `windowUnder` is the window the menu was opened
// from, whose queue may hold the events that end the menu.
inline bool waitForMenuToGo(const MenuUp& menu, juce::Component& windowUnder)
{
    const auto windowId = windowIdOf(windowUnder);
    const bool gone = runUntil(
        [&]
        {
            SecondXConnection::get().nudge(windowId);
            return menu.window == nullptr;
        });
    return gone && runPostedMessages();
}

// A click of a user's mouse on the item that reads `text`. The pointer goes onto the item, which
// the menu highlights when it can be picked; the press takes the system's keyboard focus to the
// menu's window, away from `windowUnder` (the window the menu was opened from), and the release
// comes once that window has heard it, as it does when a user's click is not quicker than the
// toolkit. Returns once the toolkit has handled the release.
inline ::testing::AssertionResult clickWithTheMouse(const MenuUp& menu, const juce::String& text,
                                                    juce::Component& windowUnder)
{
    auto& server = SecondXConnection::get();
    if (! server.isOpen() || ! server.canMoveThePointer())
        return ::testing::AssertionFailure() << "no XTest extension to move the pointer with";
    if (menu.window == nullptr)
        return ::testing::AssertionFailure() << "no menu is up";
    // The menu may close by itself while the message loop runs, its items with it.
    juce::Component::SafePointer<juce::Component> item = menuItem(*menu.window, text);
    if (item == nullptr)
        return ::testing::AssertionFailure() << "no item \"" << text << "\" in the menu";
    const bool canBePicked =
        item->getAccessibilityHandler()->getActions().contains(juce::AccessibilityActionType::press);

    // The menu takes no release as a pick until it has been up for a quarter of a second, so that
    // the release of the click that opened it picks nothing.
    constexpr juce::uint32 menuIgnoresReleasesFor = 250;
    runUntil([&] { return juce::Time::getMillisecondCounter() > menu.openedAt + menuIgnoresReleasesFor; });
    if (item == nullptr)
        return ::testing::AssertionFailure() << "the menu closed by itself before the click";

    const auto menuId = windowIdOf(*menu.window);
    const auto underId = windowIdOf(windowUnder);
    server.movePointerTo(item->getScreenBounds().getCentre());
    if (canBePicked && ! runUntil(
                           [&]
                           {
                               server.nudge(menuId);
                               return item != nullptr && isHighlighted(*item);
                           }))
        return ::testing::AssertionFailure() << "\"" << text << "\" was not highlighted under the pointer";

    server.pressButton(1);
    const bool focusMoved = runUntil(
        [&]
        {
            server.nudge(menuId);
            server.nudge(underId);
            // And the program has heard that its menu's window holds it.
            return server.focusedWindow() == menuId && ! windowUnder.hasKeyboardFocus(true) &&
                   juce::Process::isForegroundProcess();
        });
    server.releaseButton(1);
    if (! focusMoved)
        return ::testing::AssertionFailure() << "the press on the menu left the keyboard focus where it was";
    if (! runUntil(
            [&]
            {
                server.nudge(underId);
                return ! juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown();
            }))
        return ::testing::AssertionFailure() << "the release never arrived";
    return ::testing::AssertionSuccess();
}

// Picks the item that reads `text` with a user's mouse (above). Returns once the menu has gone.
inline ::testing::AssertionResult pickWithTheMouse(const MenuUp& menu, const juce::String& text,
                                                   juce::Component& windowUnder)
{
    if (auto clicked = clickWithTheMouse(menu, text, windowUnder); ! clicked)
        return clicked;
    if (! waitForMenuToGo(menu, windowUnder))
        return ::testing::AssertionFailure() << "the menu stayed up after a click on \"" << text << "\"";
    return ::testing::AssertionSuccess();
}

// Picks the item that reads `text` with the keys: Down until it is highlighted, then Return. The
// keys go to the window the menu was opened from, which keeps the system's keyboard focus.
inline ::testing::AssertionResult pickWithTheKeys(const MenuUp& menu, const juce::String& text, WindowInput& input,
                                                  juce::Component& windowUnder)
{
    if (menu.window == nullptr)
        return ::testing::AssertionFailure() << "no menu is up";
    auto* item = menuItem(*menu.window, text);
    if (item == nullptr)
        return ::testing::AssertionFailure() << "no item \"" << text << "\" in the menu";

    for (int down = 0; ! isHighlighted(*item); ++down)
    {
        if (down == menu.window->getNumChildComponents())
            return ::testing::AssertionFailure() << "Down never reached \"" << text << "\"";
        input.key(juce::KeyPress::downKey);
    }
    input.key(juce::KeyPress::returnKey);
    if (! waitForMenuToGo(menu, windowUnder))
        return ::testing::AssertionFailure() << "the menu stayed up after Return on \"" << text << "\"";
    return ::testing::AssertionSuccess();
}
} // namespace vastrel::test
