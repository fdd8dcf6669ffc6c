/*
 * Tests the preset navigation strip: its fixed layout, the position and name text it shows, how a
 * long name is cut to fit while keeping the modified mark, the callbacks its buttons and menu
 * fire, and the inline rename field from opening to closing. A fixture builds a 312x96 strip
 * showing a modified name and routes every callback into a Reports recorder, so each test reads
 * back a comma-joined trail of what the strip reported. Clicks and rename keys reach the callbacks
 * only through posted messages, so those checks pump the message loop with runUntil before reading
 * the trail.
 */
#include "ui/widgets/PresetNavStrip.h"
#include "UiEvents.h"
#include "support/PaletteFixture.h"
#include "support/Snapshot.h"
#include "ui/TextStyles.h"

#include <gtest/gtest.h>

namespace
{
using vastrel::ui::widgets::PresetNavStrip;
using namespace vastrel::test;

// Searches only the direct children and returns the first one whose component name matches and
// that is a juce::Button. It throws instead of returning null, so a missing or renamed button
// fails the test with that name in the message.
juce::Button& buttonNamed(juce::Component& parent, const juce::String& name)
{
    for (auto* child : parent.getChildren())
        if (child->getName() == name)
            if (auto* button = dynamic_cast<juce::Button*>(child))
                return *button;
    throw std::runtime_error("no button " + name.toStdString());
}

// Records what the strip reports.
struct Reports
{
    // Replaces every callback on the strip with one that appends a tag to calls, and the rename
    // tag carries the new name, as in "rename:Lead 2". The strip's callbacks keep a pointer to
    // this object.
    explicit Reports(PresetNavStrip& strip)
    {
        strip.onPrev = [this] { calls.add("prev"); };
        strip.onNext = [this] { calls.add("next"); };
        strip.onBrowse = [this] { calls.add("browse"); };
        strip.onRename = [this](juce::String name) { calls.add("rename:" + name); };
        strip.onSave = [this] { calls.add("save"); };
        strip.onSaveAs = [this] { calls.add("saveAs"); };
        strip.onLoad = [this] { calls.add("load"); };
        strip.onReveal = [this] { calls.add("reveal"); };
    }

    // Returns everything reported since the last take, joined with commas, or "" if nothing was
    // reported. It clears the list so that each check sees only its own calls.
    juce::String take()
    {
        const auto text = calls.joinIntoString(",");
        calls.clear();
        return text;
    }

    juce::StringArray calls;
};

class NavStrip : public ::testing::Test
{
public:
    // Each test starts from a fresh strip at the size the layout expectations use, already showing
    // a modified name.
    NavStrip()
    {
        strip.setSize(312, 96);
        // The true flag marks the sound as modified, so the strip displays "murk line *" while the
        // stored name stays "murk line".
        strip.setDisplayName("murk line", true);
    }

    // Gives the centre of the name rectangle for this size, (108, 44) from {52, 22, 112, 44},
    // which is a point where a left mouseDown opens a rename.
    juce::Point<float> inName() const { return PresetNavStrip::layoutFor(312, 96).name.getCentre().toFloat(); }

    void pressKey(int keyCode)
    {
        // A failed ASSERT here returns only from this helper, so the calling test goes on to its
        // next expectation.
        ASSERT_TRUE(strip.isRenaming());
        strip.getRenameEditor()->keyPressed(juce::KeyPress(keyCode));
        // The field tells of its key through a posted message.
        runUntil([this] { return ! strip.isRenaming(); });
    }

    PresetNavStrip strip;
    // Declared after strip, so the strip already exists when Reports wires its callbacks into it.
    Reports reports{strip};
};
} // namespace

