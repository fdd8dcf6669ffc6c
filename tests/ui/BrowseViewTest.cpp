/*
 * Drives the preset browser: a sidebar of categories headed by ALL, a list that filters, sorts,
 * selects and auditions entries, and a detail panel that loads the selected entry and keeps a
 * favourite flag in the shared settings store. Tests call the list's, sidebar's and detail's
 * handlers directly, as well as sending keys and mouse events to the view. The fixture builds a
 * processor, a catalogue and a view at 1284 by 900, and records the view's close and chosen
 * callbacks as strings. Tests therefore check both the parameters the processor ends up with and
 * the order of those callbacks. Variants run the same fixture on the default full catalogue and on
 * an empty one. Some actions arrive through posted messages, so tests pump the message loop before
 * checking.
 */
#include "ui/views/BrowseView.h"
#include "BrowserFixture.h"
#include "UiEvents.h"
#include "processor/VastrelAudioProcessor.h"
#include "support/Parameters.h"
#include "ui/views/BrowseViewImpl.h"

#include <gtest/gtest.h>

namespace
{
using namespace vastrel;
using namespace vastrel::test;
using vastrel::ui::views::BrowseView;

// Builds strings from UTF-8 bytes, so labels with non-ASCII bytes compare equal to what the view
// shows.
juce::String utf8(const char* text)
{
    return juce::String::fromUTF8(text);
}

// Seven presets in three categories; "ghost" names no embedded file.
presets::Catalogue smallCatalogue()
{
    // The first category holds two entries, and the second holds pad 10 and pad 2 in that order,
    // which the natural sort later reverses.
    return makeCatalogue({
        {"bass-reese",
         "BASS \xc2\xb7 REESE",
         {{"murk_line.xml", "murk line", "dark reese with warm drive", true, 6},
          {"glass_reese.xml", "glass reese", "bright detuned pair"}}},
        {"pads", "PADS", {{"tide_bed.xml", "pad 10", "slow swell"}, {"frozen_wire.xml", "pad 2", "thin"}}},
        {"init",
         "INIT",
         {{"init_clean.xml", "init clean", "plain start"},
          {"init_shape.xml", "init shape", "a shape to start from"},
          {"missing.xml", "ghost", "not embedded"}}},
    });
}

// Display names of the list's entries in the order shown, so whole lists can be compared as one
// joined string.
juce::StringArray shownNames(BrowseView::Impl& impl)
{
    juce::StringArray names;
    for (const auto* entry : impl.getList().getEntries())
        names.add(entry->displayName);
    return names;
}

class BrowseViewTest : public ::testing::Test
{
protected:
    // The catalogue is moved into its member before the view, declared after both, is built from
    // the processor and catalogue.
    explicit BrowseViewTest(presets::Catalogue c = smallCatalogue()) : catalogue(std::move(c))
    {
        view.setSize(1284, 900);
        // Each callback appends a line to events, so tests can check which callbacks fired and in
        // what order.
        view.onClose = [this] { events.add("close"); };
        view.onPresetChosen = [this](const juce::String& xml) { events.add("chosen " + xml); };
    }

    BrowseView::Impl& impl() { return view.getImpl(); }
    int rowOf(const juce::String& name) { return shownNames(impl()).indexOf(name); }
    // Returns whether the view consumed the key.
    bool press(int keyCode, juce::ModifierKeys modifiers = {}) { return view.keyPressed(keyOf(keyCode, modifiers)); }

    VastrelAudioProcessor processor;
    presets::Catalogue catalogue;
    BrowseView view{processor, catalogue};
    juce::StringArray events;
};

class FullCatalogueTest : public BrowseViewTest
{
protected:
    // A default-built catalogue, which the full-catalogue tests find holding 64 entries.
    FullCatalogueTest() : BrowseViewTest(presets::Catalogue()) {}
};

class EmptyCatalogueTest : public BrowseViewTest
{
protected:
    // No categories at all, leaving the sidebar with ALL alone.
    EmptyCatalogueTest() : BrowseViewTest(makeCatalogue({})) {}
};
} // namespace

