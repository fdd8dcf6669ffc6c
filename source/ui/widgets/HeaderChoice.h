#pragma once

#include "ui/widgets/ChoiceDropdown.h"

namespace vastrel::ui::widgets
{
// The compact dropdown of a card header, bound to a choice parameter.
class HeaderChoice : public ChoiceDropdown
{
public:
    HeaderChoice(juce::AudioProcessorValueTreeState& state, const juce::String& parameterID, const juce::String& title);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HeaderChoice)
};
} // namespace vastrel::ui::widgets
