/*
 * Draws and edits a signed amount between -1 and +1. Every edit path (press and drag,
 * double-click, wheel, arrow keys) ends in setValue, which clamps, drops repeats and calls back.
 * The path also passes through the onDragStart / onDragEnd bracket. `dragging` is the shared
 * state: it spans press to release and tells nudge whether an edit already has its bracket open. A
 * wheel or key step during a drag joins that drag.
 */
#include "ui/widgets/BipolarBar.h"

#include "ui/ApproximatelyEqual.h"
#include "ui/SharedPainters.h"
#include "ui/TextStyles.h"
#include "ui/ThemeColours.h"
#include "ui/widgets/ControlKeys.h"

#include <cmath>

namespace vastrel::ui::widgets
{
namespace
{
// One wheel step of deltaY 0.1 (a typical notch) moves the amount by one per cent.
constexpr float wheelStepPerDelta = 0.02f * 5.0f;
// With keyStep below, this gives a key step of 0.1 × 0.1 = 0.01, one per cent.
constexpr float typicalWheelNotch = 0.1f;
// An arrow key nudges the amount as far as one typical notch of the wheel.
constexpr float keyStep = wheelStepPerDelta * typicalWheelNotch;
constexpr int textGap = 8;
constexpr int textWidth = 88;
constexpr float centreMarkHeight = 22.0f;
constexpr float focusCornerRadius = 2.0f;
} // namespace

BipolarBar::BipolarBar()
{
    setSize(defaultWidth, defaultHeight);
}

BipolarBar::~BipolarBar() = default;

// The nearlyEqual check means a drag that stays on one pixel, or a value clamped at ±1 again,
// calls onValueChange only once.
void BipolarBar::setValue(float newValue)
{
    if (! std::isfinite(newValue))
        return;

    const float clamped = juce::jlimit(-1.0f, 1.0f, newValue);
    if (nearlyEqual(clamped, value))
        return;

    value = clamped;
    repaint();
    if (onValueChange)
        onValueChange(value);
}

// There is no equality check here, so it always repaints; it never calls onValueChange, which
// keeps a host value coming back from being sent out again.
void BipolarBar::setValueSilently(float newValue)
{
    if (! std::isfinite(newValue))
        return;

    value = juce::jlimit(-1.0f, 1.0f, newValue);
    repaint();
}

void BipolarBar::setTrackWidth(int pixels)
{
    trackWidth = std::max(pixels, 1);
    repaint();
}

// Calling it twice does nothing more; nothing here ever clears `interactive`.
void BipolarBar::setInteractive()
{
    if (interactive)
        return;

    interactive = true;
    setMouseCursor(juce::MouseCursor::LeftRightResizeCursor);
    setWantsKeyboardFocus(true);
}

// With the default track of 176 px, half is 88, so x = 132 gives (132 − 88) / 88 = 0.5. A press
// right of the track, at x = 200, clamps to +1.
float BipolarBar::valueForX(int x) const noexcept
{
    const float half = static_cast<float>(trackWidth) * 0.5f;
    if (half <= 0.0f)
        return 0.0f;
    return juce::jlimit(-1.0f, 1.0f, (static_cast<float>(x) - half) / half);
}

// The amount is rounded to whole per cent first: 0.004 gives "0 %", and -0.356 gives -36, shown as
// "-36 %" since the integer carries its own sign.
juce::String BipolarBar::percentText(float amount)
{
    const auto percent = static_cast<int>(std::lround(amount * 100.0f));
    if (percent == 0)
        return "0 %";
    return (percent > 0 ? "+" : "") + juce::String(percent) + " %";
}

void BipolarBar::callIfSet(const std::function<void()>& callback)
{
    if (callback)
        callback();
}

// onDragStart runs before the first setValue, so even the value set by the press lands inside the
// bracket.
void BipolarBar::mouseDown(const juce::MouseEvent& e)
{
    if (! interactive)
        return;

    dragging = true;
    callIfSet(onDragStart);
    setValue(valueForX(e.x));
}

void BipolarBar::mouseDrag(const juce::MouseEvent& e)
{
    if (interactive && dragging)
        setValue(valueForX(e.x));
}

// A release without a matching interactive press does not close a bracket that was never opened.
void BipolarBar::mouseUp(const juce::MouseEvent&)
{
    if (! interactive || ! dragging)
        return;

    dragging = false;
    callIfSet(onDragEnd);
}

void BipolarBar::mouseDoubleClick(const juce::MouseEvent&)
{
    // JUCE delivers the double-click after the second press's release: the reset is an edit of its
    // own, not part of that press's drag.
    if (! interactive)
        return;

    callIfSet(onDragStart);
    setValue(0.0f);
    callIfSet(onDragEnd);
}

// A bar that is not interactive passes the wheel on to the base class, so an enclosing view can
// still scroll.
void BipolarBar::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! interactive)
    {
        juce::Component::mouseWheelMove(e, wheel);
        return;
    }

    const float direction = wheel.isReversed ? -1.0f : 1.0f;
    nudge(direction * wheelStepPerDelta * wheel.deltaY);
}