TEST(PresetNavStripLayout, PiecesSitWhereTheHeaderExpectsThem)
{
    using R = juce::Rectangle<int>;
    // Each row gives a strip size and the expected rectangles. Prev is 44 wide at the left edge,
    // browse is 96 wide at the right edge, and next is 44 wide right after the name, with 8-pixel
    // gaps before the name and before browse, so the name width is w - 200 (112 at 312, 200 at
    // 400). The first line is at most 22 high and the row below at most 44: at 312x44 the row gets
    // the remaining 22, and at 400x10 the first line shrinks to 10 and the row to zero height.
    const struct
    {
        int w, h;
        R firstLine, prev, name, next, browse;
    } cases[] = {
        {312, 96, {52, 0, 112, 22}, {0, 22, 44, 44}, {52, 22, 112, 44}, {164, 22, 44, 44}, {216, 22, 96, 44}},
        {312, 44, {52, 0, 112, 22}, {0, 22, 44, 22}, {52, 22, 112, 22}, {164, 22, 44, 22}, {216, 22, 96, 22}},
        {400, 10, {52, 0, 200, 10}, {0, 10, 44, 0}, {52, 10, 200, 0}, {252, 10, 44, 0}, {304, 10, 96, 0}},
    };

    for (const auto& c : cases)
    {
        const auto layout = PresetNavStrip::layoutFor(c.w, c.h);
        EXPECT_EQ(layout.firstLine, c.firstLine) << c.w << "x" << c.h;
        EXPECT_EQ(layout.prev, c.prev);
        EXPECT_EQ(layout.name, c.name);
        EXPECT_EQ(layout.next, c.next);
        EXPECT_EQ(layout.browse, c.browse);
    }

    // The real child buttons must sit where layoutFor puts them once the strip is sized, shown
    // here at the 312x96 values.
    PresetNavStrip strip;
    strip.setSize(312, 96);
    EXPECT_EQ(buttonNamed(strip, "prev").getBounds(), juce::Rectangle<int>(0, 22, 44, 44));
    EXPECT_EQ(buttonNamed(strip, "next").getBounds(), juce::Rectangle<int>(164, 22, 44, 44));
    EXPECT_EQ(buttonNamed(strip, "browse").getBounds(), juce::Rectangle<int>(216, 22, 96, 44));
}

TEST(PresetNavStripText, PositionAndNameRead)
{
    // Position and count are padded to at least two digits, and a position past the count is shown
    // as given rather than clamped.
    const struct
    {
        int position, count;
        const char* text;
    } cases[] = {{5, 64, "PRESET 05 / 64"}, {1, 1, "PRESET 01 / 01"}, {100, 64, "PRESET 100 / 64"}};

    PresetNavStrip strip;
    for (const auto& c : cases)
    {
        strip.setPosition(c.position, c.count);
        EXPECT_EQ(strip.getPositionText(), c.text);
    }

    // The modified flag adds " *" to the displayed name, and an empty name shows nothing even when
    // it is modified.
    strip.setDisplayName("Lead", false);
    EXPECT_EQ(strip.getDisplayedName(), "Lead");
    strip.setDisplayName("Lead", true);
    EXPECT_EQ(strip.getDisplayedName(), "Lead *");
    strip.setDisplayName({}, true); // no mark without a name
    EXPECT_EQ(strip.getDisplayedName(), "");
}

