/*
 * Lays borrowed fields out in a grid whose column count is fixed at construction, filling rows
 * left to right. setFields refills the slots through replaceSlotChildren, capped at maxSlots, and
 * lays them out at once.
 */
#include "ui/widgets/FieldGrid.h"

#include "ui/widgets/SlotChildren.h"

namespace vastrel::ui::widgets
{
// At least one column, so resized never divides by zero.
FieldGrid::FieldGrid(int columnCount) : columns(std::max(1, columnCount)) {}

void FieldGrid::setFields(const std::vector<juce::Component*>& fields)
{
    replaceSlotChildren(*this, slots, fields, maxSlots);
    resized();
}

void FieldGrid::resized()
{
    const int count = static_cast<int>(slots.size());
    if (count == 0)
        return;

    const int cols = std::min(count, columns);
    const int rows = (count + cols - 1) / cols;
    // Example: five fields in three columns at 100 px give two rows of (100 - 8) / 2 = 46 px, the
    // second starting at 54. The short last row of two splits the full width in two.
    const int rowHeight = (getHeight() - (rows - 1) * gap) / rows;

    int placed = 0;
    for (int row = 0, y = 0; row < rows; ++row, y += rowHeight + gap)
    {
        // The last row takes whatever height the integer division left over.
        const int height = row == rows - 1 ? getHeight() - y : rowHeight;
        const int inRow = std::min(cols, count - placed);
        const int columnWidth = (getWidth() - (inRow - 1) * gap) / inRow;

        for (int column = 0, x = 0; column < inRow; ++column, x += columnWidth + gap, ++placed)
        {
            const int width = column == inRow - 1 ? getWidth() - x : columnWidth;
            if (auto* field = slots[static_cast<size_t>(placed)].getComponent())
                field->setBounds(x, y, std::max(0, width), std::max(0, height));
        }
    }
}
} // namespace vastrel::ui::widgets
