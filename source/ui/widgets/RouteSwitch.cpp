/*
 * Binds a two-sided switch to one parameter. In two-state mode, clicks, the wheel and the arrow
 * keys pick side 0 or 1; in continuous mode they move the normalised value, and a mouse drag maps
 * x across the width. Every write goes through setSide, setPosition or setFromMouse, and each is
 * followed by afterChange, which refreshes the tooltip and repaints; changes reported by the
 * listener also call afterChange. A continuous drag opens one change gesture in mouseDown and
 * closes it in mouseUp or the destructor, and the dragging flag records that it is open. A missing
 * parameter turns writes into no-ops and reads into 0.
 */
#include "ui/widgets/RouteSwitch.h"

#include "ui/SharedPainters.h"
#include "ui/TextStyles.h"
#include "ui/ThemeColours.h"
#include "ui/widgets/ControlKeys.h"

namespace vastrel::ui::widgets
{
namespace
{
// One arrow press moves a continuous switch by 5% of its range, and one wheel event by 4% however
// large the scroll.
constexpr float keyStep = 0.05f;
constexpr float wheelStep = 0.04f;
// Positions this close to an end show that end's label instead of a percentage.
constexpr float leftLabelBelow = 0.005f;
constexpr float rightLabelAbove = 0.995f;
} // namespace

// The parameter pointer is null when the state has no parameter with this ID. Every method checks
// it before use except setFromMouse, whose callers check it instead.
RouteSwitch::RouteSwitch(juce::AudioProcessorValueTreeState& stateToUse, const juce::String& id, int switchMode,
                         Side leftSide, Side rightSide)
    : parameterID(id)
    , mode(switchMode)
    , left(std::move(leftSide))
    , right(std::move(rightSide))
    , parameter(stateToUse.getParameter(id))
    , listener(stateToUse, {id}, [this] { afterChange(); })
{
    setSize(defaultWidth, defaultHeight);
    setWantsKeyboardFocus(true);
    setMouseCursor(mode == continuous ? juce::MouseCursor::LeftRightResizeCursor
                                      : juce::MouseCursor::PointingHandCursor);
    updateTooltip();
}

RouteSwitch::~RouteSwitch()
{
    // A drag cut short by the switch going away still ends its gesture.
    if (dragging && parameter != nullptr)
        parameter->endChangeGesture();
}

int RouteSwitch::activeSide() const
{
    if (parameter == nullptr)
        return 0;
    // A choice parameter reads its index, clamped so that any index past 1 counts as the right
    // side; other parameters split at half the normalised range.
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*>(parameter))
        return juce::jlimit(0, 1, choice->getIndex());
    return parameter->getValue() >= 0.5f ? 1 : 0;
}

float RouteSwitch::currentPosition() const
{
    return parameter != nullptr ? juce::jlimit(0.0f, 1.0f, parameter->getValue()) : 0.0f;
}

bool RouteSwitch::rightSideShown() const
{
    // For the tooltip, continuous mode treats any position from 0.5 up as the right side.
    return mode == continuous ? currentPosition() >= 0.5f : activeSide() > 0;
}

void RouteSwitch::updateTooltip()
{
    setTooltip(rightSideShown() ? right.tooltip : left.tooltip);
}

void RouteSwitch::afterChange()
{
    updateTooltip();
    repaint();
}

void RouteSwitch::setSide(int side)
{
    if (parameter == nullptr)
        return;
    side = juce::jlimit(0, 1, side);
    if (side == activeSide())
        return;

    // A choice's normalised value for index i is i / (count - 1): with three choices side 1 writes
    // 0.5, with two it writes 1.0. The max keeps a one-choice list from dividing by zero.
    float value = static_cast<float>(side);
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*>(parameter))
        value = static_cast<float>(side) / static_cast<float>(std::max(choice->choices.size() - 1, 1));

    // Each click, wheel step or key press is its own complete gesture.
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost(value);
    parameter->endChangeGesture();
    afterChange();
}

void RouteSwitch::setPosition(float value, bool asGesture)
{
    if (parameter == nullptr)
        return;
    // Clamping stops a step at the end of the range: 0.98 + 0.04 writes 1.
    value = juce::jlimit(0.0f, 1.0f, value);

    if (asGesture)
        parameter->beginChangeGesture();
    parameter->setValueNotifyingHost(value);
    if (asGesture)
        parameter->endChangeGesture();
    afterChange();
}

