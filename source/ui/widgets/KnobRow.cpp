/*
 * Places borrowed knobs in equal columns, each at knobComponentSizeFor's size for the row's size
 * kind, shrunk to fit and centred in its column. setItems and setGap both lay the row out again at
 * once.
 */
#include "ui/widgets/KnobRow.h"

#include "ui/widgets/KnobWidget.h"
#include "ui/widgets/SlotChildren.h"

namespace vastrel::ui::widgets
{
KnobRow::KnobRow(int kind) : sizeKind(kind) {}

juce::Point<int> KnobRow::cellSizeFor(int kind)
{
    return knobComponentSizeFor(kind);
}

void KnobRow::setItems(const std::vector<juce::Component*>& items)
{
    replaceSlotChildren(*this, slots, items, maxSlots);
    resized();
}

void KnobRow::setGap(int newGap)
{
    gap = std::max(0, newGap);
    resized();
}

void KnobRow::resized()
{
    const int count = static_cast<int>(slots.size());
    if (count == 0)
        return;

    const auto cell = cellSizeFor(sizeKind);
    // Example: three knobs at 300 px with gap 12 give columns of (300 - 24) / 3 = 92 px at x 0,
    // 104 and 208.
    const int columnWidth = (getWidth() - (count - 1) * gap) / count;
    const int rowHeight = getHeight();

    for (int index = 0, x = 0; index < count; ++index, x += columnWidth + gap)
    {
        // The last column takes whatever width the integer division left over.
        const int width = index == count - 1 ? getWidth() - x : columnWidth;
        auto* item = slots[static_cast<size_t>(index)].getComponent();
        // A null slot is skipped, but the loop still advances x, so its column stays empty.
        if (item == nullptr)
            continue;

        const int itemWidth = std::max(0, std::min(cell.x, width));
        const int itemHeight = std::max(0, std::min(cell.y, rowHeight));
        item->setBounds(x + (width - itemWidth) / 2, (rowHeight - itemHeight) / 2, itemWidth, itemHeight);
    }
}
} // namespace vastrel::ui::widgets
