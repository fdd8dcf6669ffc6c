/*
 * Draws a boolean parameter as a dot inside a halo and flips it on a click, Space or Return. Each
 * flip is written inside one change gesture and repainted at once. Changes made elsewhere are
 * picked up by the timer, which repaints only when the on state differs from the last one it saw.
 * Focus changes repaint to show or hide the focus ring.
 */
#include "ui/widgets/EnableDot.h"

#include "ui/ThemeColours.h"
#include "ui/widgets/ControlKeys.h"

namespace vastrel::ui::widgets
{
namespace
{
constexpr juce::uint8 haloAlphaOn = 0x2E;
} // namespace

EnableDot::EnableDot(juce::AudioProcessorValueTreeState& state, const juce::String& parameterID,
                     const juce::String& title, const juce::String& helpText, int pollRateHz)
    : parameter(dynamic_cast<juce::AudioParameterBool*>(state.getParameter(parameterID)))
{
    setWantsKeyboardFocus(true);
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
    setTitle(title);
    setHelpText(helpText);
    // The interval is in whole milliseconds: the cards' 12 Hz gives 1000 / 12 = 83 ms.
    if (pollRateHz > 0)
        startTimer(1000 / pollRateHz);
}

EnableDot::~EnableDot()
{
    stopTimer();
}

bool EnableDot::isOn() const
{
    // With no parameter the dot draws as on, and toggle does nothing.
    return parameter == nullptr || parameter->get();
}

void EnableDot::toggle()
{
    if (parameter == nullptr)
        return;
    const bool wasOn = isOn();
    parameter->beginChangeGesture();
    // The normalised value is 0 or 1, the opposite of the state read just before.
    parameter->setValueNotifyingHost(wasOn ? 0.0f : 1.0f);
    parameter->endChangeGesture();
    repaint();
}

void EnableDot::mouseDown(const juce::MouseEvent&)
{
    toggle();
}

bool EnableDot::keyPressed(const juce::KeyPress& key)
{
    // Keys with Shift, Ctrl or Alt are passed back, so window shortcuts still reach the window.
    if (hasShortcutModifier(key))
        return false;
    if (! key.isKeyCode(juce::KeyPress::spaceKey) && ! key.isKeyCode(juce::KeyPress::returnKey))
        return false;
    toggle();
    return true;
}

void EnableDot::timerCallback()
{
    const bool on = isOn();
    // lastDrawnOn starts true, so a parameter that is off causes one repaint at the first tick.
    if (on == lastDrawnOn)
        return;
    lastDrawnOn = on;
    repaint();
}

void EnableDot::paint(juce::Graphics& g)
{
    const bool on = isOn();
    // Centres the 13 px dot in the component; the 21 px halo extends 4 px beyond it on every side.
    const juce::Point<float> corner((static_cast<float>(getWidth()) - dotSize) / 2.0f,
                                    (static_cast<float>(getHeight()) - dotSize) / 2.0f);
    const float haloInset = (haloSize - dotSize) / 2.0f;
    const juce::Rectangle<float> halo(corner.x - haloInset, corner.y - haloInset, haloSize, haloSize);
    const juce::Rectangle<float> dot(corner.x, corner.y, dotSize, dotSize);

    g.setColour(on ? themeColours.accent.primary.withAlpha(haloAlphaOn) : themeColours.bg.surface2);
    g.fillEllipse(halo);
    g.setColour(on ? themeColours.accent.primary : themeColours.text.disabled);
    g.fillEllipse(dot);
    g.setColour(on ? themeColours.accent.primary : themeColours.border.hair);
    g.drawEllipse(halo, 1.0f);

    // Where the keys act: a focus ring round the whole dot, as round a knob's dial.
    if (hasKeyboardFocus(false))
    {
        g.setColour(themeColours.border.focus);
        g.drawRoundedRectangle(getLocalBounds().toFloat().reduced(1.0f), 4.0f, 2.0f);
    }
}

void EnableDot::focusGained(FocusChangeType)
{
    repaint();
}

void EnableDot::focusLost(FocusChangeType)
{
    repaint();
}
} // namespace vastrel::ui::widgets
