/*
 * Tests the browser's three panels (sidebar, preset list and detail panel) and their layout inside
 * BrowseView, mostly by calling the panels directly with synthesized mouse events rather than
 * through a window. Rendering checks apply a palette that paints one or two colour roles in pure
 * red or green, snapshot the component, and compare the bounds of reddish or greenish pixels with
 * expected rectangles. Preview images come from a PreviewFolder, which must exist while the detail
 * panel loads them.
 */
#include "BrowserFixture.h"
#include "UiEvents.h"
#include "processor/VastrelAudioProcessor.h"
#include "support/PaletteFixture.h"
#include "support/Snapshot.h"
#include "ui/TextStyles.h"
#include "ui/ThemeColours.h"
#include "ui/views/BrowseView.h"
#include "ui/views/BrowseViewImpl.h"

#include <gtest/gtest.h>

namespace
{
using namespace vastrel;
using namespace vastrel::test;
using namespace vastrel::ui::views::browser;

// Two categories with four presets in all; the tests index allEntries() as murk line, glass reese,
// init clean, init shape. murk line is the only flagship and the only preset with signature pairs
// (6). missing.png is never written, and broken.png is written with an impossible header size.
presets::Catalogue panelCatalogue()
{
    return makeCatalogue({
        {"bass-reese",
         "BASS \xc2\xb7 REESE",
         {{"murk_line.xml", "murk line", "dark reese", true, 6, "murk.png"},
          {"glass_reese.xml", "glass reese", "bright", false, 0, "glass.png"},
          {"init_clean.xml", "init clean", "plain", false, 0, "missing.png"}}},
        {"init", "INIT", {{"init_shape.xml", "init shape", "shape", false, 0, "broken.png"}}},
    });
}

// Records what the list reports, one word per callback.
struct ListRecorder
{
    // The callbacks capture this, so the recorder must stay alive for as long as the list can
    // report.
    explicit ListRecorder(PresetList& list)
    {
        list.onRowSelected = [this](int row) { events.add("selected " + juce::String(row)); };
        list.onRowActivated = [this](int row) { events.add("activated " + juce::String(row)); };
        list.onAudition = [this](int row) { events.add("audition " + juce::String(row)); };
    }
    juce::StringArray events;
};

// Bounds come back relative to the clipped area and are shifted into the image's coordinates: a
// red pixel at x 5 inside an area starting at x 36 is reported at x 41.
juce::Rectangle<int> reddishBoundsIn(const juce::Image& image, juce::Rectangle<int> area)
{
    return boundsOfPixels(image.getClippedImage(area), isReddish).translated(area.getX(), area.getY());
}
} // namespace

TEST(BrowserPanels, ChildrenTakeTheirBounds)
{
    VastrelAudioProcessor processor;
    const auto catalogue = panelCatalogue();
    ui::views::BrowseView view(processor, catalogue);
    view.setSize(1284, 900);
    auto& impl = view.getImpl();

    // The three panels split the 1284 px width as 204 + 660 + 420. Children of the list and detail
    // panel are in their parent's coordinates; the close button shares the favourite button's x
    // (352), 24 px from the top.
    const std::pair<juce::Component*, juce::Rectangle<int>> table[] = {
        {&impl, {0, 0, 1284, 900}},
        {&impl.getSidebar(), {0, 0, 204, 900}},
        {&impl.getList(), {204, 0, 660, 900}},
        {&impl.getDetail(), {864, 0, 420, 900}},
        {&impl.getList().getSearchBox(), {24, 24, 508, 44}},
        {&impl.getList().getSortButton(), {540, 24, 96, 44}},
        {&impl.getDetail().getLoadButton(), {24, 460, 320, 44}},
        {&impl.getDetail().getFavouriteButton(), {352, 460, 44, 44}},
        {&impl.getDetail().getCloseButton(), {352, 24, 44, 44}},
    };
    for (const auto& [component, bounds] : table)
    {
        // The title names the component whose bounds differ.
        EXPECT_EQ(component->getBounds(), bounds) << component->getTitle();
        EXPECT_TRUE(component->isVisible());
    }
    EXPECT_EQ(impl.getDetail().getFavouriteButton().getTitle(), "Favourite preset");
    EXPECT_EQ(impl.getDetail().getLoadButton().getTitle(), "LOAD");
    auto& close = impl.getDetail().getCloseButton();
    EXPECT_EQ(close.getTitle(), "Close browser");
    EXPECT_EQ(close.getTooltip(), "Close browser");
    EXPECT_TRUE(close.getWantsKeyboardFocus());
}

