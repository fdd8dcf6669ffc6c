#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Input as a window's native events bring it: through the window's peer, so that the toolkit picks
// the component under the pointer, hands out the keyboard focus on a press and routes keys from
// the focused component up through its parents, as it does for a user. Needs the window on the
// desktop (an X server, see hasDisplay() in UiEvents.h).
namespace vastrel::test
{
class WindowInput
{
public:
    // `window` is the component on the desktop; the targets below are any of its descendants.
    explicit WindowInput(juce::Component& window) : windowComponent(window) {}

    // Runs before each press reaches the window: what a window manager does at a click.
    std::function<void()> beforeEachPress;

    void moveTo(juce::Component& target, juce::Point<float> position) { send(target, position, juce::ModifierKeys()); }

    void press(juce::Component& target, juce::Point<float> position) { pressWith(leftButton, target, position); }

    void dragTo(juce::Component& target, juce::Point<float> position) { send(target, position, leftButton); }

    void release(juce::Component& target, juce::Point<float> position) { send(target, position, juce::ModifierKeys()); }

    void click(juce::Component& target, juce::Point<float> position)
    {
        press(target, position);
        release(target, position);
    }

    void click(juce::Component& target) { click(target, target.getLocalBounds().getCentre().toFloat()); }

    // Two clicks close enough in time to make a double-click.
    void doubleClick(juce::Component& target)
    {
        const auto centre = target.getLocalBounds().getCentre().toFloat();
        click(target, centre);
        if (beforeEachPress)
            beforeEachPress();
        send(target, centre, leftButton);
        release(target, centre);
    }

    // A click of the right button, whose press opens a component's popup menu.
    void rightClick(juce::Component& target, juce::Point<float> position)
    {
        pressWith(rightButton, target, position);
        release(target, position);
    }

    // A press at `from`, a drag in a few steps to `to` and a release there.
    void drag(juce::Component& target, juce::Point<float> from, juce::Point<float> to)
    {
        press(target, from);
        for (float step = 1.0f; step <= 4.0f; step += 1.0f)
            dragTo(target, from + (to - from) * (step / 4.0f));
        release(target, to);
    }

    // True when some component used the key (Tab always counts as used by the window).
    bool key(int keyCode, juce::ModifierKeys modifiers = {})
    {
        const auto character = keyCode == juce::KeyPress::spaceKey ? static_cast<juce::juce_wchar>(' ') : 0;
        auto* peer = windowComponent.getPeer();
        return peer != nullptr && peer->handleKeyPress(juce::KeyPress(keyCode, modifiers, character));
    }

    // A chord as the X server brings it, with the character it makes: Ctrl+0 brings "0" along,
    // Ctrl+Shift+G the control character 7. A text editor types whatever character it is given.
    bool chord(int keyCode, juce::ModifierKeys modifiers, juce::juce_wchar character)
    {
        auto* peer = windowComponent.getPeer();
        return peer != nullptr && peer->handleKeyPress(juce::KeyPress(keyCode, modifiers, character));
    }

    // Each character as its key, as a user types it into whatever holds the keys.
    void type(const juce::String& text)
    {
        if (auto* peer = windowComponent.getPeer())
            for (const auto character : text)
                peer->handleKeyPress(juce::KeyPress(static_cast<int>(character), {}, character));
    }

private:
    void pressWith(juce::ModifierKeys buttons, juce::Component& target, juce::Point<float> position)
    {
        // Far apart in time from the last press: no two presses make a double-click.
        clock += 1000;
        moveTo(target, position);
        if (beforeEachPress)
            beforeEachPress();
        send(target, position, buttons);
    }

    void send(juce::Component& target, juce::Point<float> position, juce::ModifierKeys buttons)
    {
        // The pointer itself goes there too: the toolkit asks the X server where it is whenever a
        // component checks for the mouse outside an event (a button that loses the focus during
        // its press, say), and a pointer left elsewhere would cancel that press.
        juce::Desktop::setMousePosition(target.localPointToGlobal(position).roundToInt());
        if (auto* peer = windowComponent.getPeer())
            peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse,
                                   windowComponent.getLocalPoint(&target, position), buttons,
                                   juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                   clock += 10);
    }

    static inline const juce::ModifierKeys leftButton{juce::ModifierKeys::leftButtonModifier};
    static inline const juce::ModifierKeys rightButton{juce::ModifierKeys::rightButtonModifier};

    juce::Component& windowComponent;
    juce::int64 clock = juce::Time::currentTimeMillis();
};
} // namespace vastrel::test
