/*
 * Draws the category column and turns clicks on its rows into category selections. Every rectangle
 * is a static function of the row index, so painting and rowAt hit testing always agree: row i
 * spans y 84 + 44i to 128 + 44i and x 24 to 180. Hover and selection are the only state. A mouse
 * move changes just the hover mark, and a click on a different row sets the selection, repaints
 * and then reports the index. setCategories changes neither index and does not repaint.
 */
#include "ui/views/BrowserSidebar.h"

#include "ui/TextStyles.h"
#include "ui/ThemeColours.h"
#include "ui/views/BrowserText.h"

namespace vastrel::ui::views::browser
{
namespace
{
// Rows run from x 24 to 180, leaving 24 px clear of the 204 px column's right edge.
constexpr int rowX = 24;
constexpr int rowWidth = 156;
constexpr int selectionBarWidth = 4;
// The hairline sits 11 px below the caption, which ends at y 57.
constexpr int hairlineY = 68;
constexpr int textInset = 12;
constexpr int countX = 136; // room for two digits before the count's right edge

// The float mouse position is cast to int so it can be compared with the integer row bounds.
juce::Point<int> truncated(const juce::MouseEvent& e)
{
    return e.position.toInt();
}
} // namespace

const juce::Rectangle<int> Sidebar::captionBounds{24, 35, 156, 22};

Sidebar::Sidebar() = default;

void Sidebar::setCategories(std::vector<SidebarCategory> newCategories)
{
    categories = std::move(newCategories);
}

juce::Rectangle<int> Sidebar::rowBounds(int index)
{
    // For example, index 2 gives y 172 to 216.
    return {rowX, index * rowHeight + firstRowY, rowWidth, rowHeight};
}

// The label starts 12 px into the row and the count ends 12 px before the row's right edge, so
// that the longest category name ("BASS · RESONANT") keeps clear of its count.
juce::Rectangle<int> Sidebar::labelBounds(int index)
{
    // Starts at x 36 and is 136 - 24 - 12 = 100 px wide.
    return {rowX + textInset, index * rowHeight + firstRowY, countX - rowX - textInset, rowHeight};
}

juce::Rectangle<int> Sidebar::countBounds(int index)
{
    // Runs from x 136 to 168, 32 px wide.
    return {countX, index * rowHeight + firstRowY, rowX + rowWidth - textInset - countX, rowHeight};
}

int Sidebar::rowAt(juce::Point<int> point) const
{
    // A point in the gaps outside x 24 to 180, or below the last row, matches no row and gives -1.
    for (int i = 0; i < int(categories.size()); ++i)
    {
        const auto row = rowBounds(i);
        if (point.x >= row.getX() && point.x < row.getRight() && point.y >= row.getY() && point.y < row.getBottom())
            return i;
    }
    return -1;
}

void Sidebar::mouseMove(const juce::MouseEvent& e)
{
    const int row = rowAt(truncated(e));
    // Repaints only when the hovered row actually changes.
    if (row == hoveredIndex)
        return;
    hoveredIndex = row;
    repaint();
}

void Sidebar::mouseExit(const juce::MouseEvent&)
{
    if (hoveredIndex == -1)
        return;
    hoveredIndex = -1;
    repaint();
}

void Sidebar::mouseDown(const juce::MouseEvent& e)
{
    const int row = rowAt(truncated(e));
    // A click off the rows, or on the row already selected, neither repaints nor notifies.
    if (row < 0 || row == selectedIndex)
        return;
    // The index is stored before the callback runs, so the handler already sees the new selection
    // through getSelectedIndex.
    selectedIndex = row;
    repaint();
    if (onCategorySelected)
        onCategorySelected(row);
}

juce::MouseCursor Sidebar::getMouseCursor()
{
    return rowAt(getMouseXYRelative()) >= 0 ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor;
}

void Sidebar::paint(juce::Graphics& g)
{
    g.fillAll(themeColours.bg.ground);
    drawRoleText(g, roleCaption, themeColours.text.tertiary, "CATEGORY", captionBounds,
                 juce::Justification::centredLeft);
    g.setColour(themeColours.border.hair);
    g.fillRect(0, hairlineY, getWidth(), 1);

    for (int i = 0; i < int(categories.size()); ++i)
    {
        const auto row = rowBounds(i);
        const bool selected = i == selectedIndex;
        auto labelColour = themeColours.text.secondary;
        // Selection wins over hover: the selected row gets the surface fill and a 4 px accent bar
        // at its left, and the hover overlay is used only on other rows.
        if (selected)
        {
            g.setColour(themeColours.bg.surface);
            g.fillRect(row);
            g.setColour(themeColours.accent.selection);
            g.fillRect(row.withWidth(selectionBarWidth));
            labelColour = themeColours.text.primary;
        }
        else if (i == hoveredIndex)
        {
            g.setColour(overlayHover);
            g.fillRect(row);
            labelColour = themeColours.text.primary;
        }

        const auto& category = categories[size_t(i)];
        drawRoleText(g, roleCaption, labelColour, category.label, labelBounds(i), juce::Justification::centredLeft);
        // The count is one step brighter on the selected row.
        drawRoleText(g, roleValue, selected ? themeColours.text.secondary : themeColours.text.tertiary,
                     juce::String(category.count), countBounds(i), juce::Justification::centredRight);
    }
}
} // namespace vastrel::ui::views::browser
