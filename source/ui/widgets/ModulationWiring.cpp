/*
 * Reads and writes the modulation slot parameters by building IDs such as "mod<n>Source" and
 * looking them up in the processor's value tree state. Reads go through choiceIndex and
 * slotAmount, which fall back to -1 or 0 when a parameter is missing. Writes go through
 * setChoiceIndex and setParameterRealValue, each wrapping one setValueNotifyingHost in its own
 * begin/end gesture. The routing, clearing and summary functions scan slots from 1 upward, so the
 * lowest matching slot wins. addChoiceSubmenu builds a popup menu whose items write through
 * setChoiceIndex.
 */
#include "ui/widgets/ModulationWiring.h"

#include "processor/ChoiceLists.h"
#include "processor/VastrelAudioProcessor.h"
#include "ui/widgets/ParameterAccess.h"

#include <cmath>

namespace vastrel::ui::matrix
{
namespace
{
juce::String slotParameterID(int slot, const char* suffix)
{
    // E.g. slot 3 with "Amount" gives "mod3Amount".
    return "mod" + juce::String(slot) + suffix;
}

juce::AudioParameterChoice* choiceParameter(const juce::AudioProcessorValueTreeState& state,
                                            const juce::String& parameterID)
{
    // Null both for an unknown ID and for a parameter that is not a choice parameter.
    return dynamic_cast<juce::AudioParameterChoice*>(state.getParameter(parameterID));
}

int slotSource(const juce::AudioProcessorValueTreeState& state, int slot)
{
    // A missing slot parameter reads as -1, which matches neither "off" (0) nor any routable code.
    return choiceIndex(state, slotParameterID(slot, "Source"));
}

int slotDestination(const juce::AudioProcessorValueTreeState& state, int slot)
{
    return choiceIndex(state, slotParameterID(slot, "Dest"));
}

float slotAmount(const juce::AudioProcessorValueTreeState& state, int slot)
{
    const auto* amount = state.getParameter(slotParameterID(slot, "Amount"));
    // A missing amount reads as 0, which ensureModAmount then treats as a zero amount.
    return amount != nullptr ? realValueOf(*amount) : 0.0f;
}

// Both lists start with "off", so a usable code lies in 1 .. size - 1.
bool isRoutableSource(int sourceIndex)
{
    return sourceIndex >= 1 && sourceIndex < modSourceChoices.size();
}

bool isRoutableDestination(int destination)
{
    return destination >= 1 && destination < modDestinationChoices.size();
}
} // namespace

const juce::StringArray modSourceDisplayNames{"Velocity", "Key",           "Mod wheel",    "Aftertouch",
                                              "LFO 1",    "DCW env osc 1", "DCW env osc 2"};

std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>
makeSliderAttachment(juce::AudioProcessorValueTreeState& state, const juce::String& parameterID, juce::Slider& slider)
{
    // For an unknown ID the attachment holds no inner binding and leaves the slider untouched.
    return std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment>(state, parameterID, slider);
}

int choiceIndex(const juce::AudioProcessorValueTreeState& state, const juce::String& parameterID)
{
    if (const auto* choice = choiceParameter(state, parameterID))
        return choice->getIndex();
    return -1;
}

void setChoiceIndex(juce::AudioProcessorValueTreeState& state, const juce::String& parameterID, int index)
{
    auto* choice = choiceParameter(state, parameterID);
    if (choice == nullptr || choice->choices.size() < 2)
        return;

    // Index i maps to i / (size - 1); with 3 choices, index 2 gives 1.0, 5 clamps to 1.0 (the last
    // choice) and -1 clamps to 0. The guard against fewer than two choices keeps last above zero.
    const auto last = static_cast<float>(choice->choices.size() - 1);
    choice->beginChangeGesture();
    choice->setValueNotifyingHost(juce::jlimit(0.0f, 1.0f, static_cast<float>(index) / last));
    choice->endChangeGesture();
}

void setParameterRealValue(juce::AudioProcessorValueTreeState& state, const juce::String& parameterID, double x)
{
    auto* parameter = state.getParameter(parameterID);
    if (parameter == nullptr || ! std::isfinite(x))
        return;

    // snapToLegalValue clamps to the range before it applies the interval.
    const auto legal = parameter->getNormalisableRange().snapToLegalValue(static_cast<float>(x));
    parameter->beginChangeGesture();
    // The legal real value is converted back to 0..1 because setValueNotifyingHost takes a
    // normalised value.
    parameter->setValueNotifyingHost(parameter->convertTo0to1(legal));
    parameter->endChangeGesture();
}

float realValueOf(const juce::RangedAudioParameter& parameter)
{
    // Reads the normalised value and passes it through the same clamp and snap that
    // ParameterAccess uses.
    return widgets::snappedRealValue(parameter, parameter.getValue());
}

juce::RangedAudioParameter* amountParameterForSlot(VastrelAudioProcessor& processor, int slot)
{
    // Slots of 0 or less are rejected before any ID is built, since "mod0Amount" is not a slot.
    if (slot <= 0)
        return nullptr;
    return processor.apvts.getParameter(slotParameterID(slot, "Amount"));
}

void ensureModAmount(juce::AudioProcessorValueTreeState& state, int slot)
{
    // E.g. -0.0005 counts as zero and becomes 0.35, while -0.2 is kept, sign included.
    if (std::abs(slotAmount(state, slot)) < zeroAmountThreshold)
        setParameterRealValue(state, slotParameterID(slot, "Amount"), newRouteAmount);
}

bool assignModulation(juce::AudioProcessorValueTreeState& state, int sourceIndex, int destination)
{
    // Codes past the lists would be clamped by setChoiceIndex into some other source or destination.
    if (! isRoutableSource(sourceIndex) || ! isRoutableDestination(destination))
        return false;

    // A slot already aimed here takes the new source (whatever it held, "off" included), so a second
    // source dropped on one destination replaces the first instead of using up another slot.
    for (int slot = 1; slot <= modulationSlotCount; ++slot)
    {
        // First pass: an existing route to this destination is reused, keeping its amount unless
        // that amount counts as zero.
        if (slotDestination(state, slot) == destination)
        {
            setChoiceIndex(state, slotParameterID(slot, "Source"), sourceIndex);
            ensureModAmount(state, slot);
            return true;
        }
    }

    for (int slot = 1; slot <= modulationSlotCount; ++slot)
    {
        // Second pass, reached only when no slot is aimed here: the first slot whose source is
        // "off" (0) is taken; a missing slot reads -1 and is skipped.
        if (slotSource(state, slot) == 0)
        {
            setChoiceIndex(state, slotParameterID(slot, "Source"), sourceIndex);
            setChoiceIndex(state, slotParameterID(slot, "Dest"), destination);
            // Unlike the first pass, a fresh slot always starts at newRouteAmount, overwriting
            // whatever amount it held.
            setParameterRealValue(state, slotParameterID(slot, "Amount"), newRouteAmount);
            return true;
        }
    }
    // Every slot has a source and none targets this destination, so nothing was written.
    return false;
}

void removeModulationForDestination(VastrelAudioProcessor& processor, int destination)
{
    // Slots whose destination is "off" are not this destination's to clear.
    if (! isRoutableDestination(destination))
        return;

    auto& state = processor.apvts;
    for (int slot = 1; slot <= modulationSlotCount; ++slot)
    {
        if (slotDestination(state, slot) == destination)
        {
            // Source and amount are cleared, but the destination and curve parameters are left as
            // they were.
            setChoiceIndex(state, slotParameterID(slot, "Source"), 0);
            setParameterRealValue(state, slotParameterID(slot, "Amount"), 0.0);
        }
    }
}

juce::String modulationSummaryText(VastrelAudioProcessor& processor, int destination)
{
    if (! isRoutableDestination(destination))
        return {};

    const auto& state = processor.apvts;
    for (int slot = 1; slot <= modulationSlotCount; ++slot)
    {
        const int source = slotSource(state, slot);
        // Slots whose source is "off", missing (-1) or past the display names are passed over, so
        // the summary names only a source it can show.
        if (slotDestination(state, slot) != destination || source < 1 || source > modSourceDisplayNames.size())
            continue;

        // roundToInt rounds halves to the even neighbour; -0.4 % reads "+0 %", not "-0 %".
        const int percent = juce::roundToInt(slotAmount(state, slot) * 100.0);
        // Only non-negative values get a "+"; a negative percent carries its own minus, e.g. 0.35
        // reads "+35 %" and -0.2 reads "-20 %".
        const auto sign = percent >= 0 ? juce::String("+") : juce::String();
        return "Modulating: " + modSourceDisplayNames[source - 1] + juce::String::fromUTF8(" \xc2\xb7 ") + sign +
               juce::String(percent) + " %";
    }
    return {};
}
} // namespace vastrel::ui::matrix