TEST_F(BrowseViewTest, StartsOnAllSortedAToZWithTheFirstRowShown)
{
    const auto& categories = impl().getSidebar().getCategories();
    // ALL comes first and counts all seven entries, followed by the three categories in catalogue
    // order.
    ASSERT_EQ(categories.size(), 4u);
    EXPECT_EQ(categories[0].id, "__all__");
    EXPECT_EQ(categories[0].label, "ALL");
    EXPECT_EQ(categories[0].count, 7);
    EXPECT_EQ(categories[1].label, utf8("BASS \xc2\xb7 REESE"));
    EXPECT_EQ(categories[2].count, 2);
    EXPECT_EQ(categories[3].entries.back()->displayName, "ghost");

    EXPECT_EQ(impl().getSidebar().getSelectedIndex(), 0);
    // Natural A-to-Z order puts pad 2 before pad 10 and the unavailable ghost first.
    EXPECT_EQ(shownNames(impl()).joinIntoString(","), "ghost,glass reese,init clean,init shape,murk line,pad 2,pad 10");
    EXPECT_EQ(impl().getList().getSortButton().getButtonText(), utf8("SORT \xc2\xb7 A\xe2\x86\x92Z"));
    EXPECT_EQ(impl().getList().getSelectedIndex(), 0);
    // −1 means no row is auditioned; the detail panel shows the first row, which starts selected.
    EXPECT_EQ(impl().getList().getAuditionIndex(), -1);
    EXPECT_EQ(impl().getDetail().getEntry(), impl().getList().getEntries()[0]);
}

// Names first, then descriptions; the file name and the signature figures are not searched.
TEST_F(BrowseViewTest, SearchTrimsIgnoresCaseAndLooksAtNamesAndDescriptions)
{
    struct Case
    {
        const char* query;
        const char* names;
    };
    // Queries are trimmed and matched without regard to case; pad 1 is a substring of pad 10 but
    // not of pad 2.
    const Case cases[] = {
        {"reese", "glass reese,murk line"},
        {"  REESE  ", "glass reese,murk line"},
        {"Warm Drive", "murk line"}, // in the description only
        {"frozen", ""},              // only in the file name frozen_wire.xml
        {"label", ""},               // only in the signature
        {"pad 1", "pad 10"},
        {"", "ghost,glass reese,init clean,init shape,murk line,pad 2,pad 10"},
    };
    for (const auto& c : cases)
    {
        impl().getList().onSearchChanged(c.query);
        EXPECT_EQ(shownNames(impl()).joinIntoString(","), c.names) << c.query;
        const bool empty = juce::String(c.names).isEmpty();
        // A non-empty result selects its first row, while an empty one selects nothing and leaves
        // the detail panel without an entry.
        EXPECT_EQ(impl().getList().getSelectedIndex(), empty ? -1 : 0) << c.query;
        EXPECT_EQ(impl().getDetail().getEntry() == nullptr, empty) << c.query;
    }
}

TEST_F(BrowseViewTest, TypingInTheSearchBoxFiltersTheList)
{
    // The stored search text keeps its spaces; only the filtering trims them.
    impl().getList().getSearchBox().setText("  Init ", juce::sendNotification);
    // The box tells of its text through a posted message.
    runUntil([this] { return impl().getSearchText() == "  Init "; });
    EXPECT_EQ(impl().getSearchText(), "  Init ");
    EXPECT_EQ(shownNames(impl()).joinIntoString(","), "init clean,init shape");
}

TEST_F(BrowseViewTest, SortTogglesBetweenNaturalAToZAndCatalogueOrder)
{
    auto& list = impl().getList();
    const auto aToZ = "ghost,glass reese,init clean,init shape,murk line,pad 2,pad 10";
    const auto catalogueOrder = "murk line,glass reese,pad 10,pad 2,init clean,init shape,ghost";

    struct Step
    {
        const char* names;
        const char* buttonText;
    };
    // The first toggle switches from A-to-Z to catalogue order, and the second switches back.
    const Step steps[] = {{catalogueOrder, "SORT \xc2\xb7 RECENT"}, {aToZ, "SORT \xc2\xb7 A\xe2\x86\x92Z"}};
    for (const auto& step : steps)
    {
        // A selection and an audition set before each toggle are both reset: the new order starts
        // at row 0 with nothing auditioned.
        list.setSelectedIndex(3);
        list.setAuditionIndex(2);
        list.onSortToggled();
        EXPECT_EQ(shownNames(impl()).joinIntoString(","), step.names);
        EXPECT_EQ(list.getSortButton().getButtonText(), utf8(step.buttonText));
        EXPECT_EQ(list.getSelectedIndex(), 0);
        EXPECT_EQ(list.getAuditionIndex(), -1);
    }
}

