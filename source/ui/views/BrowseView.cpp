/*
 * The preset browser: a keyboard-focusable view whose Impl lays out a category sidebar, a
 * searchable preset list and a detail panel side by side. The sidebar's selected category and the
 * search text together choose the list's entries, and the list's selected row chooses what the
 * detail panel shows. Activating a row loads that entry's embedded XML into the processor, reports
 * its xml name through onPresetChosen and closes the view. Auditioning a row loads it without
 * closing and marks the preset modified. Favourites live in the shared settings store, one boolean
 * per entry.
 */
#include "ui/views/BrowseView.h"

#include "presets/EmbeddedResources.h"
#include "processor/VastrelAudioProcessor.h"
#include "ui/ThemeColours.h"
#include "ui/views/BrowseViewImpl.h"

#include <algorithm>

namespace vastrel::ui::views
{
namespace
{
// Id of the first sidebar category, which holds every entry of the catalogue.
const juce::String allCategoryId = "__all__";
const juce::String favouriteKeyPrefix = "fav_";

// Keyed by the entry's xml name rather than its display name, so a favourite belongs to the
// embedded file.
juce::String favouriteKey(const presets::PresetEntry& entry)
{
    return favouriteKeyPrefix + entry.xml;
}
} // namespace

//==============================================================================
// A text box takes Escape for itself. Its key listeners hear a key before it does, so this one
// hands Escape to the view, which closes as it does on Escape anywhere else in it; every other key
// (Return included) stays the search box's.
class BrowseView::SearchBoxEscape : public juce::KeyListener
{
public:
    explicit SearchBoxEscape(BrowseView& ownerView) : view(ownerView) {}