TEST(BrowserPanels, SidebarReportsOnlyANewCategory)
{
    Sidebar sidebar;
    sidebar.setSize(204, 900);
    sidebar.setCategories({{"__all__", "ALL", 0, {}}, {"a", "A", 0, {}}, {"b", "B", 0, {}}});
    juce::Array<int> reported;
    sidebar.onCategorySelected = [&reported](int index) { reported.add(index); };

    struct Click
    {
        juce::Point<int> at;
        int selectedAfter;
    };
    // Rows start at y 84 and are 44 px tall, so row 1 covers y 128 to 171 and row 2 covers 172 to
    // 215. x 180 is already outside the rows, and with three categories y 216 is below the last
    // one. Clicks that miss leave the selection as it was.
    const Click clicks[] = {
        {{30, 84 + 2 * 44 + 10}, 2}, // row 2
        {{179, 84 + 2 * 44}, 2},     // row 2 again: nothing
        {{180, 84 + 44}, 2},         // right of the rows
        {{30, 84 + 3 * 44}, 2},      // below the last row
        {{24, 84 + 44 + 43}, 1},     // row 1's last pixel line
    };
    for (const auto& click : clicks)
    {
        sidebar.mouseDown(mouseEventAt(sidebar, click.at.toFloat()));
        EXPECT_EQ(sidebar.getSelectedIndex(), click.selectedAfter) << click.at.toString();
    }
    // Only changes are reported: the repeated click on row 2 and the three misses add nothing.
    EXPECT_EQ(reported, juce::Array<int>({2, 1}));

    // y 94 lies in row 0 (84 to 127).
    sidebar.mouseMove(mouseEventAt(sidebar, juce::Point<float>{100, 84 + 10}));
    EXPECT_EQ(sidebar.getHoveredIndex(), 0);
    sidebar.mouseExit(mouseEventAt(sidebar, juce::Point<float>{300, 0}));
    EXPECT_EQ(sidebar.getHoveredIndex(), -1);
}

TEST(BrowserPanels, ListRowsAndAuditionButtonsFollowTheScrollOffset)
{
    const auto catalogue = panelCatalogue();
    PresetList list;
    list.setSize(660, 900);
    list.setEntries(catalogue.allEntries());

    struct Case
    {
        int scroll;
        juce::Point<int> at;
        int row;
        bool onAudition;
    };
    // Rows are 96 px tall from y 84 and span x 24 to 635, so row 0 covers y 84 to 179 and row 1
    // starts at 180. A row's AUDITION button covers x 482 to 577 and y 26 to 69 into the row. With
    // a scroll of 150, the span's top line at y 84 shows content 234, which is 54 px into row 1
    // and so on its button.
    const Case cases[] = {
        {0, {24, 84}, 0, false},
        {0, {635, 179}, 0, false},
        {0, {636, 100}, -1, false},
        {0, {23, 100}, -1, false},
        {0, {100, 180}, 1, false},
        {0, {482, 84 + 26}, 0, true},
        {0, {577, 84 + 69}, 0, true},
        {0, {578, 84 + 40}, 0, false},
        {0, {500, 84 + 70}, 0, false},
        {0, {100, 84 + 4 * 96}, -1, false}, // below the last of four rows
        {150, {482, 84}, 1, true},
        // Rows scrolled out of view, under the search box or below the bottom edge, take no point.
        {150, {100, 20}, -1, false},
        {150, {100, 83}, -1, false},
        {150, {100, 84}, 1, false},
        {150, {500, 70}, -1, false}, // row 0's AUDITION button, hidden above the span
    };
    for (const auto& c : cases)
    {
        list.setScrollOffset(c.scroll);
        const int row = list.rowAt(c.at);
        // Both scroll and point are printed to identify the failing case.
        EXPECT_EQ(row, c.row) << c.scroll << " " << c.at.toString();
        EXPECT_EQ(list.isOnAuditionButton(row, c.at), c.onAudition) << c.scroll << " " << c.at.toString();
    }

    // The span ends 44 px above the list's bottom edge; a row running on below it takes no point.
    list.setSize(660, 300);
    list.setScrollOffset(0);
    EXPECT_EQ(list.rowAt({100, 255}), 1);
    EXPECT_EQ(list.rowAt({100, 256}), -1);

    // Negative offsets are clamped to 0.
    list.setScrollOffset(-20);
    EXPECT_EQ(list.getScrollOffset(), 0);
}