TEST_F(BrowseViewTest, CategoryShowsItsOwnEntriesAndDetailNamesTheEntrysOwnCategory)
{
    // Index 2 is PADS, the second catalogue category counted after ALL.
    impl().getSidebar().onCategorySelected(2);
    EXPECT_EQ(impl().getSidebar().getSelectedIndex(), 2);
    EXPECT_EQ(shownNames(impl()).joinIntoString(","), "pad 2,pad 10");
    EXPECT_EQ(impl().getDetail().getCategoryName(), "PADS");

    // Under ALL the detail panel still names the entry's own category.
    impl().getSidebar().onCategorySelected(0);
    // Chosen by name because row numbers depend on the sort order.
    impl().getList().onRowSelected(rowOf("murk line"));
    EXPECT_EQ(impl().getCurrentEntry()->displayName, "murk line");
    EXPECT_EQ(impl().getDetail().getCategoryName(), utf8("BASS \xc2\xb7 REESE"));
}

TEST_F(BrowseViewTest, KeysMoveActivateAndCloseOnlyWithoutModifiers)
{
    struct Case
    {
        int key;
        juce::ModifierKeys modifiers;
        bool used;
        int selectedAfter;
    };
    // Up and Down move the selection only without modifiers. An Up press at row 0 is still
    // consumed but keeps the selection, while plain letters and Escape with Alt are left
    // unconsumed.
    const Case cases[] = {
        {juce::KeyPress::downKey, {}, true, 1},
        {juce::KeyPress::downKey, juce::ModifierKeys::shiftModifier, false, 1},
        {juce::KeyPress::upKey, juce::ModifierKeys::ctrlModifier, false, 1},
        {juce::KeyPress::upKey, {}, true, 0},
        {juce::KeyPress::upKey, {}, true, 0}, // already at the top
        {juce::KeyPress::escapeKey, juce::ModifierKeys::altModifier, false, 0},
        {'a', {}, false, 0},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(press(c.key, c.modifiers), c.used) << c.key << " " << c.modifiers.getRawFlags();
        EXPECT_EQ(impl().getList().getSelectedIndex(), c.selectedAfter);
    }
    // None of these keys reached the close or chosen callbacks.
    EXPECT_TRUE(events.isEmpty());

    EXPECT_TRUE(press(juce::KeyPress::escapeKey));
    EXPECT_EQ(events.joinIntoString(","), "close");

    // Without an onClose handler Escape is not consumed.
    view.onClose = nullptr;
    EXPECT_FALSE(press(juce::KeyPress::escapeKey)) << "nobody to close the view";
}

TEST_F(BrowseViewTest, ReturnLoadsTheSelectedPresetThenTellsTheEditorAndCloses)
{
    // A cutoff unlike the preset's own, so a load shows in the parameter.
    setParameter(processor, "filterCutoff", 5000.0f);
    impl().getList().onRowSelected(rowOf("murk line"));

    EXPECT_TRUE(press(juce::KeyPress::returnKey));
    // Return loaded murk_line.xml, whose cutoff is 700, and reported the chosen file before
    // closing.
    EXPECT_FLOAT_EQ(rawValue(processor, "filterCutoff"), 700.0f);
    EXPECT_EQ(events.joinIntoString(","), "chosen murk_line.xml,close");
}

