/*
 * Builds a choice dropdown bound to the given parameter and switches it to its compact form.
 */
#include "ui/widgets/HeaderChoice.h"

namespace vastrel::ui::widgets
{
HeaderChoice::HeaderChoice(juce::AudioProcessorValueTreeState& state, const juce::String& parameterID,
                           const juce::String& title)
    : ChoiceDropdown(state, parameterID, title)
{
    setCompact();
}
} // namespace vastrel::ui::widgets
