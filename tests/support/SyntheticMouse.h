#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vastrel::test
{
// A mouse event at a point of a component, as the component's own handlers receive it; needs no
// display. `clicks` above 1 makes a double-click.
inline juce::MouseEvent mouseEventAt(juce::Component& component, juce::Point<int> position,
                                     juce::ModifierKeys modifiers = juce::ModifierKeys::leftButtonModifier,
                                     int clicks = 1)
{
    const auto point = position.toFloat();
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), point, modifiers,
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                            juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                            juce::MouseInputSource::defaultTiltY, &component, &component, now, point, now, clicks,
                            false);
}

// The right button, as a popup-menu click.
inline juce::MouseEvent rightClickAt(juce::Component& component, juce::Point<int> position)
{
    return mouseEventAt(component, position, juce::ModifierKeys::rightButtonModifier);
}

// Runs the message loop for a moment, so that posted calls and command messages arrive.
inline void pumpMessages(int milliseconds = 20)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}
} // namespace vastrel::test
