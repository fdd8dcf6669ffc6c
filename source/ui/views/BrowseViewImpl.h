#pragma once

#include "presets/Catalogue.h"
#include "ui/SettingsStore.h"
#include "ui/views/BrowseView.h"
#include "ui/views/BrowserSidebar.h"
#include "ui/views/DetailPanel.h"
#include "ui/views/PresetList.h"

#include <vector>

namespace vastrel::ui::views
{
// The browse view's state: which category, search text and sort order make the list, which row is
// selected, what the detail panel shows, and the favourite flags in the settings store.
class BrowseView::Impl : public juce::Component
{
public:
    Impl(BrowseView& owner, VastrelAudioProcessor& processor, const presets::Catalogue& catalogue);

    void paint(juce::Graphics& g) override;
    void resized() override;

    // "ALL" with every entry, then one entry per catalogue category, in manifest order.
    static std::vector<browser::SidebarCategory> buildCategoryList(const presets::Catalogue& catalogue);

    // Rebuilds the list from the selected category, the search text and the sort order; selects
    // the first row, clears the audition mark and scrolls to the top.
    void refreshPresetList();
    // One keyboard step (-1 or +1), scrolling the selected row into view.
    void moveSelection(int delta);
    void showSelectedPreset();
    // False when the entry's embedded state is missing or does not parse.
    bool loadPresetEntry(const presets::PresetEntry& entry);
    void activatePreset(int index);
    void auditionPreset(int index);

    bool isFavourite(const presets::PresetEntry& entry) const;
    void setFavourite(const presets::PresetEntry& entry, bool favourite);

    // The name of the first catalogue category holding this very entry; empty when none does.
    juce::String categoryNameOf(const presets::PresetEntry& entry) const;

    browser::Sidebar& getSidebar() noexcept { return sidebar; }
    browser::PresetList& getList() noexcept { return list; }
    browser::DetailPanel& getDetail() noexcept { return detail; }
    const juce::String& getSearchText() const noexcept { return searchText; }
    bool isSortedAToZ() const noexcept { return sortAToZ; }
    const presets::PresetEntry* getCurrentEntry() const noexcept { return currentEntry; }

    static juce::String sortButtonText(bool aToZ);

private:
    void wirePanels();
    void toggleSort();
    void toggleFavouriteOfCurrentEntry();
    std::vector<const presets::PresetEntry*> filteredEntries() const;

    BrowseView& owner;
    VastrelAudioProcessor& processor;
    const presets::Catalogue& catalogue;
    browser::Sidebar sidebar;
    browser::PresetList list;
    browser::DetailPanel detail;
    juce::String searchText;
    bool sortAToZ = true;
    const presets::PresetEntry* currentEntry = nullptr;
    SettingsStore::Ptr settingsStore;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Impl)
};
} // namespace vastrel::ui::views
