#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Synthetic input for control tests: the handlers are called directly, as JUCE would call them,
// so no window or display is needed.
namespace vastrel::test
{
inline juce::MouseEvent mouseEventAt(juce::Component& component, juce::Point<float> position,
                                     juce::ModifierKeys mods = {}, juce::Point<float> downAt = {-1.0f, -1.0f})
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                            juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                            juce::MouseInputSource::defaultTiltY, &component, &component, now,
                            downAt.x < 0.0f ? position : downAt, now, 1, false);
}

inline juce::MouseWheelDetails wheelOf(float deltaX, float deltaY)
{
    juce::MouseWheelDetails wheel{};
    wheel.deltaX = deltaX;
    wheel.deltaY = deltaY;
    return wheel;
}

inline juce::KeyPress keyOf(int keyCode, juce::ModifierKeys mods = {})
{
    return juce::KeyPress(keyCode, mods, 0);
}

// Delivers what is waiting on the message queue (posted refreshes, button clicks).
inline void deliverPendingMessages(int milliseconds = 20)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

// A mouse press and release at one point, as a click.
inline void clickAt(juce::Component& component, juce::Point<float> position, juce::ModifierKeys mods = {})
{
    const auto down = mouseEventAt(component, position, mods.withFlags(juce::ModifierKeys::leftButtonModifier));
    component.mouseDown(down);
    component.mouseUp(mouseEventAt(component, position, mods));
}
} // namespace vastrel::test