TEST(BrowserPanels, ListClicksSelectAuditionAndActivate)
{
    const auto catalogue = panelCatalogue();
    PresetList list;
    list.setSize(660, 900);
    list.setEntries(catalogue.allEntries());
    list.setSelectedIndex(0);
    ListRecorder recorder(list);

    const juce::Point<float> row1{200, 84 + 96 + 10};
    // 84 + 96 + 40 is 40 px into row 1, inside its button's 26 to 69 band.
    const juce::Point<float> audition1{500, 84 + 96 + 40};

    // The AUDITION button marks and unmarks its row and reports both clicks; the selection stays.
    list.mouseDown(mouseEventAt(list, audition1));
    EXPECT_EQ(list.getAuditionIndex(), 1);
    // The second press on the button unmarks the row. The double click that follows neither adds a
    // report nor activates the row.
    list.mouseDown(mouseEventAt(list, audition1));
    list.mouseDoubleClick(mouseEventAt(list, audition1));
    EXPECT_EQ(list.getAuditionIndex(), -1);
    EXPECT_EQ(list.getSelectedIndex(), 0);
    EXPECT_EQ(recorder.events.joinIntoString(","), "audition 1,audition 1");

    // A double click on a row selects it once, then activates it.
    recorder.events.clear();
    list.mouseDown(mouseEventAt(list, row1));
    // The second press on the row, now already selected, reports nothing, so only one selected
    // event appears before the activation.
    list.mouseDown(mouseEventAt(list, row1));
    list.mouseDoubleClick(mouseEventAt(list, row1));
    EXPECT_EQ(list.getSelectedIndex(), 1);
    EXPECT_EQ(recorder.events.joinIntoString(","), "selected 1,activated 1");

    // Hover follows the mouse and clears when it leaves.
    list.mouseMove(mouseEventAt(list, audition1));
    EXPECT_EQ(list.getHoveredRow(), 1);
    EXPECT_EQ(list.getHoveredAudition(), 1);
    list.mouseMove(mouseEventAt(list, row1));
    EXPECT_EQ(list.getHoveredAudition(), -1);
    list.mouseExit(mouseEventAt(list, juce::Point<float>{700, 0}));
    EXPECT_EQ(list.getHoveredRow(), -1);
}