    // Returns true only when the view consumed Escape. With Shift, Ctrl or Alt held, or with no
    // onClose set, the view returns false and the search box handles Escape as usual.
    bool keyPressed(const juce::KeyPress& key, juce::Component*) override
    {
        return key.getKeyCode() == juce::KeyPress::escapeKey && view.keyPressed(key);
    }

private:
    BrowseView& view;
};

//==============================================================================
BrowseView::BrowseView(VastrelAudioProcessor& processor, const presets::Catalogue& catalogue)
    : impl(std::make_unique<Impl>(*this, processor, catalogue))
    , searchBoxEscape(std::make_unique<SearchBoxEscape>(*this))
{
    addAndMakeVisible(*impl);
    setWantsKeyboardFocus(true);
    // Clicks anywhere but the search box bring the keyboard back to the view, so that the arrows
    // and Return work on the list again after typing a search.
    impl->addMouseListener(this, true);
    // The destructor removes this listener again before searchBoxEscape is destroyed.
    impl->getList().getSearchBox().addKeyListener(searchBoxEscape.get());
}

BrowseView::~BrowseView()
{
    // The destructor body runs while impl is still alive, so both listeners can still be detached
    // here.
    impl->getList().getSearchBox().removeKeyListener(searchBoxEscape.get());
    impl->removeMouseListener(this);
}

// False when no handler is set, so the key is not consumed.
bool BrowseView::close()
{
    if (! onClose)
        return false;
    onClose();
    return true;
}

void BrowseView::paint(juce::Graphics& g)
{
    g.fillAll(themeColours.bg.ground);
}

void BrowseView::paintOverChildren(juce::Graphics& g)
{
    auto& list = impl->getList();
    const int selected = list.getSelectedIndex();
    // The ring is drawn only while the view itself holds focus, not one of its children such as
    // the search box, and only for a valid selected row.
    if (! hasKeyboardFocus(false) || selected < 0 || selected >= list.size())
        return;

    // Only within the rows' span, as the rows themselves are drawn.
    g.reduceClipRegion(getLocalArea(&list, list.visibleRowsArea()));
    // Coordinates are converted from the list's space into the view's space, because the ring is
    // drawn over the children.
    g.setColour(themeColours.border.focus);
    g.drawRect(getLocalArea(&list, list.rowBounds(selected)), 2);
}

void BrowseView::focusGained(FocusChangeType)
{
    // The focus ring depends on focus, so gaining or losing it must redraw.
    repaint();
}

void BrowseView::focusLost(FocusChangeType)
{
    repaint();
}

void BrowseView::resized()
{
    impl->setBounds(getLocalBounds());
}

bool BrowseView::keyPressed(const juce::KeyPress& key)
{
    const auto modifiers = key.getModifiers();
    // Any key combined with a modifier is left to other handlers.
    if (modifiers.isShiftDown() || modifiers.isCtrlDown() || modifiers.isAltDown())
        return false;

    const int code = key.getKeyCode();
    if (code == juce::KeyPress::escapeKey)
        return close();
    if (code == juce::KeyPress::upKey || code == juce::KeyPress::downKey)
    {
        impl->moveSelection(code == juce::KeyPress::upKey ? -1 : 1);
        return true;
    }
    if (code == juce::KeyPress::returnKey)
    {
        // Return is consumed even when no row is selected.
        if (const int selected = impl->getList().getSelectedIndex(); selected >= 0)
            impl->activatePreset(selected);
        return true;
    }
    return false;
}

void BrowseView::mouseDown(const juce::MouseEvent& e)
{
    auto& searchBox = impl->getList().getSearchBox();
    // Only while showing, since a hidden component cannot take focus.
    if (e.eventComponent != &searchBox && ! searchBox.isParentOf(e.eventComponent) && isShowing())
        grabKeyboardFocus();
}

void BrowseView::visibilityChanged()
{
    // The palette is the process's: another editor may have changed the theme while this one's
    // browser was hidden, and the search box keeps its colours in colour ids and in its text.
    if (isVisible())
        impl->getList().getSearchBox().restyle();
}

//==============================================================================
BrowseView::Impl::Impl(BrowseView& ownerView, VastrelAudioProcessor& audioProcessor,
                       const presets::Catalogue& presetCatalogue)
    : owner(ownerView), processor(audioProcessor), catalogue(presetCatalogue), settingsStore(SettingsStore::acquire())
{
    addAndMakeVisible(sidebar);
    addAndMakeVisible(list);
    addAndMakeVisible(detail);

    // The categories and the ALL selection must be in place before refreshPresetList, which reads
    // the sidebar's selection to filter.
    sidebar.setCategories(buildCategoryList(catalogue));
    sidebar.setSelectedIndex(0);
    wirePanels();
    list.getSortButton().setButtonText(sortButtonText(sortAToZ));
    refreshPresetList();
}

void BrowseView::Impl::wirePanels()
{
    // Changing category keeps the search text. The refresh then moves the selection to the first
    // row and scrolls back to the top.
    sidebar.onCategorySelected = [this](int index)
    {
        sidebar.setSelectedIndex(index);
        refreshPresetList();
    };
    list.onRowSelected = [this](int index)
    {
        list.setSelectedIndex(index);
        showSelectedPreset();
    };
    list.onRowActivated = [this](int index) { activatePreset(index); };
    list.onAudition = [this](int index) { auditionPreset(index); };
    list.onSearchChanged = [this](const juce::String& text)
    {
        searchText = text;
        refreshPresetList();
    };
    list.onSortToggled = [this] { toggleSort(); };
    // Loads whatever row the list has selected; with no selection it does nothing.
    detail.onLoad = [this]
    {
        if (list.getSelectedIndex() >= 0)
            activatePreset(list.getSelectedIndex());
    };
    detail.onFavouriteToggled = [this] { toggleFavouriteOfCurrentEntry(); };
    detail.onClose = [this] { owner.close(); };
}

void BrowseView::Impl::paint(juce::Graphics& g)
{
    g.fillAll(themeColours.bg.ground);
}

void BrowseView::Impl::resized()
{
    const int height = getHeight();
    // Three fixed-width columns from left to right, each the full height; the view's width is not
    // consulted.
    sidebar.setBounds(0, 0, browser::Sidebar::width, height);
    list.setBounds(browser::Sidebar::width, 0, browser::PresetList::width, height);
    detail.setBounds(browser::Sidebar::width + browser::PresetList::width, 0, browser::DetailPanel::width, height);
}

std::vector<browser::SidebarCategory> BrowseView::Impl::buildCategoryList(const presets::Catalogue& catalogue)
{
    std::vector<browser::SidebarCategory> categories;

    // The count is filled in after construction because it is the size of the entries vector being
    // built.
    browser::SidebarCategory all{allCategoryId, "ALL", 0, catalogue.allEntries()};
    all.count = int(all.entries.size());
    categories.push_back(std::move(all));

    for (const auto& category : catalogue.categories)
    {
        browser::SidebarCategory item{category.id, category.name, 0, {}};
        // Pointers into the catalogue's own entries. They stay valid only while the catalogue's
        // vectors are unchanged.
        for (const auto& entry : category.entries)
            item.entries.push_back(&entry);
        item.count = int(item.entries.size());
        categories.push_back(std::move(item));
    }
    return categories;
}

juce::String BrowseView::Impl::sortButtonText(bool aToZ)
{
    return aToZ ? juce::String::fromUTF8("SORT \xc2\xb7 A\xe2\x86\x92Z")
                : juce::String::fromUTF8("SORT \xc2\xb7 RECENT");
}

std::vector<const presets::PresetEntry*> BrowseView::Impl::filteredEntries() const
{
    std::vector<const presets::PresetEntry*> kept;
    const auto& categories = sidebar.getCategories();
    const int selected = sidebar.getSelectedIndex();
    // An out-of-range sidebar selection yields an empty list.
    if (selected < 0 || selected >= int(categories.size()))
        return kept;

    // A case-insensitive substring match on the trimmed query; an empty query keeps every entry of
    // the category.
    const auto query = searchText.trim().toLowerCase();
    for (const auto* entry : categories[size_t(selected)].entries)
    {
        if (entry == nullptr)
            continue;
        // Names first, then descriptions; file names and signature figures are not searched.
        if (query.isEmpty() || entry->displayName.toLowerCase().contains(query) ||
            entry->description.toLowerCase().contains(query))
            kept.push_back(entry);
    }

    // Natural, case-insensitive order, so "Pad 2" comes before "Pad 10". Otherwise the category's
    // own order is kept, which the button labels RECENT.
    if (sortAToZ)
        std::sort(kept.begin(), kept.end(),
                  [](const presets::PresetEntry* a, const presets::PresetEntry* b)
                  { return a->displayName.compareNatural(b->displayName, false) < 0; });
    return kept;
}

void BrowseView::Impl::refreshPresetList()
{
    list.setEntries(filteredEntries());
    // After any refilter the first row is selected, or none (-1) when the list is empty. The
    // audition mark is cleared and the list scrolls back to the top.
    list.setSelectedIndex(list.size() > 0 ? 0 : -1);
    list.setAuditionIndex(-1);
    list.setScrollOffset(0);
    list.repaint();
    showSelectedPreset();
}

void BrowseView::Impl::moveSelection(int delta)
{
    const int count = list.size();
    if (count == 0)
        return;

    const int current = list.getSelectedIndex();
    // Clamped to 0..count-1. With 5 rows and row 4 selected, delta +1 gives min(4, 5) = 4, equal
    // to current, so nothing changes.
    const int next = current + delta < 0 ? 0 : std::min(count - 1, current + delta);
    if (next == current)
        return;
    list.setSelectedIndex(next);

    // Rows show from y = 84 down to 44 px above the bottom edge.
    const int visibleSpan = list.getHeight() - browser::PresetList::firstRowY - browser::PresetList::bottomMargin;
    const int rowTop = next * browser::PresetList::rowHeight;
    int offset = list.getScrollOffset();
    // Scrolls the least distance needed. A row above the view brings its top to the top edge; a
    // row below brings its bottom to the bottom edge of the visible span.
    if (rowTop < offset)
        offset = rowTop;
    else if (offset + visibleSpan < rowTop + browser::PresetList::rowHeight)
        offset = rowTop + browser::PresetList::rowHeight - visibleSpan;
    list.setScrollOffset(std::max(0, offset));

    list.repaint();
    showSelectedPreset();
}

juce::String BrowseView::Impl::categoryNameOf(const presets::PresetEntry& entry) const
{
    // Finds the entry by address, so an entry reached through ALL still reports its real category.
    // An entry in no category gets an empty name.
    for (const auto& category : catalogue.categories)
        for (const auto& candidate : category.entries)
            if (&candidate == &entry)
                return category.name;
    return {};
}

void BrowseView::Impl::showSelectedPreset()
{
    const int selected = list.getSelectedIndex();
    // currentEntry is cleared whenever no valid row is selected, and the favourite toggle then
    // does nothing.
    currentEntry = selected >= 0 && selected < list.size() ? list.getEntries()[size_t(selected)] : nullptr;

    if (currentEntry == nullptr)
    {
        detail.setPreset(nullptr, {});
        return;
    }
    detail.setPreset(currentEntry, categoryNameOf(*currentEntry));
    detail.setFavouriteShown(isFavourite(*currentEntry));
}

bool BrowseView::Impl::loadPresetEntry(const presets::PresetEntry& entry)
{
    // On a failed load the processor is left untouched, and false is returned.
    const auto state = presets::loadEmbeddedXml(entry.xml);
    if (state == nullptr)
        return false;
    processor.applyState(*state);
    return true;
}

void BrowseView::Impl::activatePreset(int index)
{
    if (index < 0 || index >= list.size())
        return;
    const auto* entry = list.getEntries()[size_t(index)];
    if (entry == nullptr || ! entry->available)
        return;

    // The result is ignored: a failed load still reports the choice and closes.
    loadPresetEntry(*entry);
    list.setAuditionIndex(-1);
    list.repaint();

    // Copied first: the editor may hide or even rebuild things in its handlers.
    const auto xml = entry->xml;
    if (owner.onPresetChosen)
        owner.onPresetChosen(xml);
    if (owner.onClose)
        owner.onClose();
}

void BrowseView::Impl::auditionPreset(int index)
{
    if (index < 0 || index >= list.size())
        return;
    const auto* entry = list.getEntries()[size_t(index)];
    // The preset is marked modified only after a successful load.
    if (entry == nullptr || ! entry->available || ! loadPresetEntry(*entry))
        return;
    // The name and source still tell the preset the sound came from, which it no longer is: the
    // header marks it modified until a preset is loaded or saved.
    processor.markPresetDirty();
}

bool BrowseView::Impl::isFavourite(const presets::PresetEntry& entry) const
{
    // Without a settings store nothing is a favourite and setFavourite does nothing.
    return settingsStore != nullptr && settingsStore->getBoolValue(favouriteKey(entry), false);
}

void BrowseView::Impl::setFavourite(const presets::PresetEntry& entry, bool favourite)
{
    if (settingsStore == nullptr)
        return;
    settingsStore->setValue(favouriteKey(entry), favourite);
    // Written straight away, so the choice persists even if the view is destroyed without another
    // save.
    settingsStore->saveIfNeeded();
}

void BrowseView::Impl::toggleSort()
{
    sortAToZ = ! sortAToZ;
    auto& button = list.getSortButton();
    button.setButtonText(sortButtonText(sortAToZ));
    button.repaint();
    refreshPresetList();
}

void BrowseView::Impl::toggleFavouriteOfCurrentEntry()
{
    if (currentEntry == nullptr)
        return;
    // The new state comes from the stored value, not from what the detail panel shows.
    const bool favourite = ! isFavourite(*currentEntry);
    setFavourite(*currentEntry, favourite);
    detail.setFavouriteShown(favourite);
}
} // namespace vastrel::ui::views
