#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace vastrel::ui::widgets
{
// Lays up to eight fields (not owned) out in rows of `columns`, 8 px apart. A last row with fewer
// fields spreads them over the full width; an empty slot keeps its place.
class FieldGrid : public juce::Component
{
public:
    static constexpr int maxSlots = 8;

    explicit FieldGrid(int columns);

    // Replaces the fields; the previous ones are only removed from this grid, never deleted.
    // Null entries are empty slots; entries past the eighth are ignored.
    void setFields(const std::vector<juce::Component*>& fields);

    void resized() override;

private:
    int columns;
    int gap = 8;
    std::vector<juce::Component::SafePointer<juce::Component>> slots;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FieldGrid)
};
} // namespace vastrel::ui::widgets