// A text that touches a button reads as part of it: every button keeps 2 px of the panel's own
// painting clear around it. And every text fits its box whole, without an ellipsis.
TEST(BrowserPanels, DetailTextsOfEveryFactoryPresetFitAndMeetNoButton)
{
    // Walks every category of the default-constructed catalogue.
    const presets::Catalogue catalogue;
    DetailPanel detail;
    detail.setSize(DetailPanel::width, 900);
    std::vector<juce::Rectangle<int>> buttons;
    // The count of 3 holds the load, favourite and close buttons. Each must lie wholly inside the
    // panel.
    for (auto* child : detail.getChildren())
        if (dynamic_cast<BrowserButton*>(child) != nullptr)
        {
            EXPECT_TRUE(detail.getLocalBounds().contains(child->getBounds())) << child->getTitle();
            buttons.push_back(child->getBounds());
        }
    ASSERT_EQ(buttons.size(), 3u);

    const auto ground = ui::themeColours.bg.ground;
    // A pixel counts as the panel's own painting when it is not transparent and differs from the
    // ground colour by more than 8.
    const auto painted = [ground](juce::Colour c) { return c.getAlpha() > 0 && ! coloursClose(c, ground, 8); };
    const auto fits = [](int role, const juce::String& text, juce::Rectangle<int> box) {
        return ui::styledTextWidth(role, text) <= box.getWidth() &&
               ui::fontForRole(role).getHeight() <= box.getHeight();
    };

    for (const auto& category : catalogue.categories)
        for (const auto& entry : category.entries)
        {
            SCOPED_TRACE(entry.xml.toStdString());
            detail.setPreset(&entry, category.name);
            // Only the panel's paint is called, not its children's, so any painted pixel found
            // within a button's expanded rectangle comes from the panel itself.
            const auto image = paintIntoImage(detail.getWidth(), detail.getHeight(),
                                              [&detail](juce::Graphics& g) { detail.paint(g); });
            for (const auto& button : buttons)
            {
                // Expanding by 2 covers the button plus a 2 px ring around it.
                const auto margin = button.expanded(2);
                EXPECT_TRUE(boundsOfPixels(image.getClippedImage(margin), painted).isEmpty()) << button.toString();
            }

            EXPECT_TRUE(fits(ui::roleCaption, DetailPanel::categoryLineText(entry, category.name),
                             DetailPanel::categoryLineBounds));
            EXPECT_TRUE(fits(ui::roleHeading, entry.displayName, DetailPanel::nameBounds));
            const int pairs = int(entry.signature.size());
            for (int i = 0; i < pairs; ++i)
            {
                const auto& pair = entry.signature[size_t(i)];
                EXPECT_TRUE(fits(ui::roleCaption, pair.label, DetailPanel::signatureLabelBounds(i, pairs))) << i;
                EXPECT_TRUE(fits(ui::roleValue, pair.value, DetailPanel::signatureValueBounds(i, pairs))) << i;
            }
            juce::GlyphArrangement description;
            const auto box = DetailPanel::descriptionBounds;
            // addJustifiedText wraps the description to the box's width, so only the bottom of the
            // wrapped lines needs checking against the box.
            description.addJustifiedText(ui::fontForRole(ui::roleBody), entry.description, float(box.getX()),
                                         float(box.getY()), float(box.getWidth()), juce::Justification::left);
            EXPECT_LE(description.getBoundingBox(0, -1, false).getBottom(), float(box.getBottom()));
        }
}

// The counts stand at the right end of their rows, well clear of the longest label.
TEST(BrowserPanels, SidebarCountsStandClearOfTheirLabels)
{
    // text.secondary paints the labels red and text.tertiary paints the counts green, so the two
    // can be found apart in one snapshot.
    applyPalette({{"text", "secondary", 0xffff0000u}, {"text", "tertiary", 0xff00ff00u}});
    const presets::Catalogue catalogue;
    Sidebar sidebar;
    sidebar.setSize(Sidebar::width, 900);
    sidebar.setCategories(ui::views::BrowseView::Impl::buildCategoryList(catalogue));
    sidebar.setSelectedIndex(-1); // every row at rest: labels in red, counts in green
    const auto image = snapshotComponent(sidebar);

    const auto& categories = sidebar.getCategories();
    // 12 rows, as built from the default catalogue by buildCategoryList.
    ASSERT_EQ(categories.size(), 12u);
    for (int i = 0; i < int(categories.size()); ++i)
    {
        SCOPED_TRACE(categories[size_t(i)].label.toStdString());
        const auto row = Sidebar::rowBounds(i);
        const auto label = reddishBoundsIn(image, row);
        const auto count = boundsOfPixels(image.getClippedImage(row), isGreenish).translated(row.getX(), row.getY());
        ASSERT_FALSE(label.isEmpty());
        ASSERT_FALSE(count.isEmpty());
        // A gap of at least 12 px between label and count, and the count's right edge within 2 px
        // of 12 px inside the row's right edge.
        EXPECT_GE(count.getX() - label.getRight(), 12) << label.toString() << " " << count.toString();
        EXPECT_NEAR(count.getRight(), row.getRight() - 12, 2);
        EXPECT_LE(ui::styledTextWidth(ui::roleCaption, categories[size_t(i)].label),
                  Sidebar::labelBounds(i).getWidth());
    }
}

