#pragma once

#include "presets/Catalogue.h"
#include "ui/views/BrowserButton.h"
#include "ui/widgets/TextField.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace vastrel::ui::views::browser
{
// The middle column: the search box, the sort button and one row per preset with its AUDITION
// button. It reports clicks and typing; the browse view decides what the list holds, which row is
// selected and how far it is scrolled (there is no scroll bar and no wheel scrolling).
class PresetList : public juce::Component
{
public:
    static constexpr int width = 660;
    static constexpr int rowHeight = 96;
    static constexpr int firstRowY = 84;
    static constexpr int bottomMargin = 44; // rows end this far above the bottom edge

    PresetList();

    std::function<void(int)> onRowSelected;
    std::function<void(int)> onRowActivated;
    std::function<void(int)> onAudition;

    void setEntries(std::vector<const presets::PresetEntry*> newEntries) { entries = std::move(newEntries); }
    const std::vector<const presets::PresetEntry*>& getEntries() const noexcept { return entries; }
    int size() const noexcept { return int(entries.size()); }

    // The setters neither notify nor repaint.
    void setSelectedIndex(int index) noexcept { selectedIndex = index; }
    int getSelectedIndex() const noexcept { return selectedIndex; }
    void setAuditionIndex(int index) noexcept { auditionIndex = index; }
    int getAuditionIndex() const noexcept { return auditionIndex; }
    void setScrollOffset(int offset) noexcept { scrollOffset = std::max(0, offset); }
    int getScrollOffset() const noexcept { return scrollOffset; }
    int getHoveredRow() const noexcept { return hoveredRow; }
    int getHoveredAudition() const noexcept { return hoveredAudition; }

    std::function<void(const juce::String&)> onSearchChanged;
    std::function<void()> onSortToggled;

    widgets::TextField& getSearchBox() noexcept { return searchBox; }
    BrowserButton& getSortButton() noexcept { return sortButton; }

    // Geometry, shared by painting, hit testing and tests.
    static const juce::Rectangle<int> searchBoxBounds;
    static const juce::Rectangle<int> sortButtonBounds;
    int rowTop(int index) const noexcept { return index * rowHeight - scrollOffset + firstRowY; }
    juce::Rectangle<int> rowBounds(int index) const { return {24, rowTop(index), 612, rowHeight}; }
    juce::Rectangle<int> auditionBounds(int index) const { return {482, rowTop(index) + 26, 96, 44}; }

    // The rows' visible span: from the first row's top to 44 px above the bottom edge.
    juce::Rectangle<int> visibleRowsArea() const;

    // The row under a point within the visible span, or -1; and whether the point is on that row's
    // AUDITION button. A row scrolled out of view under the search box or below the bottom edge
    // takes no clicks: the user cannot see what they would select or load.
    int rowAt(juce::Point<int> point) const;
    bool isOnAuditionButton(int row, juce::Point<int> point) const;

    void mouseMove(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    juce::MouseCursor getMouseCursor() override;
    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void paintRow(juce::Graphics& g, int index);
    void paintAuditionButton(juce::Graphics& g, int index);

    std::vector<const presets::PresetEntry*> entries;
    int selectedIndex = -1;
    int auditionIndex = -1;
    int hoveredAudition = -1;
    int hoveredRow = -1;
    int scrollOffset = 0;
    widgets::TextField searchBox;
    BrowserButton sortButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresetList)
};
} // namespace vastrel::ui::views::browser