// A name too long for its line gives up letters before an ellipsis; the mark of a modified sound
// stays whole after it, at the strip's own width and at narrower and wider ones.
TEST(PresetNavStripText, ALongNameIsShortenedBeforeTheMark)
{
    const auto font = vastrel::ui::fontForRole(vastrel::ui::roleSectionHeader);
    const juce::String longName("Deep Rolling Reese Bass");
    // A width that holds a name alone but not with the mark after it.
    const juce::String snugName("Murk Line Bass");
    // The midpoint between the width of the name alone and the width of the name with " *", so the
    // bare name fits but the marked one does not. The same name is therefore expected to be
    // shortened only when it is marked.
    const float snugWidth = (font.getStringWidthFloat(snugName) + font.getStringWidthFloat(snugName + " *")) * 0.5f;
    const struct
    {
        juce::String name;
        bool modified;
        float width;
        bool shortened;
    } cases[] = {
        {longName, true, 112.0f, true},
        {longName, false, 112.0f, true},
        {longName, true, 60.0f, true},
        {longName, true, 400.0f, false},
        {longName, false, 400.0f, false},
        {"Lead", true, 112.0f, false},
        {"Lead", false, 112.0f, false},
        {"", true, 112.0f, false},
        {"Wide Murk Resonant", true, 112.0f, true},
        {"MMMMMMMMMMMMM", true, 112.0f, true},
        {snugName, true, snugWidth, true},
        {snugName, false, snugWidth, false},
    };

    for (const auto& c : cases)
    {
        // Run on the static helper without a strip, so the font and width come straight from each
        // case.
        const auto line = PresetNavStrip::fitNameLine(c.name, c.modified, font, c.width);
        SCOPED_TRACE((c.name + (c.modified ? " *" : "") + " in " + juce::String(c.width) + ": " + line).toStdString());

        EXPECT_LE(font.getStringWidthFloat(line), c.width);
        // The mark appears exactly when the name is modified and not empty, and it is never cut
        // off.
        EXPECT_EQ(line.endsWith(" *"), c.modified && c.name.isNotEmpty());
        // For marked cases this keeps the text before the trailing " *", which is the part checked
        // below.
        const auto text = line.upToLastOccurrenceOf(c.modified ? " *" : "", false, false);
        if (c.shortened)
        {
            ASSERT_TRUE(text.endsWith("..."));
            const auto kept = text.dropLastCharacters(3);
            // The shortened text must keep at least one letter, and that text must be a prefix of
            // the original name.
            EXPECT_TRUE(kept.isNotEmpty() && c.name.startsWith(kept));
            // Not shortened further than the line needs: one more letter would not fit.
            int next = kept.length() + 1;
            // Spaces are stepped over so that the next candidate ends on a letter. For example, if
            // kept is "Deep", then next starts at 5 and name[4] is a space, so next becomes 6 and
            // the candidate is "Deep R... *".
            while (c.name[next - 1] == ' ')
                ++next;
            const auto longer = c.name.substring(0, next) + "..." + (c.modified ? " *" : "");
            // The candidate with one more letter must overflow, which shows the fitter kept as
            // much of the name as the width allows.
            EXPECT_GT(font.getStringWidthFloat(longer), c.width);
        }
        else
        {
            EXPECT_EQ(text, c.name);
        }
    }
}

TEST_F(NavStrip, ButtonsReportTheirClicks)
{
    // Each button name is also the tag its callback reports, so the same string serves for the
    // click and for the expectation.
    for (const auto* name : {"prev", "next", "browse"})
    {
        buttonNamed(strip, name).triggerClick();
        // Clicks are delivered through posted messages, so the loop is pumped until something has
        // been reported.
        runUntil([this] { return ! reports.calls.isEmpty(); });
        EXPECT_EQ(reports.take(), name);
    }

    // Without callbacks a click does nothing.
    PresetNavStrip bare;
    buttonNamed(bare, "next").triggerClick();
    runPostedMessages();
}

TEST_F(NavStrip, ARenameStartsFromTheNameWithoutTheMark)
{
    strip.mouseDown(mouseEventAt(strip, inName(), juce::ModifierKeys::leftButtonModifier));

    ASSERT_TRUE(strip.isRenaming());
    // The field starts from the stored name without " *", and it covers exactly the name
    // rectangle.
    EXPECT_EQ(strip.getRenameEditor()->getText(), "murk line");
    EXPECT_EQ(strip.getRenameEditor()->getBounds(), PresetNavStrip::layoutFor(312, 96).name);

    // Committed unchanged, the name comes back without a second mark.
    pressKey(juce::KeyPress::returnKey);
    // The name comes back without " *", even though the display showed the mark when the rename
    // began.
    EXPECT_EQ(reports.take(), "rename:murk line");
    EXPECT_FALSE(strip.isRenaming());
}