// The name and source stay with the preset the sound came from, marked modified, so that the
// header does not name a sound that is no longer playing.
TEST_F(BrowseViewTest, AuditionAppliesTheStateAndMarksTheNamedPresetModified)
{
    setParameter(processor, "filterCutoff", 5000.0f);
    // A user preset name and source, starting from a state that is not marked modified.
    processor.setPresetInfo("my sound", "user:/home/me/my sound.xml");
    ASSERT_FALSE(processor.isPresetDirty());
    auto& list = impl().getList();
    const int glass = rowOf("glass reese");
    const int murk = rowOf("murk line");
    list.onRowSelected(glass);

    list.setAuditionIndex(murk); // the list marks the row before it reports the click
    // Auditioning applies murk line's state (cutoff 700) but keeps the named preset, marking it
    // modified. The selection stays on glass reese and no callback fires.
    list.onAudition(murk);
    EXPECT_FLOAT_EQ(rawValue(processor, "filterCutoff"), 700.0f);
    EXPECT_EQ(processor.getPresetName(), "my sound");
    EXPECT_EQ(processor.getPresetSource(), "user:/home/me/my sound.xml");
    EXPECT_TRUE(processor.isPresetDirty());
    EXPECT_EQ(list.getSelectedIndex(), glass);
    EXPECT_EQ(list.getAuditionIndex(), murk);
    EXPECT_TRUE(events.isEmpty());

    // LOAD loads the selected preset, not the auditioned one, and clears the mark.
    impl().getDetail().onLoad();
    // The load applied glass reese (cutoff 2400), cleared the modified mark and the audition, then
    // reported the choice and closed.
    EXPECT_FLOAT_EQ(rawValue(processor, "filterCutoff"), 2400.0f);
    EXPECT_FALSE(processor.isPresetDirty());
    EXPECT_EQ(list.getAuditionIndex(), -1);
    EXPECT_EQ(events.joinIntoString(","), "chosen glass_reese.xml,close");
}

