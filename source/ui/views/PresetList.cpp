/*
 * Paints the searchable preset list and turns input into callbacks. Search-box edits go to
 * onSearchChanged, the sort button to onSortToggled, a click on a row to onRowSelected, a double
 * click to onRowActivated, and a click on a row's AUDITION button to onAudition. Four indices
 * drive the painting: the selected row, the hovered row, the hovered audition button and the
 * audition mark, each -1 for none. Hit testing and painting are both limited to visibleRowsArea,
 * so the part of a row that lies above firstRowY can be neither seen nor clicked.
 */
#include "ui/views/PresetList.h"

#include "ui/SharedPainters.h"
#include "ui/TextStyles.h"
#include "ui/ThemeColours.h"
#include "ui/views/BrowserText.h"

namespace vastrel::ui::views::browser
{
namespace
{
// The hairline runs just under the 44 px search bar, which starts at y 24.
constexpr int hairlineY = 68;
constexpr int emptyMessageY = 112;
constexpr juce::uint8 searchHighlightAlpha = 0x4C;
constexpr juce::uint8 auditionMarkFillAlpha = 0x2E;
constexpr juce::uint8 auditionHoverOutlineAlpha = 0x66;
// That is 278 px, so a flagship's texts run from x 92 to 370 and the badge starts at x 378.
constexpr int flagshipTextWidth = 378 - 8 - 92; // from the text's left edge to 8 px before the badge

juce::Point<int> truncated(const juce::MouseEvent& e)
{
    return e.position.toInt();
}
} // namespace

const juce::Rectangle<int> PresetList::searchBoxBounds{24, 24, 508, 44};
const juce::Rectangle<int> PresetList::sortButtonBounds{540, 24, 96, 44};

PresetList::PresetList() : sortButton(BrowserButton::plainKind, juce::String::fromUTF8("SORT \xc2\xb7 A\xe2\x86\x92Z"))
{
    // Keeps typed text 12 px from the box's left edge and 8 px from its top.
    searchBox.setIndents(12, 8);
    searchBox.styleWith(
        [](widgets::TextField& box)
        {
            const auto& colours = themeColours;
            styleTextEditor(box, fontForRole(roleBody), colours.bg.surface, colours.border.hair, colours.accent.primary,
                            colours.text.primary, colours.accent.primary.withAlpha(searchHighlightAlpha));
            box.setTextToShowWhenEmpty(juce::String::fromUTF8("search presets\xe2\x80\xa6"), colours.text.tertiary);
        });
    // Sends the whole current text on every edit.
    searchBox.onTextChange = [this]
    {
        if (onSearchChanged)
            onSearchChanged(searchBox.getText());
    };
    sortButton.onClick = [this]
    {
        if (onSortToggled)
            onSortToggled();
    };
    addAndMakeVisible(searchBox);
    addAndMakeVisible(sortButton);
}

juce::Rectangle<int> PresetList::visibleRowsArea() const
{
    // The rows' span runs from firstRowY down to bottomMargin above the bottom edge, with its
    // height clamped at 0 when the component is too short.
    return {0, firstRowY, getWidth(), std::max(0, getHeight() - firstRowY - bottomMargin)};
}

int PresetList::rowAt(juce::Point<int> point) const
{
    // The x range 24 to 636 matches the search box's left edge and the sort button's right edge.
    // The area check rejects points above firstRowY or in the bottom margin.
    if (point.x < 24 || point.x >= 636 || ! visibleRowsArea().contains(point))
        return -1;
    for (int i = 0; i < size(); ++i)
        if (point.y >= rowTop(i) && point.y < rowTop(i) + rowHeight)
            return i;
    return -1;
}

bool PresetList::isOnAuditionButton(int row, juce::Point<int> point) const
{
    const int top = rowTop(row);
    // The button's hit area is x 482 to 577, with both ends included, and y from top + 26 to top +
    // 70.
    return row >= 0 && point.x >= 482 && point.x <= 577 && point.y >= top + 26 && point.y < top + 70;
}

void PresetList::mouseMove(const juce::MouseEvent& e)
{
    const auto point = truncated(e);
    const int row = rowAt(point);
    // Audition hover is tracked apart from row hover, so moving between a row's body and its
    // button still repaints.
    const int audition = isOnAuditionButton(row, point) ? row : -1;
    if (row == hoveredRow && audition == hoveredAudition)
        return;
    hoveredRow = row;
    hoveredAudition = audition;
    repaint();
}

void PresetList::mouseExit(const juce::MouseEvent&)
{
    if (hoveredRow == -1 && hoveredAudition == -1)
        return;
    hoveredRow = -1;
    hoveredAudition = -1;
    repaint();
}

void PresetList::mouseDown(const juce::MouseEvent& e)
{
    const auto point = truncated(e);
    const int row = rowAt(point);
    if (row < 0)
        return;

    if (isOnAuditionButton(row, point))
    {
        // A click on the marked button clears the mark and any other sets it, but onAudition
        // receives the row either way. An audition click leaves the selection unchanged.
        auditionIndex = auditionIndex == row ? -1 : row;
        repaint();
        if (onAudition)
            onAudition(row);
        return;
    }

    // Clicking the row already selected sends nothing.
    if (row == selectedIndex)
        return;
    selectedIndex = row;
    repaint();
    if (onRowSelected)
        onRowSelected(row);
}

void PresetList::mouseDoubleClick(const juce::MouseEvent& e)
{
    const auto point = truncated(e);
    const int row = rowAt(point);
    // A double click on the audition button does not activate the row. The first click of any
    // double click has already gone through mouseDown.
    if (row >= 0 && ! isOnAuditionButton(row, point) && onRowActivated)
        onRowActivated(row);
}

juce::MouseCursor PresetList::getMouseCursor()
{
    return rowAt(getMouseXYRelative()) >= 0 ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor;
}

void PresetList::resized()
{
    searchBox.setBounds(searchBoxBounds);
    sortButton.setBounds(sortButtonBounds);
}

void PresetList::paint(juce::Graphics& g)
{
    g.fillAll(themeColours.bg.ground);
    g.setColour(themeColours.border.hair);
    g.fillRect(0, hairlineY, getWidth(), 1);

    // An empty list shows only the message, so selection, hover and the audition mark are not
    // drawn.
    if (entries.empty())
    {
        drawRoleText(g, roleBody, themeColours.text.tertiary, "No presets match the search.",
                     {0, emptyMessageY, getWidth(), std::max(0, getHeight() - emptyMessageY)},
                     juce::Justification::centredTop);
        return;
    }

    // Rows scrolled partly out of view are cut at the edges of the rows' span rather than drawn
    // over the hairline and the gaps beside the search box.
    g.reduceClipRegion(visibleRowsArea());
    for (int i = 0; i < size(); ++i)
    {
        const int top = rowTop(i);
        // Skips rows that end at or above firstRowY or begin at or below the bottom margin. A row
        // that overlaps either edge is still drawn and cut by the clip.
        if (top + rowHeight <= firstRowY || top >= getHeight() - bottomMargin)
            continue;
        paintRow(g, i);
    }
}

void PresetList::paintRow(juce::Graphics& g, int index)
{
    const int top = rowTop(index);
    const auto row = rowBounds(index);
    // Selection wins over hover: the toggled overlay with a 1 px accent frame, or the hover
    // overlay on other rows.
    if (index == selectedIndex)
    {
        g.setColour(overlayToggled);
        g.fillRect(row);
        g.setColour(themeColours.accent.selection);
        g.drawRect(row, 1);
    }
    else if (index == hoveredRow)
    {
        g.setColour(overlayHover);
        g.fillRect(row);
    }

    // Row numbers count from 1 with at least two digits: index 0 shows "01" and index 99 shows
    // "100".
    drawRoleText(g, roleCaption, themeColours.text.tertiary, juce::String::formatted("%02d", index + 1),
                 {40, top + 33, 44, 22}, juce::Justification::centredLeft);

    // A null entry still gets its number and audition button, but no texts or badge.
    if (const auto* entry = entries[size_t(index)])
    {
        // A flagship's texts end before its badge instead of running under it.
        const int textWidth = entry->flagship ? flagshipTextWidth : 302;
        // Entries that are not available are drawn in the dimmer secondary colour.
        drawRoleText(g, roleBody, entry->available ? themeColours.text.primary : themeColours.text.secondary,
                     entry->displayName, {92, top + 18, textWidth, 22}, juce::Justification::centredLeft);
        drawRoleText(g, roleSmallBody, themeColours.text.tertiary, entry->description, {92, top + 40, textWidth, 22},
                     juce::Justification::centredLeft);

        if (entry->flagship)
        {
            g.setColour(themeColours.accent.primary);
            // The half-pixel offset puts the 1 px stroke on pixel centres inside the 88 px text
            // box.
            g.drawRoundedRectangle({378.5f, float(top) + 33.5f, 87.0f, 21.0f}, 2.0f, 1.0f);
            drawRoleText(g, roleCaption, themeColours.accent.primary, "FLAGSHIP", {378, top + 33, 88, 22},
                         juce::Justification::centred);
        }
    }

    paintAuditionButton(g, index);
}

void PresetList::paintAuditionButton(juce::Graphics& g, int index)
{
    const auto& colours = themeColours;
    auto fill = colours.bg.surface2;
    auto outline = colours.border.hair;
    auto text = colours.text.secondary;
    // The audition mark wins over hover.
    if (index == auditionIndex)
    {
        fill = colours.accent.primary.withAlpha(auditionMarkFillAlpha);
        outline = colours.accent.primary;
        text = colours.accent.primary;
    }
    else if (index == hoveredAudition)
    {
        fill = colours.bg.surface2.brighter(0.1f);
        outline = colours.accent.primary.withAlpha(auditionHoverOutlineAlpha);
        text = colours.text.primary;
    }

    const auto button = auditionBounds(index);
    g.setColour(fill);
    g.fillRoundedRectangle(button.toFloat(), 2.0f);
    g.setColour(outline);
    g.drawRoundedRectangle(outlineRectangle(button.toFloat()), 2.0f, 1.0f);
    drawRoleText(g, roleCaption, text, "AUDITION", button, juce::Justification::centred);
}
} // namespace vastrel::ui::views::browser
