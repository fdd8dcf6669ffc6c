#include "ui/widgets/ValueChip.h"

#include "ui/ValueText.h"
#include "ui/widgets/ControlKeys.h"
#include "ui/widgets/ModulationSources.h"
#include "ui/widgets/ModulationWiring.h"
#include "ui/widgets/ParameterAccess.h"

#include <cmath>

namespace vastrel::ui::widgets
{
namespace
{
// A drag moves through the whole range in 200 px, or 2000 px with Shift for fine changes.
constexpr float dragPixelsForRange = 200.0f;
constexpr float fineDragPixelsForRange = 2000.0f;
constexpr float keyStep = 0.01f;
constexpr float fineKeyStep = 0.001f;
constexpr float wheelScale = 0.01f;

// Text that is only a bare number: the parameter's own text adds nothing to it.
bool isBareNumber(const juce::String& text)
{
    return text.containsOnly("0123456789-.eE ");
}
} // namespace

ValueChip::ValueChip()
{
    setSize(defaultWidth, defaultHeight);
    setWantsKeyboardFocus(true);
    setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
    setHelpText("Drag vertically, use arrow keys, or double-click to type a value.");
}

ValueChip::ValueChip(juce::AudioProcessorValueTreeState& stateToUse, const juce::String& parameterID,
                     const juce::String& labelText)
    : ValueChip()
{
    attach(stateToUse, parameterID, labelText);
}

ValueChip::~ValueChip()
{
    listener.reset();
    endDrag();
}

void ValueChip::attach(juce::AudioProcessorValueTreeState& stateToUse, const juce::String& parameterID,
                       const juce::String& labelText)
{
    listener.reset();
    // A drag in progress ends its gesture on the parameter it began on.
    endDrag();

    state = &stateToUse;
    paramID = parameterID;
    parameter = stateToUse.getParameter(parameterID);
    label = labelText;

    if (paramID.isNotEmpty())
    {
        juce::StringArray listenedIDs{paramID};
        // A synced LFO's rate reads as a tempo division: the text depends on the sync choice too.
        if (paramID == "lfo1Rate")
            listenedIDs.add("lfo1Sync");
        listener = std::make_unique<CoalescedParameterListener>(stateToUse, listenedIDs,
                                                                [this]
                                                                {
                                                                    refreshTooltip();
                                                                    repaint();
                                                                });
    }

    refreshTooltip();
    repaint();
}

void ValueChip::setFormatter(ValueFormatter newFormatter)
{
    formatter = std::move(newFormatter);
    refreshTooltip();
    repaint();
}

void ValueChip::setDisplayName(const juce::String& name)
{
    customDisplayName = name;
    refreshTooltip();
    repaint();
}

void ValueChip::hideStepArrows()
{
    if (! showStepArrows)
        return;
    showStepArrows = false;
    repaint();
}

bool ValueChip::isChoice() const
{
    return dynamic_cast<juce::AudioParameterChoice*>(parameter) != nullptr;
}

bool ValueChip::isOnOff() const
{
    return dynamic_cast<juce::AudioParameterBool*>(parameter) != nullptr;
}

float ValueChip::normalisedValue() const
{
    return parameter != nullptr ? parameter->getValue() : 0.0f;
}

double ValueChip::realValue() const
{
    return parameter != nullptr ? realValueAt(normalisedValue()) : 0.0;
}

double ValueChip::realValueAt(float normalised) const
{
    return static_cast<double>(snappedRealValue(*parameter, normalised));
}

bool ValueChip::lfoRateShowsDivision() const
{
    return paramID == "lfo1Rate" && state != nullptr && matrix::choiceIndex(*state, "lfo1Sync") == 1;
}

juce::String ValueChip::displayText() const
{
    return displayTextAt(normalisedValue());
}

juce::String ValueChip::displayTextAt(float normalised) const
{
    if (parameter == nullptr)
        return {};
    const double real = realValueAt(normalised);
    if (formatter)
        return formatter(real);
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*>(parameter))
        return choice->choices[juce::jlimit(0, choice->choices.size() - 1, juce::roundToInt(real))].toUpperCase();
    if (isOnOff())
        return normalised >= 0.5f ? "ON" : "OFF";
    if (lfoRateShowsDivision())
        return syncDivisionLabel(normalised);

    const auto text = formatParameterValue(paramID, real);
    if (text.isNotEmpty())
        return text;

    const auto ownText = parameter->getText(normalised, 1024);
    if (ownText.isNotEmpty() && ! isBareNumber(ownText))
        return ownText;
    return juce::String(real, 2);
}

