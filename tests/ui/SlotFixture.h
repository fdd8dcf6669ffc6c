/*
 * Helpers that write and read the four modulation slots of a processor through its parameters, so
 * tests can compare whole slot tables. setSlot and readSlot build the parameter IDs from the slot
 * number n as "mod" + n + "Source", "Dest" or "Amount". setSlots and readSlots walk slots 1 to 4
 * in order, using array index n - 1. A Slot prints as (source, destination, amount), so a failed
 * comparison shows its values.
 */
#pragma once

#include "processor/VastrelAudioProcessor.h"
#include "support/Parameters.h"
#include "ui/widgets/ModulationWiring.h"

#include <array>
#include <ostream>

namespace vastrel::test
{
// One modulation slot as the tests write and read it: source index, destination code, amount.
struct Slot
{
    int source = 0;
    int destination = 0;
    float amount = 0.0f;

    bool operator==(const Slot& other) const
    {
        // Amount is read back through the parameter's range, so it matches within 1e-4 rather than
        // exactly; source and destination must match exactly.
        return source == other.source && destination == other.destination && std::abs(amount - other.amount) < 1.0e-4f;
    }
};

inline std::ostream& operator<<(std::ostream& out, const Slot& slot)
{
    return out << "(" << slot.source << ", " << slot.destination << ", " << slot.amount << ")";
}

using Slots = std::array<Slot, 4>;

inline void setSlot(VastrelAudioProcessor& processor, int n, Slot slot)
{
    const auto prefix = "mod" + juce::String(n);
    // Choice indices go in as floats, so source 5 is written as 5.0f.
    setParameter(processor, (prefix + "Source").toRawUTF8(), static_cast<float>(slot.source));
    setParameter(processor, (prefix + "Dest").toRawUTF8(), static_cast<float>(slot.destination));
    setParameter(processor, (prefix + "Amount").toRawUTF8(), slot.amount);
}

inline void setSlots(VastrelAudioProcessor& processor, const Slots& slots)
{
    for (int n = 1; n <= 4; ++n)
        setSlot(processor, n, slots[static_cast<size_t>(n - 1)]);
}

inline Slot readSlot(VastrelAudioProcessor& processor, int n)
{
    const auto prefix = "mod" + juce::String(n);
    const auto& state = processor.apvts;
    // Source and destination come back as choice indices and amount as the real value, mirroring
    // what setSlot wrote; getParameter is dereferenced unchecked, so n must name an existing slot.
    return {ui::matrix::choiceIndex(state, prefix + "Source"), ui::matrix::choiceIndex(state, prefix + "Dest"),
            ui::matrix::realValueOf(*state.getParameter(prefix + "Amount"))};
}

inline Slots readSlots(VastrelAudioProcessor& processor)
{
    return {readSlot(processor, 1), readSlot(processor, 2), readSlot(processor, 3), readSlot(processor, 4)};
}
} // namespace vastrel::test
