#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace vastrel::ui::widgets
{
// Swaps the children that a layout container shows (not owns): the old ones leave `parent` without
// being deleted, at most `maxSlots` new ones are kept (null entries stay as empty slots), and each
// non-empty one is made visible as a child of `parent`.
inline void replaceSlotChildren(juce::Component& parent,
                                std::vector<juce::Component::SafePointer<juce::Component>>& slots,
                                const std::vector<juce::Component*>& replacements, int maxSlots)
{
    for (auto& slot : slots)
        if (auto* old = slot.getComponent(); old != nullptr && old->getParentComponent() == &parent)
            parent.removeChildComponent(old);

    slots.clear();
    for (auto* component : replacements)
    {
        if (static_cast<int>(slots.size()) >= maxSlots)
            break;
        slots.emplace_back(component);
        if (component != nullptr)
            parent.addAndMakeVisible(*component);
    }
}
} // namespace vastrel::ui::widgets
