/*
 * Wraps a juce::ComboBox that is either filled from a choice parameter and attached to it, or
 * filled and read by its owner. Both constructors pass through setTitle, which sets the box's
 * focus, cursor, texts and disabled wheel. getIdealWidth measures the items with the font the
 * look-and-feel will use, small caption or value, as set by setCompact.
 */
#include "ui/widgets/ChoiceDropdown.h"

#include "ui/LookAndFeel.h"
#include "ui/TextStyles.h"

#include <cmath>

namespace vastrel::ui::widgets
{
namespace
{
constexpr int compactMinimumWidth = 56;
constexpr int compactChrome = 28; // text inset and chevron of the compact style
constexpr int normalMinimumWidth = 88;
constexpr int normalChrome = 14 + 28;

// Rounded up, so the width never comes out a fraction of a pixel too narrow for the glyphs.
int measuredWidth(const juce::String& text, int role)
{
    return static_cast<int>(std::ceil(glyphArrangementWidth(fontForRole(role), text)));
}
} // namespace

ChoiceDropdown::ChoiceDropdown(const juce::String& title)
{
    addAndMakeVisible(comboBox);
    setTitle(title);
}

ChoiceDropdown::ChoiceDropdown(juce::AudioProcessorValueTreeState& state, const juce::String& parameterID,
                               const juce::String& title)
    : ChoiceDropdown(title)
{
    bindTo(state, parameterID);
}

// The attachment is released explicitly in the body, before any member is destroyed.
ChoiceDropdown::~ChoiceDropdown()
{
    attachment.reset();
}

// An unknown ID leaves the box empty and unattached. A parameter that is not a choice gets the
// attachment but no items.
void ChoiceDropdown::bindTo(juce::AudioProcessorValueTreeState& state, const juce::String& parameterID)
{
    auto* parameter = state.getParameter(parameterID);
    if (parameter == nullptr)
        return;

    // Empty choice names are skipped, but ids still follow the index: choices "A", "", "C" give
    // items 1 and 3.
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*>(parameter))
        for (int index = 0; index < choice->choices.size(); ++index)
            if (choice->choices[index].isNotEmpty())
                comboBox.addItem(choice->choices[index].toUpperCase(), index + 1);

    attachment = std::make_unique<juce::ComboBoxParameterAttachment>(*parameter, comboBox, state.undoManager);
}

void ChoiceDropdown::setTitle(const juce::String& title)
{
    comboBox.setWantsKeyboardFocus(true);
    comboBox.setMouseCursor(juce::MouseCursor::PointingHandCursor);
    comboBox.setTitle(title);
    comboBox.setTooltip(title);
    comboBox.setHelpText("Choose " + title.toLowerCase() + ".");
    comboBox.setJustificationType(juce::Justification::centredLeft);
    // With the wheel disabled, scrolling over the box does not change the choice.
    comboBox.setScrollWheelEnabled(false);
}

void ChoiceDropdown::setCompact()
{
    comboBox.getProperties().set(LookAndFeel::compactChoiceProperty, true);
    resized();
    repaint();
    comboBox.setJustificationType(juce::Justification::centredLeft);
}

// For example, with a widest item of 60 px the normal style gives max(88, 60 + 42) = 102. A
// compact box with a widest item of 20 px stays at its 56 px minimum.
int ChoiceDropdown::getIdealWidth() const
{
    const bool compact = LookAndFeel::isCompactChoice(comboBox);
    const int role = compact ? roleSmallCaption : roleValue;

    int widest = 0;
    for (int index = 0; index < comboBox.getNumItems(); ++index)
        widest = std::max(widest, measuredWidth(comboBox.getItemText(index), role));

    return compact ? std::max(compactMinimumWidth, widest + compactChrome)
                   : std::max(normalMinimumWidth, widest + normalChrome);
}

void ChoiceDropdown::addItem(const juce::String& text, int itemId)
{
    comboBox.addItem(text, itemId);
}

void ChoiceDropdown::setSelectedId(int itemId)
{
    comboBox.setSelectedId(itemId, juce::dontSendNotification);
}

int ChoiceDropdown::getSelectedId() const
{
    return comboBox.getSelectedId();
}

// The early return spares a repaint when the justification is unchanged.
void ChoiceDropdown::setJustificationType(juce::Justification justification)
{
    if (comboBox.getJustificationType() == justification)
        return;
    comboBox.setJustificationType(justification);
    repaint();
}

void ChoiceDropdown::resized()
{
    comboBox.setBounds(getLocalBounds());
}
} // namespace vastrel::ui::widgets
