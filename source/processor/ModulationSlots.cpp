/*
 * Reads each modulation slot's source and destination choice parameters by their composed IDs. A
 * slot counts as active only when both choice indices are above 0. A missing or non-choice
 * parameter yields -1, so such a slot never counts as active.
 */
#include "processor/VastrelAudioProcessor.h"

namespace vastrel
{

namespace
{
// The current index of a slot's choice parameter, or -1 when it cannot be found as a choice.
int slotCode(const juce::AudioProcessorValueTreeState& state, const juce::String& parameterID)
{
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*>(state.getParameter(parameterID)))
        return choice->getIndex();
    return -1;
}

int sourceCode(const juce::AudioProcessorValueTreeState& state, int slot)
{
    return slotCode(state, "mod" + juce::String(slot) + "Source");
}

int destinationCode(const juce::AudioProcessorValueTreeState& state, int slot)
{
    return slotCode(state, "mod" + juce::String(slot) + "Dest");
}
} // namespace

int VastrelAudioProcessor::countActiveModulations() const
{
    int active = 0;
    for (int slot = 1; slot <= numModSlots; ++slot)
        if (sourceCode(apvts, slot) > 0 && destinationCode(apvts, slot) > 0)
            ++active;
    return active;
}

// Returns the lowest-numbered matching slot; 0 means none, since slots count from 1.
int VastrelAudioProcessor::findModulationSlot(int destination) const
{
    for (int slot = 1; slot <= numModSlots; ++slot)
        if (destinationCode(apvts, slot) == destination && sourceCode(apvts, slot) > 0)
            return slot;
    return 0;
}
} // namespace vastrel
