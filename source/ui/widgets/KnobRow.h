#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace vastrel::ui::widgets
{
// A row of up to eight knobs (not owned) in equal columns, each knob at its size kind's cell size
// (or smaller when the column or row is smaller), centred in its column.
class KnobRow : public juce::Component
{
public:
    static constexpr int maxSlots = 8;

    // `sizeKind` numbers knob sizes as the knob widget does: 0 small, 1 normal, 2 large, 3 hero.
    explicit KnobRow(int sizeKind);

    // Replaces the knobs; the previous ones are only removed from this row, never deleted.
    // Null entries keep an empty column; entries past the eighth are ignored.
    void setItems(const std::vector<juce::Component*>& items);

    // The space between columns (never negative); the row is laid out again at once.
    void setGap(int newGap);
    int getGap() const { return gap; }

    // The cell (width × height) a knob of this size kind occupies.
    static juce::Point<int> cellSizeFor(int sizeKind);

    void resized() override;

private:
    int sizeKind;
    int gap = 12;
    std::vector<juce::Component::SafePointer<juce::Component>> slots;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KnobRow)
};
} // namespace vastrel::ui::widgets