// With n pairs: (n + 1) / 2 rows of max(44, 96 / rows) px, a 22 px label above each value.
TEST(BrowserPanels, SignatureGridRowsShareNinetySixPixels)
{
    struct Case
    {
        int count;
        int index;
        juce::Rectangle<int> label;
        juce::Rectangle<int> value;
    };
    // Index / 2 gives the grid row and index % 2 the column: column 0 at x 24, column 1 at x 210,
    // each 186 wide. One pair: 1 row of 96 px, with the label at 316 and a value 74 tall. Three or
    // four pairs: 2 rows of 48 px, so row 1 starts at 364 with a value of 26. Five or six pairs: 3
    // rows at the 44 px minimum, so row 2 starts at 316 + 88 = 404.
    const Case cases[] = {
        {1, 0, {24, 316, 186, 22}, {24, 338, 186, 74}},   {3, 2, {24, 364, 186, 22}, {24, 386, 186, 26}},
        {4, 3, {210, 364, 186, 22}, {210, 386, 186, 26}}, {5, 4, {24, 404, 186, 22}, {24, 426, 186, 22}},
        {6, 5, {210, 404, 186, 22}, {210, 426, 186, 22}},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(DetailPanel::signatureLabelBounds(c.index, c.count), c.label) << c.count;
        EXPECT_EQ(DetailPanel::signatureValueBounds(c.index, c.count), c.value) << c.count;
    }
}

TEST(BrowserPanels, DetailShowsPreviewOrNoPreview)
{
    const PreviewFolder folder;
    // 696 x 176 is twice the 348 x 88 preview area in each direction, so halving it fills the area
    // exactly.
    folder.write("murk.png", makePngBytes(696, 176, juce::Colour(0xff00ff00u))); // twice the area
    folder.write("glass.png", makePngBytes(100, 40, juce::Colour(0xff00ff00u)));
    // A valid checksum over 100000 x 100000 dimensions makes the size the only thing wrong with
    // the file.
    folder.write("broken.png", withHeaderSize(makePngBytes(100, 40, juce::Colours::white), 100000, 100000));
    // NO PREVIEW in pure red (text.tertiary); the rest of the panel in colours far from red and green.
    applyPalette({{"text", "tertiary", 0xffff0000u},
                  {"text", "secondary", 0xff404040u},
                  {"text", "primary", 0xff808080u},
                  {"accent", "primary", 0xff2040ffu}});

    const auto catalogue = panelCatalogue();
    const auto entries = catalogue.allEntries();
    DetailPanel detail;
    detail.setSize(420, 900);
    const juce::Rectangle<int> previewArea{36, 228, 348, 88};

    struct Case
    {
        const presets::PresetEntry* entry;
        juce::Rectangle<int> image; // where the green image lands; empty: NO PREVIEW
    };
    // glass.png at its own size is centred in the area: x 36 + (348 - 100) / 2 = 160 and y 228 +
    // (88 - 40) / 2 = 252.
    const Case cases[] = {
        {entries[0], {36, 228, 348, 88}},  // reduced to fit, aspect kept
        {entries[1], {160, 252, 100, 40}}, // own size, centred
        {entries[2], {}},                  // no file
        {entries[3], {}},                  // huge dimensions in its header
    };
    for (const auto& c : cases)
    {
        detail.setPreset(c.entry, "CATEGORY");
        const auto image = snapshotComponent(detail);
        // Green is searched over the whole panel, so an image drawn outside the area also fails.
        // No image gives empty bounds.
        EXPECT_EQ(boundsOfPixels(image, isGreenish), c.image) << c.entry->displayName;
        const auto noPreviewText = reddishBoundsIn(image, previewArea);
        // NO PREVIEW text shows exactly when no image does, and is centred within 2 px.
        EXPECT_EQ(noPreviewText.isEmpty(), ! c.image.isEmpty()) << c.entry->displayName;
        if (! noPreviewText.isEmpty())
        {
            EXPECT_NEAR(noPreviewText.getCentreX(), previewArea.getCentreX(), 2) << c.entry->displayName;
        }
    }

    // With no preset, the panel drops its preview image.
    detail.setPreset(nullptr, {});
    EXPECT_FALSE(detail.getPreviewImage().isValid());
    const auto image = snapshotComponent(detail);
    // One line of red text: NO SELECTION, and no NO PREVIEW beside it.
    const auto noSelection = reddishBoundsIn(image, detail.getLocalBounds());
    EXPECT_FALSE(noSelection.isEmpty());
    // At most 12 px tall, so a single line. It must end above the LOAD button's top edge.
    EXPECT_LE(noSelection.getHeight(), 12);
    EXPECT_LT(noSelection.getBottom(), DetailPanel::loadButtonBounds.getY())
        << "NO SELECTION must not hide under the LOAD button";
}

