/*
 * Extends a rotary slider into a knob with a second drag target, the modulation ring, which edits
 * a depth through owner-supplied callbacks inside a begin/end gesture. The flags ringDragging and
 * sliderPressActive record which path a press took, so mouseDrag and mouseUp follow the same one:
 * either the ring code or the base slider. Value changes made outside a drag (Alt-click,
 * double-click, arrow keys) go through setValueAsGesture. refreshTimedState, called from outside
 * with the current time, ends the matrix pulse and picks up depth changes.
 */
#include "ui/widgets/KnobWidget.h"

#include "ui/widgets/ControlKeys.h"
#include "ui/widgets/ModulationSources.h"

#include <cmath>

namespace vastrel::ui::widgets
{
namespace
{
constexpr float ringPixelsPerDepth = 100.0f; // 100 px of travel move the depth by 1
constexpr float fineRingFactor = 0.25f;      // with Shift, 400 px
} // namespace

KnobWidget::KnobWidget(KnobSize size, bool isBipolar, bool startsWithModulation)
    : juce::Slider(juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox)
    , sizeKind(size)
    , bipolar(isBipolar)
    , hasModulation(startsWithModulation)
{
    // The final true stops the rotary at its ends rather than letting it wrap round.
    setRotaryParameters(startAngle, endAngle, true);
    setWantsKeyboardFocus(true); // the slider's own set-up turns it off
    setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
    // This is the same size KnobRow uses as its cell, so a knob fills its cell unless the column
    // or row is smaller.
    const auto componentSize = knobComponentSizeFor(size);
    setSize(componentSize.x, componentSize.y);
}

KnobWidget::~KnobWidget()
{
    // The timer is stopped first, so it makes no further repaint calls on this knob.
    pulseTimer.stopTimer();
    // A host must see every gesture ended, even when the editor closes during a ring drag.
    if (ringDragging)
    {
        ringDragging = false;
        if (endDepthGesture)
            endDepthGesture();
    }
    if (inlineEditor != nullptr)
    {
        // The listener is detached before the editor is destroyed, so the editor holds no pointer
        // back into this knob.
        inlineEditor->removeListener(&editorListener);
        inlineEditor.reset();
    }
}

//==============================================================================
void KnobWidget::setLabel(const juce::String& text)
{
    caption = text;
    // The accessible title follows the caption.
    setTitle(text);
    repaint();
}

void KnobWidget::setTooltipText(const juce::String& text)
{
    setTooltip(text);
    // Tooltip and help text always carry the same text.
    setHelpText(text);
}

void KnobWidget::setValueFormatter(ValueFormatter formatter)
{
    // An empty formatter falls back to formatTwoDecimals, so an empty function is never stored
    // here.
    valueFormatter = formatter ? std::move(formatter) : ValueFormatter(formatTwoDecimals);
    repaint();
}

void KnobWidget::setTypedTextReader(std::function<std::optional<double>(const juce::String&)> reader)
{
    typedTextReader = std::move(reader);
}

void KnobWidget::setMenuExtender(std::function<void(juce::PopupMenu&)> extender)
{
    menuExtender = std::move(extender);
}

void KnobWidget::setSourceDropHandler(std::function<bool(int)> handler)
{
    sourceDropHandler = std::move(handler);
}

void KnobWidget::setMidiLearnCallback(MidiLearnToggle toggle, std::function<bool()> isArmed)
{
    midiLearnToggle = std::move(toggle);
    learnArmedQuery = std::move(isArmed);
}

void KnobWidget::setRevealInMatrixCallback(std::function<void()> reveal)
{
    revealInMatrix = std::move(reveal);
}

void KnobWidget::setModulationSources(const juce::StringArray& names, std::function<void(int)> modulateFromSource)
{
    modulationSourceNames = names;
    modulateFrom = std::move(modulateFromSource);
}

void KnobWidget::setModulationInfoCallbacks(std::function<juce::String()> text, std::function<void()> remove)
{
    modulationText = std::move(text);
    removeModulation = std::move(remove);
}

void KnobWidget::setModulationDepthCallbacks(std::function<float()> depth, std::function<void()> beginGesture,
                                             std::function<void(float)> setDepthValue, std::function<void()> endGesture)
{
    // A drag must end its gesture through the callbacks that began it.
    if (ringDragging)
        endRingDrag();
    getDepth = std::move(depth);
    beginDepthGesture = std::move(beginGesture);
    setDepth = std::move(setDepthValue);
    endDepthGesture = std::move(endGesture);
    // The value comes from the new getter, so refreshTimedState does not count the swap itself as
    // a depth change.
    shownDepth = currentDepth();
}

void KnobWidget::setAcceptsSourceDrops()
{
    acceptsSourceDrops = true;
    repaint();
}

void KnobWidget::setCentreDetent(double widthInValueUnits)
{
    detentEnabled = true;
    // A non-positive width is stored as 0. The detent then stays on but snaps only an exact zero.
    detentWidth = widthInValueUnits > 0.0 ? widthInValueUnits : 0.0;
}

void KnobWidget::setHasModulation(bool shouldShowModulation)
{
    if (hasModulation == shouldShowModulation)
        return;
    hasModulation = shouldShowModulation;
    repaint();
}

void KnobWidget::setLiveModulationPosition(double position)
{
    if (! std::isfinite(position))
        return;
    const double clamped = juce::jlimit(0.0, 1.0, position);
    // Example: 1.3 followed by 1.0 both store 1.0, so the second call makes no repaint.
    if (clamped == liveModulationPosition)
        return;
    liveModulationPosition = clamped;
    repaint();
}

void KnobWidget::setLearnArmed(bool armed)
{
    if (learnArmed == armed)
        return;
    learnArmed = armed;
    if (armed)
    {
        // While armed, the timer's callback advances pulsePhase and repaints. Disarming resets the
        // phase, so the next arming starts from 0.
        pulseTimer.startTimer(learnPulseIntervalMs);
    }
    else
    {
        pulseTimer.stopTimer();
        pulsePhase = 0.0f;
    }
    repaint();
}

void KnobWidget::startMatrixPulse()
{
    matrixPulse = true;
    // refreshTimedState clears the flag once isMatrixPulseShowing reports the deadline passed.
    pulseUntilMs = juce::Time::getMillisecondCounter() + matrixPulseLengthMs;
    repaint();
}

void KnobWidget::refreshTimedState(juce::uint32 nowMs)
{
    if (matrixPulse && ! isMatrixPulseShowing(nowMs))
    {
        matrixPulse = false;
        repaint();
    }

    const float depth = currentDepth();
    // shownDepth is updated even while no modulation is shown, so no stale difference is left for
    // a later tick.
    if (depth != shownDepth)
    {
        shownDepth = depth;
        if (hasModulation)
            repaint();
    }
}

float KnobWidget::currentDepth() const
{
    // No getter, or a non-finite result, counts as depth 0. Otherwise the result is clamped, so
    // 1.7 reads as 1.
    if (! getDepth)
        return 0.0f;
    const float depth = getDepth();
    return std::isfinite(depth) ? juce::jlimit(-1.0f, 1.0f, depth) : 0.0f;
}

juce::String KnobWidget::getValueText() const
{
    return valueFormatter(getValue());
}

void KnobWidget::setValueAsGesture(double newValue)
{
    if (! std::isfinite(newValue))
        return;
    // Brackets the change with the slider's drag-start and drag-end notifications, so a parameter
    // attachment records it as one gesture. Non-finite values are dropped before this point.
    const juce::Slider::ScopedDragNotification gesture(*this);
    setValue(newValue, juce::sendNotificationSync);
}

//==============================================================================
void KnobWidget::mouseEnter(const juce::MouseEvent& e)
{
    hovered = true;
    repaint();
    juce::Slider::mouseEnter(e);
}

void KnobWidget::mouseExit(const juce::MouseEvent& e)
{
    hovered = false;
    repaint();
    juce::Slider::mouseExit(e);
}

void KnobWidget::setFineDrag(const juce::MouseEvent& e)
{
    // Shift slows the drag and narrows the centre detent; the drag stays in the slider's absolute
    // mode (the velocity-mode parameters are never used).
    fineDrag = e.mods.isShiftDown();
    setVelocityModeParameters(fineDrag ? 0.1 : 1.0, 1, 0.0, false);
}

juce::MouseEvent KnobWidget::withScaledTravel(const juce::MouseEvent& e)
{
    // Only new pointer movement is scaled, so pressing or releasing Shift mid-drag keeps the
    // travel already made and the knob does not jump.
    scaledPointerY += (e.position.y - lastPointerY) * (fineDrag ? fineDragFactor : 1.0f);
    lastPointerY = e.position.y;
    return e.withNewPosition(juce::Point<float>(e.position.x, scaledPointerY));
}

void KnobWidget::mouseDown(const juce::MouseEvent& e)
{
    // Cleared on every press, so a press that returns early keeps later drags and the release away
    // from the base slider.
    sliderPressActive = false;
    if (! isEnabled())
        return;

    // The context menu takes precedence over the reset and ring paths below.
    if (e.mods.isPopupMenu())
    {
        showContextMenu();
        return;
    }

    // Alt-click resets to the double-click value as one gesture, without starting a drag.
    if (e.mods.isAltDown())
    {
        setValueAsGesture(getDoubleClickReturnValue());
        return;
    }

    // The ring is only hit-tested while no inline editor is open. Its drag records the start depth
    // and y for applyDepthFromDrag and opens the depth gesture.
    if (inlineEditor == nullptr && hitsModulationRing(e.position))
    {
        pressed = ringDragging = true;
        ringStartDepth = currentDepth();
        ringStartY = juce::roundToInt(e.position.y);
        if (beginDepthGesture)
            beginDepthGesture();
        repaint();
        return;
    }

    // With an inline editor open, the press still reaches the slider, but fine mode and the
    // pressed look are left unchanged.
    if (inlineEditor == nullptr)
    {
        setFineDrag(e);
        pressed = true;
        repaint();
    }
    sliderPressActive = true;
    // Both start at the press point, so withScaledTravel measures scaled travel from here.
    lastPointerY = scaledPointerY = e.position.y;
    juce::Slider::mouseDown(e);
}

void KnobWidget::applyDepthFromDrag(const juce::MouseEvent& e)
{
    // Example: from depth 0.2, 30 px upwards gives 0.2 + 30 / 100 = 0.5, or with Shift 0.2 + 30 ×
    // 0.25 / 100 = 0.275. Dragging 200 px downwards from 0 clamps to -1.
    const float perPixel = (e.mods.isShiftDown() ? fineRingFactor : 1.0f) / ringPixelsPerDepth;
    const float depth =
        juce::jlimit(-1.0f, 1.0f, ringStartDepth + (static_cast<float>(ringStartY) - e.position.y) * perPixel);
    if (setDepth)
        setDepth(depth);
    repaint();
}

void KnobWidget::mouseDrag(const juce::MouseEvent& e)
{
    if (ringDragging)
    {
        applyDepthFromDrag(e);
        return;
    }
    // A drag whose press the slider did not receive is dropped. Fine mode is read again on each
    // drag, so Shift can change mid-drag.
    if (! sliderPressActive)
        return;
    setFineDrag(e);
    if (isEnabled())
        juce::Slider::mouseDrag(withScaledTravel(e));
}

// Shared by mouseUp and setModulationDepthCallbacks. Clearing ringDragging here means a later
// mouseUp or the destructor does not end the gesture a second time.
void KnobWidget::endRingDrag()
{
    ringDragging = false;
    if (endDepthGesture)
        endDepthGesture();
    repaint();
}

void KnobWidget::mouseUp(const juce::MouseEvent& e)
{
    pressed = false;
    if (ringDragging)
    {
        endRingDrag();
        return;
    }
    repaint();
    // The base slider gets the release only when it got the press, which keeps its own drag
    // bookkeeping paired.
    if (sliderPressActive)
    {
        sliderPressActive = false;
        juce::Slider::mouseUp(e);
    }
}

void KnobWidget::mouseDoubleClick(const juce::MouseEvent&)
{
    // A disabled knob ignores double-clicks; the reset is made as one gesture.
    if (isEnabled())
        setValueAsGesture(getDoubleClickReturnValue());
}

double KnobWidget::snapValue(double attemptedValue, DragMode dragMode)
{
    // The detent only acts while dragging, and only on a range that spans zero. Example: a width
    // of 0.05 snaps 0.03 to 0, but with Shift the width is 0.01 and 0.03 is kept.
    if (detentEnabled && dragMode != notDragging && getMinimum() < 0.0 && getMaximum() > 0.0)
    {
        const double width = fineDrag ? detentWidth / 5.0 : detentWidth;
        if (std::abs(attemptedValue) <= width)
            return 0.0;
    }
    return attemptedValue;
}

bool KnobWidget::keyPressed(const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    // Return or space calls enterEditMode and consumes the key.
    if (code == juce::KeyPress::returnKey || code == juce::KeyPress::spaceKey)
    {
        enterEditMode();
        return true;
    }

    // Keys with a shortcut modifier are returned unhandled, so they reach other key listeners.
    if (hasShortcutModifier(key))
        return false;

    const int direction = arrowStep(key);
    if (direction == 0)
        return false;
    const double interval = getInterval();
    // Without an interval, a step is 1% of the range, so for -1 ... 1 each arrow press moves 0.02.
    // arrowStep gives the direction, and 0 for any other key.
    const double step = interval > 0.0 ? interval : (getMaximum() - getMinimum()) * 0.01;
    setValueAsGesture(getValue() + direction * step);
    return true;
}

void KnobWidget::focusGained(FocusChangeType)
{
    // The knob gains the focus while its box is open only when the window hands it back: a click
    // on a popup menu's item takes the system focus to the menu's window, and when the window has
    // it again it restores the component focused before (this knob, which the menu's right-click
    // focused), not the box opened from the menu meanwhile. The keys belong to the box.
    if (inlineEditor != nullptr)
        grabFocusIfShowing(*inlineEditor);
    repaint();
}

void KnobWidget::focusLost(FocusChangeType)
{
    repaint();
}

void KnobWidget::resized()
{
    juce::Slider::resized();
    // An open inline editor is placed again to follow the knob's new bounds.
    if (inlineEditor != nullptr)
        placeInlineEditor();
}

//==============================================================================
void KnobWidget::PulseTimer::timerCallback()
{
    // One pulse a second: 30 steps of 33 ms.
    knob.pulsePhase += 1.0f / 30.0f;
    // Wraps the phase back into 0 ... 1.
    if (knob.pulsePhase > 1.0f)
        knob.pulsePhase -= 1.0f;
    knob.repaint();
}

//==============================================================================
bool KnobWidget::isInterestedInDragSource(const SourceDetails& details)
{
    // Accepts drops only after setAcceptsSourceDrops has been called, and only for a description
    // that names a modulation source.
    return acceptsSourceDrops && isModulationSourceIndex(sourceIndexForName(details.description));
}

void KnobWidget::itemDragEnter(const SourceDetails&)
{
    // dragHover is set while an accepted item hovers, and is cleared on exit or drop.
    dragHover = true;
    repaint();
}

void KnobWidget::itemDragExit(const SourceDetails&)
{
    dragHover = false;
    repaint();
}

void KnobWidget::itemDropped(const SourceDetails& details)
{
    dragHover = false;
    // The drop handler may lead to this knob being deleted, so members are only touched after
    // safeThis is checked.
    const juce::Component::SafePointer<KnobWidget> safeThis(this);
    const int sourceIndex = sourceIndexForName(details.description);
    // Modulation is marked as shown only when the handler reports success; the repaint below draws
    // it.
    if (sourceDropHandler && isModulationSourceIndex(sourceIndex) && sourceDropHandler(sourceIndex) &&
        safeThis != nullptr)
        hasModulation = true;
    if (safeThis != nullptr)
        repaint();
}
} // namespace vastrel::ui::widgets
