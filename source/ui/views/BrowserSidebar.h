#pragma once

#include "presets/Catalogue.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace vastrel::ui::views::browser
{
// One entry of the category column: a catalogue category, or "ALL" (id "__all__") first.
struct SidebarCategory
{
    juce::String id;
    juce::String label;
    int count = 0;
    std::vector<const presets::PresetEntry*> entries; // owned by the catalogue, in manifest order
};

// The category column: a caption and one row per category with its count.
class Sidebar : public juce::Component
{
public:
    static constexpr int width = 204;
    static constexpr int rowHeight = 44;
    static constexpr int firstRowY = 84;

    Sidebar();

    std::function<void(int)> onCategorySelected;

    void setCategories(std::vector<SidebarCategory> newCategories);
    const std::vector<SidebarCategory>& getCategories() const noexcept { return categories; }

    // Does not notify and does not repaint.
    void setSelectedIndex(int index) noexcept { selectedIndex = index; }
    int getSelectedIndex() const noexcept { return selectedIndex; }
    int getHoveredIndex() const noexcept { return hoveredIndex; }

    // Geometry, shared by painting, hit testing and tests.
    static juce::Rectangle<int> rowBounds(int index);
    static juce::Rectangle<int> labelBounds(int index);
    static juce::Rectangle<int> countBounds(int index);
    static const juce::Rectangle<int> captionBounds;

    // The row under a point, or -1.
    int rowAt(juce::Point<int> point) const;

    void mouseMove(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    juce::MouseCursor getMouseCursor() override;
    void paint(juce::Graphics& g) override;

private:
    std::vector<SidebarCategory> categories;
    int selectedIndex = 0;
    int hoveredIndex = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Sidebar)
};
} // namespace vastrel::ui::views::browser