namespace vastrel::ui::hidden
{
void addChoiceSubmenu(juce::PopupMenu& menu, juce::AudioProcessorValueTreeState& state, const juce::String& parameterID,
                      const juce::String& title)
{
    const auto* choice = dynamic_cast<juce::AudioParameterChoice*>(state.getParameter(parameterID));
    if (choice == nullptr)
        return;

    // The current index drives both the tick and the choice named in the submenu title.
    const int current = choice->getIndex();
    juce::PopupMenu choices;
    for (int index = 0; index < choice->choices.size(); ++index)
    {
        // The state lives in the processor, which outlives every editor and so every open menu.
        juce::PopupMenu::Item item(choice->choices[index]);
        // IDs are offset by choiceSubmenuFirstItemId, so index 0 gets 10001 rather than 0.
        item.itemID = choiceSubmenuFirstItemId + index; // a menu runs no action of an item with ID 0
        item.isTicked = index == current;
        // The parameter ID and index are captured by value; only the state is held by reference.
        item.action = [&state, parameterID, index] { matrix::setChoiceIndex(state, parameterID, index); };
        choices.addItem(std::move(item));
    }
    menu.addSubMenu(title + juce::String::fromUTF8("  \xc2\xb7  ") + choice->choices[current], choices);
}
} // namespace vastrel::ui::hidden