TEST_F(BrowseViewTest, UnavailablePresetIsShownButNeverLoaded)
{
    // The cutoff is moved and the preset left clean, so any load or audition of ghost would show
    // in one of them.
    setParameter(processor, "filterCutoff", 5000.0f);
    processor.setPresetInfo("init clean", "factory:init_clean.xml");
    const int ghost = rowOf("ghost");
    impl().getList().onRowSelected(ghost);
    EXPECT_EQ(impl().getDetail().getEntry()->displayName, "ghost");

    // Every way of loading ghost is tried: audition, activation, LOAD and Return.
    impl().getList().onAudition(ghost);
    impl().getList().onRowActivated(ghost);
    impl().getDetail().onLoad();
    // Return is still consumed even though nothing loads.
    EXPECT_TRUE(press(juce::KeyPress::returnKey));

    EXPECT_FLOAT_EQ(rawValue(processor, "filterCutoff"), 5000.0f);
    EXPECT_FALSE(processor.isPresetDirty()) << "nothing was auditioned";
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(BrowseViewTest, FavouriteIsSavedTrueThenFalseAtOnce)
{
    // The settings store is shared and saved to a file, so the key is removed and saved first,
    // making the test start from an absent flag.
    auto settings = ui::SettingsStore::acquire();
    ASSERT_NE(settings, nullptr);
    settings->removeValue("fav_murk_line.xml");
    settings->saveIfNeeded();

    // Reads the file through a fresh PropertiesFile in XML format, so the check sees what was
    // written to disk rather than the store's in-memory values.
    const auto storedOnDisk = [&settings]
    {
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        return juce::PropertiesFile(settings->getFile(), options).getValue("fav_murk_line.xml", "absent");
    };

    impl().getList().onRowSelected(rowOf("murk line"));
    auto& star = impl().getDetail().getFavouriteButton();
    EXPECT_FALSE(star.getToggleState());

    // Two clicks store 1 then 0; each waits for the star to show the new state, and by then the
    // flag must already be on disk.
    for (const auto* expected : {"1", "0"})
    {
        star.triggerClick();
        // The click arrives through a posted message; the flag is on disk by the time it is shown.
        runUntil([&] { return star.getToggleState() == (juce::String(expected) == "1"); });
        EXPECT_EQ(storedOnDisk(), expected);
        EXPECT_EQ(star.getToggleState(), juce::String(expected) == "1");
    }
    // After the second click the entry is no longer a favourite.
    EXPECT_FALSE(impl().isFavourite(*impl().getCurrentEntry()));

    // The star follows the stored flag when another entry, then this one again, is shown.
    impl().setFavourite(*impl().getCurrentEntry(), true);
    // With the flag set directly, the star turns off for glass reese and back on for murk line,
    // following the stored value.
    impl().getList().onRowSelected(rowOf("glass reese"));
    EXPECT_FALSE(star.getToggleState());
    impl().getList().onRowSelected(rowOf("murk line"));
    EXPECT_TRUE(star.getToggleState());
}

// With a search that matches nothing the star still shows the last entry's flag; a click on it
// neither flips it nor stores anything.
TEST_F(BrowseViewTest, FavouriteStarDoesNothingWhileNoEntryIsShown)
{
    auto settings = ui::SettingsStore::acquire();
    ASSERT_NE(settings, nullptr);
    auto& star = impl().getDetail().getFavouriteButton();

    // Both stored states are tried, so a click that wrongly acted would show as a flipped star or
    // a changed setting either way.
    for (const bool favourite : {false, true})
    {
        SCOPED_TRACE(favourite ? "favourite" : "not favourite");
        // Clears the previous no-match search, so murk line is back in the list.
        impl().getList().onSearchChanged("");
        impl().getList().onRowSelected(rowOf("murk line"));
        impl().setFavourite(*impl().getCurrentEntry(), favourite);
        // Refreshes the detail so the star shows the flag just set.
        impl().showSelectedPreset();
        ASSERT_EQ(star.getToggleState(), favourite);

        impl().getList().onSearchChanged("matches no preset");
        ASSERT_EQ(impl().getCurrentEntry(), nullptr);
        // Copy of every stored property, to compare after the click.
        const auto storedBefore = settings->getAllProperties();
        star.triggerClick();
        runPostedMessages(); // the click, which must change nothing

        EXPECT_EQ(star.getToggleState(), favourite);
        EXPECT_EQ(settings->getAllProperties(), storedBefore);
    }
}

TEST_F(FullCatalogueTest, KeyboardKeepsTheSelectedRowInViewAndStopsAtBothEnds)
{
    // Preview images are written only for the first and last entries, so both ends have a detail
    // image whose pixel data can be compared.
    const PreviewFolder folder;
    auto& list = impl().getList();
    const auto& entries = list.getEntries();
    ASSERT_EQ(entries.size(), 64u);
    for (const auto* entry : {entries.front(), entries.back()})
        folder.write(entry->previewSrc, makePngBytes(40, 20, juce::Colours::green));
    impl().showSelectedPreset();

    // A press at either end is consumed but leaves the selection where it is. The detail keeps the
    // same image data, showing it was not refreshed.
    const auto expectAtEnd = [&](int key, int index)
    {
        const auto* shownImage = impl().getDetail().getPreviewImage().getPixelData();
        ASSERT_NE(shownImage, nullptr);
        EXPECT_TRUE(press(key));
        EXPECT_EQ(list.getSelectedIndex(), index);
        EXPECT_EQ(impl().getDetail().getPreviewImage().getPixelData(), shownImage) << "the detail was refreshed";
    };

    expectAtEnd(juce::KeyPress::upKey, 0);
    for (int i = 1; i < 64; ++i)
    {
        press(juce::KeyPress::downKey);
        ASSERT_EQ(list.getSelectedIndex(), i);
        // Rows are 96 px tall and the visible band runs from 84 to 900 − 44 = 856, so each newly
        // selected row must lie wholly inside it.
        EXPECT_GE(list.rowTop(i), 84) << i;
        EXPECT_LE(list.rowTop(i) + 96, 900 - 44) << i;
        EXPECT_EQ(impl().getDetail().getEntry(), entries[size_t(i)]);
    }
    // At the last row the offset is the content height minus the band: 64 × 96 − (856 − 84) = 6144
    // − 772 = 5372.
    EXPECT_EQ(list.getScrollOffset(), 64 * 96 - (900 - 128));
    expectAtEnd(juce::KeyPress::downKey, 63);

    press(juce::KeyPress::upKey);
    EXPECT_EQ(list.getScrollOffset(), 64 * 96 - (900 - 128)) << "row 62 is still in view";

    // Any new list starts again from its first row at the top.
    const std::function<void()> refreshes[] = {
        [&] { list.onSortToggled(); },
        [&] { list.onSearchChanged("a"); },
        [&] { impl().getSidebar().onCategorySelected(1); },
    };
    // Each refresh follows 40 Down presses that scrolled the list, and each must reset both the
    // selection and the scroll offset to zero.
    for (const auto& refresh : refreshes)
    {
        for (int i = 0; i < 40; ++i)
            press(juce::KeyPress::downKey);
        ASSERT_GT(list.getScrollOffset(), 0);
        refresh();
        EXPECT_EQ(list.getSelectedIndex(), 0);
        EXPECT_EQ(list.getScrollOffset(), 0);
    }

    // Back up to the first row scrolls to the top.
    for (int i = 0; i < 5; ++i)
        press(juce::KeyPress::downKey);
    for (int i = 0; i < 5; ++i)
        press(juce::KeyPress::upKey);
    EXPECT_EQ(list.getScrollOffset(), 0);
}

TEST_F(EmptyCatalogueTest, ShowsOnlyAllAndIgnoresEveryAction)
{
    const auto& categories = impl().getSidebar().getCategories();
    ASSERT_EQ(categories.size(), 1u);
    EXPECT_EQ(categories[0].count, 0);
    // With nothing in the list, no row is selected and the detail has no entry.
    EXPECT_EQ(impl().getList().getSelectedIndex(), -1);
    EXPECT_EQ(impl().getDetail().getEntry(), nullptr);

    auto settings = ui::SettingsStore::acquire();
    // Keys of every stored setting, to show the star click adds or removes none.
    const auto keysBefore = settings->getAllProperties().getAllKeys();
    // Return and Down are still consumed, but they select, load and report nothing.
    EXPECT_TRUE(press(juce::KeyPress::returnKey));
    EXPECT_TRUE(press(juce::KeyPress::downKey));
    impl().getDetail().getFavouriteButton().triggerClick();
    runPostedMessages(); // the click, which must change nothing
    impl().getDetail().onLoad();

    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(settings->getAllProperties().getAllKeys(), keysBefore) << "the star stored something";
}

// After the keys scrolled the list down, rows lie hidden under the search box and below the
// bottom edge: a click or double-click there selects, auditions and loads nothing.
TEST_F(FullCatalogueTest, ClicksOutsideTheVisibleRowsSelectAndLoadNothing)
{
    auto& list = impl().getList();
    // Twenty presses select row 20 and scroll the list by more than one 96 px row, so earlier rows
    // lie hidden above the band.
    for (int i = 0; i < 20; ++i)
        press(juce::KeyPress::downKey);
    ASSERT_GT(list.getScrollOffset(), 96);
    // Any preset loaded by a stray click would change this cutoff.
    setParameter(processor, "filterCutoff", 5000.0f);

    MouseDriver mouse(list);
    const juce::Point<float> hiddenPoints[] = {
        {300.0f, 76.0f},  // the gap between the search box and the first visible row
        {300.0f, 10.0f},  // above the search box
        {536.0f, 40.0f},  // between the search box and the sort button, on a hidden AUDITION button
        {300.0f, 880.0f}, // below the visible rows
    };
    for (const auto& point : hiddenPoints)
    {
        // Each point gets a double-click and a hover, yet the selection stays on row 20 with
        // nothing auditioned or hovered.
        mouse.doubleClick(point);
        list.mouseMove(mouseEventAt(list, point));
        EXPECT_EQ(list.getSelectedIndex(), 20) << point.toString();
        EXPECT_EQ(list.getAuditionIndex(), -1) << point.toString();
        EXPECT_EQ(list.getHoveredRow(), -1) << point.toString();
    }
    EXPECT_FLOAT_EQ(rawValue(processor, "filterCutoff"), 5000.0f);
    EXPECT_TRUE(events.isEmpty());
}