TEST_F(NavStrip, EveryWayOutOfARenameDoesWhatItSays)
{
    // Each case opens a rename on the modified name, types into the field and leaves in one way.
    // Return commits the trimmed text, while Return on blanks or Escape reports nothing and keeps
    // the old name. Losing focus commits like Return, and starting the rename again drops what was
    // typed.
    const struct
    {
        const char* what;
        juce::String typed;
        std::function<void(NavStrip&)> leave;
        const char* reported;
        const char* name;
    } cases[] = {
        {"Return", "  Lead 2  ", [](NavStrip& t) { t.pressKey(juce::KeyPress::returnKey); }, "rename:Lead 2", "Lead 2"},
        {"Return on blanks", "   ", [](NavStrip& t) { t.pressKey(juce::KeyPress::returnKey); }, "", "murk line"},
        {"Escape", "Other", [](NavStrip& t) { t.pressKey(juce::KeyPress::escapeKey); }, "", "murk line"},
        {"focus lost", "Typed",
         [](NavStrip& t)
         {
             t.strip.getRenameEditor()->focusLost(juce::Component::focusChangedByMouseClick);
             // Losing focus also closes the rename through a posted message, so the loop is pumped
             // just as pressKey does.
             runUntil([&t] { return ! t.strip.isRenaming(); });
         },
         "rename:Typed", "Typed"},
        {"a second click starting over", "Dropped", [](NavStrip& t) { t.strip.beginRename(); }, "", "murk line"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The name is reset on every pass because earlier cases renamed it.
        strip.setDisplayName("murk line", true);
        strip.mouseDown(mouseEventAt(strip, inName(), juce::ModifierKeys::leftButtonModifier));
        strip.getRenameEditor()->setText(c.typed);

        c.leave(*this);

        EXPECT_EQ(reports.take(), c.reported);
        EXPECT_EQ(strip.getPresetName(), c.name);
        // The starting-over case leaves a new rename open, and it is cancelled here so the next
        // case starts from a closed strip.
        if (strip.isRenaming())
            strip.cancelRename();
        // The strip's own children are the three buttons, so a count of 3 shows the rename field
        // was removed.
        EXPECT_EQ(strip.getNumChildComponents(), 3); // the field went with the rename
    }
}

TEST_F(NavStrip, OnlyTheNameAreaTakesClicks)
{
    // The menu on the name itself opens a window, which the end-to-end run covers.
    const auto layout = PresetNavStrip::layoutFor(312, 96);
    for (const auto point : {layout.firstLine.getCentre(), layout.prev.getCentre(), layout.browse.getCentre()})
    {
        strip.mouseDown(mouseEventAt(strip, point.toFloat(), juce::ModifierKeys::leftButtonModifier));
        strip.mouseDown(mouseEventAt(strip, point.toFloat(), juce::ModifierKeys::rightButtonModifier));
        EXPECT_FALSE(strip.isRenaming());
        // dismissAllActiveMenus returns true only if it closed a menu, so false shows that neither
        // the left nor the right click opened one.
        EXPECT_FALSE(juce::PopupMenu::dismissAllActiveMenus());
    }
}

TEST_F(NavStrip, TheMenuOffersItsFourActions)
{
    // The menu is built statically, so its items can be checked without showing it.
    const auto menu = PresetNavStrip::createMenu();
    juce::StringArray items;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
    {
        const auto& item = it.getItem();
        // Each item is recorded as "id text", or as "-" for a separator, and every real item must
        // be enabled and unticked.
        items.add(item.isSeparator ? "-" : juce::String(item.itemID) + " " + item.text);
        EXPECT_TRUE(item.isSeparator || (item.isEnabled && ! item.isTicked));
    }
    EXPECT_EQ(items.joinIntoString("|"), juce::String::fromUTF8("1 Save preset|2 Save preset as\xe2\x80\xa6|-|3 Load "
                                                                "preset from file\xe2\x80\xa6|-|4 Reveal user preset "
                                                                "folder"));

    for (const auto& [id, reported] :
         {std::pair{1, "save"}, std::pair{2, "saveAs"}, std::pair{3, "load"}, std::pair{4, "reveal"}, std::pair{0, ""}})
    {
        // Each menu result id calls its own callback. Id 0, which JUCE returns for a dismissed
        // menu, reports nothing.
        strip.handleMenuResult(id);
        EXPECT_EQ(reports.take(), reported) << id;
    }
}

TEST_F(NavStrip, TheNameIsNotPaintedUnderTheRenameField)
{
    // The primary text colour is overridden to pure red, so the painted name can be found by
    // colour.
    applyPalette({{"text", "primary", 0xffff0000}});
    const auto paintOwn = [this] { return paintIntoImage(312, 96, [this](juce::Graphics& g) { strip.paint(g); }); };
    const auto name = PresetNavStrip::layoutFor(312, 96).name;

    EXPECT_FALSE(boundsOfPixels(paintOwn(), isReddish).isEmpty());
    // The name is painted, and it is painted only inside the name rectangle.
    EXPECT_TRUE(name.contains(boundsOfPixels(paintOwn(), isReddish)));

    strip.beginRename();
    // While renaming, the strip paints no name under the editor.
    EXPECT_TRUE(boundsOfPixels(paintOwn(), isReddish).isEmpty());
    strip.cancelRename();
    // Clears the override so that later tests paint with their own palette.
    applyPalette({});
}