juce::String RouteSwitch::displayText() const
{
    if (mode != continuous)
        return activeSide() > 0 ? right.label : left.label;

    const float position = currentPosition();
    // Example: 0.003 shows the left label, 0.42 shows "42%", and 0.996 shows the right label.
    if (position <= leftLabelBelow)
        return left.label;
    if (position >= rightLabelAbove)
        return right.label;
    return juce::String(juce::roundToInt(position * 100.0f)) + "%";
}

float RouteSwitch::positionAt(float x) const
{
    // Maps the first pixel column to 0 and the last to 1: at width 88, x 87 gives 1 and x 43.5
    // gives 0.5. A width of one pixel or less gives 0 rather than dividing by zero.
    if (getWidth() <= 1)
        return 0.0f;
    return juce::jlimit(0.0f, 1.0f, x / static_cast<float>(getWidth() - 1));
}

void RouteSwitch::setFromMouse(float x)
{
    // Opens no gesture of its own and relies on the one mouseDown opened.
    parameter->setValueNotifyingHost(positionAt(x));
    afterChange();
}

void RouteSwitch::mouseEnter(const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void RouteSwitch::mouseExit(const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void RouteSwitch::mouseDown(const juce::MouseEvent& event)
{
    grabFocusIfShowing(*this);
    pressed = true;

    if (mode != continuous)
    {
        // The half of the switch that was clicked picks the side: at width 88, any x from 44 up
        // selects side 1.
        setSide(event.x >= getWidth() / 2 ? 1 : 0);
        repaint();
        return;
    }

    // Without a parameter only the pressed look is shown and no gesture opens, so mouseUp has none
    // to end.
    if (parameter == nullptr)
    {
        repaint();
        return;
    }
    dragging = true;
    parameter->beginChangeGesture();
    setFromMouse(event.position.x);
}

void RouteSwitch::mouseDrag(const juce::MouseEvent& event)
{
    if (mode != continuous || parameter == nullptr)
        return;
    dragging = true;
    setFromMouse(event.position.x);
}

void RouteSwitch::mouseUp(const juce::MouseEvent&)
{
    // Ends only a gesture that a continuous press opened; two-state clicks already closed theirs
    // inside setSide.
    if (dragging && parameter != nullptr)
        parameter->endChangeGesture();
    pressed = false;
    dragging = false;
    repaint();
}

void RouteSwitch::mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (mode == continuous)
    {
        // A purely horizontal scroll counts as upwards.
        setPosition(currentPosition() + (wheel.deltaY >= 0.0f ? wheelStep : -wheelStep), true);
        return;
    }

    // In two-state mode, scrolling up selects the right side and scrolling down the left; a zero
    // vertical delta changes nothing.
    if (wheel.deltaY > 0.0f)
        setSide(1);
    else if (wheel.deltaY < 0.0f)
        setSide(0);
}

bool RouteSwitch::keyPressed(const juce::KeyPress& key)
{
    const int direction = arrowStep(key);
    // Keys that are not arrow steps, or that carry a shortcut modifier, are returned unhandled so
    // that other handlers can receive them.
    if (direction == 0 || hasShortcutModifier(key))
        return false;

    if (mode == continuous)
        setPosition(currentPosition() + static_cast<float>(direction) * keyStep, true);
    else
        setSide(direction > 0 ? 1 : 0);
    return true;
}

void RouteSwitch::focusGained(FocusChangeType)
{
    repaint();
}

void RouteSwitch::focusLost(FocusChangeType)
{
    repaint();
}

void RouteSwitch::paint(juce::Graphics& g)
{
    const int width = getWidth();
    const int height = getHeight();
    paintControlBox(g, getLocalBounds().toFloat(), hovered, pressed, false, hasKeyboardFocus(false), isEnabled());

    // The inner face is inset 4 pixels, and its outline sits at 4.5 so that the 1-pixel stroke
    // falls on pixel centres.
    const juce::Rectangle<int> inner(4, 4, std::max(0, width - 8), std::max(0, height - 8));
    g.setColour(themeColours.accent.selection);
    g.fillRoundedRectangle(inner.toFloat(), 2.0f);
    g.setColour(themeColours.accent.primary);
    g.drawRoundedRectangle(4.5f, 4.5f, static_cast<float>(std::max(0, width - 9)),
                           static_cast<float>(std::max(0, height - 9)), 2.0f, 1.0f);

    g.setColour(themeColours.control.text);
    g.setFont(fontForRole(roleSectionHeader));
    g.drawText(displayText().toUpperCase(), inner, juce::Justification::centred, true);
}
} // namespace vastrel::ui::widgets