TEST(BrowserPanels, FlagshipLineAndStarUseTheAccent)
{
    const auto catalogue = panelCatalogue();
    const auto entries = catalogue.allEntries();
    // A flagship entry's line is the upper-cased category prefixed with FLAGSHIP and the
    // separator. Other entries get only the upper-cased category.
    EXPECT_EQ(DetailPanel::categoryLineText(*entries[0], juce::String::fromUTF8("bass \xc2\xb7 reese")),
              juce::String::fromUTF8("FLAGSHIP \xc2\xb7 BASS \xc2\xb7 REESE"));
    EXPECT_EQ(DetailPanel::categoryLineText(*entries[1], "Init"), "INIT");

    applyPalette({{"accent", "primary", 0xffff0000u}, {"text", "secondary", 0xff00ff00u}});
    DetailPanel detail;
    detail.setSize(420, 900);
    // The category line's box at the panel's top left: the flagship line must show the accent
    // (red) and no secondary text (green), and the plain line the reverse.
    const juce::Rectangle<int> line{24, 24, 232, 22};
    for (const auto* entry : {entries[0], entries[1]})
    {
        detail.setPreset(entry, "BASS");
        const auto image = snapshotComponent(detail).getClippedImage(line);
        EXPECT_EQ(boundsOfPixels(image, isReddish).isEmpty(), ! entry->flagship) << entry->displayName;
        EXPECT_EQ(boundsOfPixels(image, isGreenish).isEmpty(), entry->flagship) << entry->displayName;
    }

    // The star is filled in the accent when set, outlined otherwise: its centre tells.
    auto& star = detail.getFavouriteButton();
    for (const bool favourite : {true, false})
    {
        detail.setFavouriteShown(favourite);
        const auto image = snapshotComponent(star);
        // (22, 22) is the middle of the 44 px button. It is red only when the star is filled. When
        // unfilled, the green of text.secondary shows in the outline.
        EXPECT_EQ(isReddish(image.getPixelAt(22, 22)), favourite);
        EXPECT_FALSE(boundsOfPixels(image, favourite ? isReddish : isGreenish).isEmpty());
    }
}

// The search box keeps its colours in colour ids; a theme chosen while the browser is hidden shows
// when it opens again.
TEST(BrowserPanels, SearchBoxTakesTheThemeWhenTheViewIsShownAgain)
{
    VastrelAudioProcessor processor;
    const auto catalogue = panelCatalogue();
    applyPalette({{"bg", "surface", 0xff112233u}, {"text", "tertiary", 0xff445566u}});
    ui::views::BrowseView view(processor, catalogue);
    auto& box = view.getImpl().getList().getSearchBox();
    // The search box's background reads bg.surface through its colour id once the view is built.
    EXPECT_EQ(box.findColour(juce::TextEditor::backgroundColourId), juce::Colour(0xff112233u));

    view.setVisible(false);
    applyPalette({{"bg", "surface", 0xff998877u}, {"text", "tertiary", 0xff665544u}});
    // Becoming visible again is what refreshes the colour ids; the palette applied while the view
    // was hidden must show here.
    view.setVisible(true);
    EXPECT_EQ(box.findColour(juce::TextEditor::backgroundColourId), juce::Colour(0xff998877u));
    EXPECT_EQ(box.getTextToShowWhenEmpty(), juce::String::fromUTF8("search presets\xe2\x80\xa6"));
}