juce::String ValueChip::displayName() const
{
    if (customDisplayName.isNotEmpty())
        return customDisplayName;
    if (label.isNotEmpty())
        return label;
    if (parameter != nullptr)
    {
        const auto name = parameter->getName(64);
        if (name.isNotEmpty())
            return name;
    }
    return paramID;
}

void ValueChip::refreshTooltip()
{
    const auto name = displayName();
    const auto text = displayText();
    setTitle(name);
    setDescription(text);
    setTooltip(name.isNotEmpty() ? name + ": " + text : text);
}

juce::Colour ValueChip::getLastDroppedColour() const
{
    return sourceColourForKey(lastDroppedSource);
}

void ValueChip::setInOneGesture(float normalised)
{
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost(juce::jlimit(0.0f, 1.0f, normalised));
    parameter->endChangeGesture();
}

void ValueChip::toggleOnOff()
{
    setInOneGesture(normalisedValue() >= 0.5f ? 0.0f : 1.0f);
}

void ValueChip::stepChoice(int step)
{
    auto* choice = dynamic_cast<juce::AudioParameterChoice*>(parameter);
    const int current = choice->getIndex();
    const int next = juce::jlimit(0, choice->choices.size() - 1, current + step);
    // At the first or last choice the key does nothing, and the host sees no gesture.
    if (next != current)
        setInOneGesture(choice->convertTo0to1(static_cast<float>(next)));
}

bool ValueChip::movesInWholeSteps() const
{
    return parameter != nullptr && ! isOnOff() && parameter->getNormalisableRange().interval > 0.0f;
}

float ValueChip::nudgedValue(float step) const
{
    const float current = normalisedValue();
    const float nudged = juce::jlimit(0.0f, 1.0f, current + step);
    if (! movesInWholeSteps())
        return nudged;

    // A nudge smaller than half a step would snap back to the value it started from (a key on SEMI,
    // a wheel notch on FINE): it moves one whole step in its direction instead.
    const double from = realValueAt(current);
    if (realValueAt(nudged) != from)
        return nudged;
    const auto& range = parameter->getNormalisableRange();
    const auto next = static_cast<float>(from) + (step > 0.0f ? range.interval : -range.interval);
    return range.convertTo0to1(range.snapToLegalValue(next));
}

void ValueChip::nudge(float step)
{
    if (step == 0.0f)
        return;
    // At either end of the range nothing moves, and the host sees no gesture.
    const float target = nudgedValue(step);
    if (realValueAt(target) == realValue())
        return;
    setInOneGesture(target);
}

void ValueChip::endDrag()
{
    if (! dragging)
        return;
    dragging = false;
    if (parameter != nullptr)
        parameter->endChangeGesture();
}