// Returning false for other keys, or for arrows with Shift, Ctrl or Alt, lets the key travel on to
// other handlers.
bool BipolarBar::keyPressed(const juce::KeyPress& key)
{
    const int direction = arrowStep(key);
    if (! interactive || direction == 0 || hasShortcutModifier(key))
        return false;

    nudge(static_cast<float>(direction) * keyStep);
    return true;
}

void BipolarBar::nudge(float delta)
{
    // A nudge during a drag belongs to the drag's edit, which is bracketed already.
    const bool ownEdit = ! dragging;
    if (ownEdit)
        callIfSet(onDragStart);
    setValue(value + delta);
    if (ownEdit)
        callIfSet(onDragEnd);
}

// The track is cut to the component's width. The fill starts at the track's middle: with a 176 px
// track and value -0.5 it covers x 44 to 88, and with +0.5 it covers 88 to 132.
void BipolarBar::paint(juce::Graphics& g)
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const float track = std::min(w, static_cast<float>(trackWidth));
    const float top = (h - static_cast<float>(trackHeight)) * 0.5f;
    const float half = track * 0.5f;
    const float centre = half;
    const float barHeight = static_cast<float>(trackHeight);

    g.setColour(themeColours.border.hair);
    g.fillRoundedRectangle(0.0f, top, track, barHeight, 1.0f);

    const float filled = std::abs(value) * half;
    g.setColour(themeColours.accent.primary);
    g.fillRoundedRectangle(value >= 0.0f ? centre : centre - filled, top, filled, barHeight, 1.0f);

    g.setColour(themeColours.text.tertiary);
    g.fillRect(centre - 0.5f, h * 0.5f - centreMarkHeight * 0.5f, 1.0f, centreMarkHeight);

    // At the default 272 px width, rest is 96 px: an 8 px gap and then an 88 px text column. A
    // narrower bar shrinks the gap and the text area down to zero.
    const float rest = w - track;
    const float gap = std::min(rest, static_cast<float>(textGap));
    const auto textArea =
        juce::Rectangle<float>(track + gap, 0.0f, std::min(rest - gap, static_cast<float>(textWidth)), h)
            .toNearestInt();
    g.setColour(themeColours.text.primary);
    g.setFont(fontForRole(roleValue));
    g.drawText(percentText(value), textArea, juce::Justification::centredLeft, true);

    // The arrow keys move the bar: a keyboard user must see that they reach it.
    if (hasKeyboardFocus(false))
    {
        g.setColour(themeColours.border.focus);
        g.drawRoundedRectangle(outlineRectangle(getLocalBounds().toFloat()), focusCornerRadius, 2.0f);
    }
}

// Focus changes only repaint, so the focus outline in paint appears and disappears.
void BipolarBar::focusGained(FocusChangeType)
{
    repaint();
}

void BipolarBar::focusLost(FocusChangeType)
{
    repaint();
}
} // namespace vastrel::ui::widgets