void ValueChip::mouseEnter(const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void ValueChip::mouseExit(const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void ValueChip::mouseDown(const juce::MouseEvent& event)
{
    if (parameter == nullptr)
        return;

    if (event.mods.isAltDown())
    {
        setInOneGesture(parameter->getDefaultValue());
    }
    else if (isOnOff())
    {
        grabFocusIfShowing(*this);
        toggleOnOff();
    }
    else
    {
        grabFocusIfShowing(*this);
        endDrag();
        dragging = true;
        dragStart = event.getPosition();
        dragStartValue = normalisedValue();
        parameter->beginChangeGesture();
    }
    repaint();
}

void ValueChip::mouseDrag(const juce::MouseEvent& event)
{
    if (! dragging || parameter == nullptr)
        return;
    const float pixelsForRange = event.mods.isShiftDown() ? fineDragPixelsForRange : dragPixelsForRange;
    const float moved = static_cast<float>(dragStart.y) - event.position.y;
    parameter->setValueNotifyingHost(juce::jlimit(0.0f, 1.0f, dragStartValue + moved / pixelsForRange));
}

void ValueChip::mouseUp(const juce::MouseEvent&)
{
    if (! dragging)
        return;
    endDrag();
    repaint();
}

void ValueChip::mouseDoubleClick(const juce::MouseEvent&)
{
    if (parameter != nullptr)
        beginInlineEdit();
}

void ValueChip::mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (parameter != nullptr)
        nudge(wheel.deltaY * wheelScale);
}

bool ValueChip::keyPressed(const juce::KeyPress& key)
{
    // With the field open, keys come here only as the field passed them on to the window: Ctrl+Space
    // would open the field anew over the text typed, Ctrl+Up move the value under it.
    if (parameter == nullptr || inlineEditor != nullptr)
        return false;

    if (key.isKeyCode(juce::KeyPress::spaceKey) && isOnOff())
    {
        toggleOnOff();
        repaint();
        return true;
    }
    if (key.isKeyCode(juce::KeyPress::spaceKey) || key.isKeyCode(juce::KeyPress::returnKey))
    {
        beginInlineEdit();
        return true;
    }

    const int direction = arrowStep(key);
    if (direction == 0)
        return false;

    if (isChoice())
        stepChoice(direction);
    else
        nudge(static_cast<float>(direction) * (key.getModifiers().isShiftDown() ? fineKeyStep : keyStep));
    repaint();
    return true;
}

void ValueChip::focusGained(FocusChangeType)
{
    repaint();
}

void ValueChip::focusLost(FocusChangeType)
{
    repaint();
}

juce::Rectangle<int> ValueChip::editorBounds() const
{
    return {7, 4, std::max(getWidth() - 14, 0), std::max(getHeight() - 8, 0)};
}

void ValueChip::placeInlineEditor()
{
    // Wide enough for the longest text the chip shows anywhere on its range, reaching past the chip
    // where that needs more room than the chip has.
    inlineEditor->placeOver(editorBounds(),
                            [this](double proportion) { return displayTextAt(static_cast<float>(proportion)); });
}

void ValueChip::resized()
{
    if (inlineEditor != nullptr)
        placeInlineEditor();
}

void ValueChip::beginInlineEdit()
{
    // An open editor goes first, committing nothing.
    inlineEditor.reset();
    inlineEditor = std::make_unique<TypedValueField>(*this, displayText());
    auto& editor = *inlineEditor;
    editor.styleWith(styleControlValueField);
    editor.setJustification(juce::Justification::centredLeft);
    // No filter on what is typed: one that dropped a character would change what the rest reads
    // as ("0x10" as 10, "1/2" as 12). Text that is no value is refused whole when it commits.
    editor.setTitle(displayName() + " value");
    editor.setHelpText("Type a numeric value. Units such as ms, s, dB, Hz, kHz, and % are accepted.");
    editor.setBorder(juce::BorderSize<int>(1, 8, 1, 8));
    placeInlineEditor();

    // The editor calls these from its own message handler and nothing of it runs after them, so
    // it may be destroyed inside.
    editor.onReturnKey = [this] { commitInlineEdit(); };
    editor.onFocusLost = [this] { commitInlineEdit(); };
    editor.onCommitFromOutside = [this] { commitInlineEdit(); };
    editor.onEscapeKey = [this] { closeInlineEdit(); };

    editor.open();
    repaint();
}

void ValueChip::commitInlineEdit()
{
    if (inlineEditor != nullptr && parameter != nullptr)
    {
        const auto& range = parameter->getNormalisableRange();
        if (const auto value = inlineEditor->valueToSet(range.start, range.end))
        {
            const float normalised = range.convertTo0to1(static_cast<float>(*value));
            if (std::isfinite(normalised))
                setInOneGesture(normalised);
        }
    }
    closeInlineEdit();
}

void ValueChip::closeInlineEdit()
{
    // Taken out and unheard before it goes: the focus it loses on the way must not commit it again.
    if (auto closing = std::move(inlineEditor))
    {
        closing->onFocusLost = nullptr;
        closing->handFocusBackToControl();
    }
    repaint();
}

bool ValueChip::isInterestedInDragSource(const SourceDetails& details)
{
    return details.description.isString() && details.description.toString().isNotEmpty();
}

void ValueChip::itemDragEnter(const SourceDetails&)
{
    dragHover = true;
    repaint();
}

void ValueChip::itemDragExit(const SourceDetails&)
{
    dragHover = false;
    repaint();
}

void ValueChip::itemDropped(const SourceDetails& details)
{
    dragHover = false;
    if (details.description.isString() && state != nullptr)
    {
        const auto key = details.description.toString();
        const int source = sourceIndexForName(details.description);
        const int destination = destinationIndexForParam(paramID);
        // The writes reach every listener of the slots at once: if one of them closes the panel
        // that holds this chip, nothing here is touched afterwards.
        const juce::Component::SafePointer<ValueChip> safeThis(this);
        const bool routed = matrix::assignModulation(*state, source, destination);
        if (safeThis == nullptr)
            return;
        lastDroppedSource = routed ? key : juce::String();
    }
    repaint();
}
} // namespace vastrel::ui::widgets
