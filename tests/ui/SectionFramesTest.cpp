#include "support/PaletteFixture.h"
#include "support/Snapshot.h"
#include "ui/TextStyles.h"
#include "ui/widgets/BypassablePanel.h"
#include "ui/widgets/FieldBox.h"
#include "ui/widgets/FieldGrid.h"
#include "ui/widgets/KnobRow.h"
#include "ui/widgets/SectionFrame.h"
#include "ui/widgets/SectionHeader.h"
#include "ui/widgets/SectionTitle.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
using namespace vastrel::ui;
using namespace vastrel::ui::widgets;
using namespace vastrel::test;

// Title text in pure green (text.primary), captions and header titles in pure red (text.secondary).
void applyTextPalette()
{
    applyPalette(
        {{"text", "primary", 0xff00ff00u}, {"text", "secondary", 0xffff0000u}, {"bg", "surface", 0xff101010u}});
}

bool takesClicksItself(const juce::Component& component)
{
    bool self = false, children = false;
    component.getInterceptsMouseClicks(self, children);
    return self;
}

bool letsChildrenTakeClicks(const juce::Component& component)
{
    bool self = false, children = false;
    component.getInterceptsMouseClicks(self, children);
    return children;
}

std::vector<std::unique_ptr<juce::Component>> makeComponents(int count)
{
    std::vector<std::unique_ptr<juce::Component>> components;
    for (int i = 0; i < count; ++i)
        components.push_back(std::make_unique<juce::Component>());
    return components;
}

std::vector<juce::Component*> pointersTo(const std::vector<std::unique_ptr<juce::Component>>& components)
{
    std::vector<juce::Component*> pointers;
    for (const auto& component : components)
        pointers.push_back(component.get());
    return pointers;
}
} // namespace

TEST(SectionFrames, FramePaintsTheCurrentSurfaceAndLetsClicksThrough)
{
    SectionFrame frame;
    frame.setSize(100, 60);
    EXPECT_FALSE(takesClicksItself(frame));
    EXPECT_TRUE(letsChildrenTakeClicks(frame));

    // A theme change shows at the next paint: nothing is copied at construction.
    for (const auto surface : {0xff123456u, 0xff654321u})
    {
        applyPalette({{"bg", "surface", surface}, {"border", "hair", 0xffff0000u}});
        const auto image = snapshotComponent(frame);
        EXPECT_TRUE(coloursClose(image.getPixelAt(50, 30), juce::Colour(surface)));
        EXPECT_TRUE(coloursClose(image.getPixelAt(0, 30), juce::Colour(surface))); // no outline by default
        EXPECT_LT(image.getPixelAt(0, 0).getAlpha(), 0x80);                        // rounded corner
    }
}

TEST(SectionFrames, HeaderActionTextTakesItsWidthAtTheRight)
{
    applyTextPalette();
    SectionTitle header("A card title long enough to reach the action text at the right");
    EXPECT_EQ(header.getWidth(), 420);
    EXPECT_EQ(header.getHeight(), 44);
    header.setActionText("Bypassed");

    const auto image = snapshotComponent(header);
    const int actionWidth = styledTextWidth(6, "BYPASSED") + 4;
    EXPECT_EQ(header.getActionArea(), juce::Rectangle<int>(420 - actionWidth, 0, actionWidth, 44));

    // The title (green) ends with an ellipsis at least 4 px before the action text (red).
    const auto title = boundsOfPixels(image, isGreenish);
    const auto action = boundsOfPixels(image, isReddish);
    ASSERT_FALSE(title.isEmpty());
    ASSERT_FALSE(action.isEmpty());
    EXPECT_LE(title.getRight(), header.getActionArea().getX() - 4 + 1);
    EXPECT_GE(action.getX(), header.getActionArea().getX());
    EXPECT_NEAR(action.getRight(), 420, 2);
}

TEST(SectionFrames, LongActionTextIsCutToHalfTheHeader)
{
    SectionHeader header;
    header.setSize(200, 44);
    header.setActionText("a very long action text that cannot fit");
    snapshotComponent(header);
    EXPECT_EQ(header.getActionArea(), juce::Rectangle<int>(100, 0, 100, 44));

    header.setActionText({});
    snapshotComponent(header);
    EXPECT_TRUE(header.getActionArea().isEmpty());
}

TEST(SectionFrames, HeaderTextIsCentredInAtMostTheTop44Pixels)
{
    applyTextPalette();
    for (const auto& [height, centre] : {std::pair{30, 15.0f}, std::pair{44, 22.0f}, std::pair{60, 22.0f}})
    {
        SectionHeader header;
        header.setSize(300, height);
        header.setTitle("FILTER");
        header.setActionText("on");
        const auto image = snapshotComponent(header);
        const auto title = boundsOfPixels(image, isReddish);
        ASSERT_FALSE(title.isEmpty()) << height;
        EXPECT_NEAR(title.toFloat().getCentreY(), centre, 2.0f) << height;
        EXPECT_NEAR(header.getActionArea().getHeight(), std::min(height, 44), 0) << height;
    }
}

TEST(SectionFrames, TitleRolesDecideCaseAndColour)
{
    applyTextPalette();

    // A plain header: role 2, upper-cased, text.secondary (red). Its height is that of capitals.
    SectionHeader header;
    header.setTitle("xxxx");
    const auto plain = snapshotComponent(header);
    EXPECT_FALSE(boundsOfPixels(plain, isReddish).isEmpty());
    EXPECT_TRUE(boundsOfPixels(plain, isGreenish).isEmpty());
    EXPECT_EQ(header.getTitleRole(), 2);

    // A card title: role 1, as written, text.primary (green); lower-case x has no capital height.
    SectionTitle title("xxxx");
    EXPECT_EQ(title.getTitleRole(), 1);
    EXPECT_FALSE(takesClicksItself(title));
    EXPECT_FALSE(letsChildrenTakeClicks(title));
    const auto card = snapshotComponent(title);
    const auto cardText = boundsOfPixels(card, isGreenish);
    EXPECT_FALSE(cardText.isEmpty());
    EXPECT_TRUE(boundsOfPixels(card, isReddish).isEmpty());

    const auto& capitals = boundsOfPixels(snapshotComponent(*std::make_unique<SectionTitle>("XXXX")), isGreenish);
    EXPECT_LT(cardText.getHeight(), capitals.getHeight());
}

TEST(SectionFrames, BypassDimsTargetsAndMarksTheTitle)
{
    BypassablePanel panel("FILTER");
    panel.setSize(528, 312);
    EXPECT_EQ(panel.getTitleComponent().getBounds(), juce::Rectangle<int>(20, 8, 440, 22));

    juce::Component strip;
    auto doomed = std::make_unique<juce::Component>();
    panel.addBypassTarget(strip);
    panel.addBypassTarget(*doomed);
    EXPECT_EQ(strip.getAlpha(), 1.0f);

    panel.setActive(false);
    EXPECT_FALSE(panel.isActive());
    EXPECT_EQ(strip.getAlpha(), 0.4f);
    EXPECT_EQ(doomed->getAlpha(), 0.4f);
    EXPECT_EQ(panel.getTitleComponent().getActionText(), "BYPASSED");

    // A second deactivation changes nothing: an alpha set by someone else in between stays.
    strip.setAlpha(0.7f);
    panel.setActive(false);
    EXPECT_NEAR(strip.getAlpha(), 0.7f, 0.01f);

    // A target deleted by its owner is skipped.
    doomed.reset();
    panel.setActive(true);
    EXPECT_EQ(strip.getAlpha(), 1.0f);
    EXPECT_TRUE(panel.getTitleComponent().getActionText().isEmpty());

    // Registered while inactive: dimmed at once.
    panel.setActive(false);
    juce::Component late;
    panel.addBypassTarget(late);
    EXPECT_EQ(late.getAlpha(), 0.4f);
}

TEST(SectionFrames, BypassTitleShrinksWithSmallCards)
{
    BypassablePanel panel("LFO");
    struct Case
    {
        int width, height;
        juce::Rectangle<int> title;
    };
    for (const auto& c : {Case{88, 30, {20, 8, 0, 22}}, Case{100, 20, {20, 8, 12, 12}}, Case{30, 5, {20, 5, 0, 0}}})
    {
        panel.setSize(c.width, c.height);
        EXPECT_EQ(panel.getTitleComponent().getBounds(), c.title) << c.width << "x" << c.height;
    }
}

TEST(SectionFrames, FieldBoxPlacesItsContentUnderTheCaption)
{
    FieldBox box("Mode");
    juce::Component content;
    box.setContent(&content);
    EXPECT_EQ(content.getParentComponent(), &box);
    EXPECT_TRUE(content.isVisible());

    box.setSize(96, 96);
    EXPECT_EQ(content.getBounds(), juce::Rectangle<int>(16, 52, 64, 44));
    box.setSize(200, 140);
    EXPECT_EQ(content.getBounds(), juce::Rectangle<int>(16, 52, 168, 44));
    box.setSize(96, 40); // caption (16, 30, 64, 10), no room left for the content
    EXPECT_EQ(content.getBounds(), juce::Rectangle<int>(16, 40, 64, 0));

    // Replacing the content removes the old one without deleting it.
    juce::Component other;
    box.setContent(&other);
    EXPECT_EQ(content.getParentComponent(), nullptr);
    EXPECT_EQ(other.getParentComponent(), &box);
    EXPECT_EQ(other.getBounds(), juce::Rectangle<int>(16, 40, 64, 0));

    // Setting the same content again does nothing (its bounds stay as its owner left them).
    other.setBounds(1, 2, 3, 4);
    box.setContent(&other);
    EXPECT_EQ(other.getBounds(), juce::Rectangle<int>(1, 2, 3, 4));

    SegmentField field("Colour", content);
    EXPECT_EQ(field.getContent(), &content);
}

TEST(SectionFrames, FieldBoxCaptionIsUpperCaseSecondaryText)
{
    applyTextPalette();
    FieldBox box("level");
    box.setSize(96, 96);
    const auto caption = boundsOfPixels(snapshotComponent(box), isReddish);
    ASSERT_FALSE(caption.isEmpty());
    EXPECT_GE(caption.getX(), 16);
    EXPECT_GE(caption.getY(), 30);
    EXPECT_LE(caption.getBottom(), 52);
}

TEST(SectionFrames, FieldGridSpreadsRowsAndShortLastRows)
{
    struct Case
    {
        int columns, fields, width, height;
        std::vector<juce::Rectangle<int>> bounds;
    };
    const Case cases[] = {
        // 3 columns, 5 fields: (300 - 16) / 3 = 94 (the last one 96), then 2 wider fields of 146.
        {3, 5, 300, 200, {{0, 0, 94, 96}, {102, 0, 94, 96}, {204, 0, 96, 96}, {0, 104, 146, 96}, {154, 104, 146, 96}}},
        // 1 column, 2 fields: two full-width rows; the last row takes the odd pixel.
        {1, 2, 120, 101, {{0, 0, 120, 46}, {0, 54, 120, 47}}},
        // More columns than fields: one row of the fields there are.
        {4, 2, 100, 50, {{0, 0, 46, 50}, {54, 0, 46, 50}}},
    };

    for (const auto& c : cases)
    {
        FieldGrid grid(c.columns);
        auto fields = makeComponents(c.fields);
        grid.setFields(pointersTo(fields));
        grid.setSize(c.width, c.height);
        for (size_t i = 0; i < fields.size(); ++i)
            EXPECT_EQ(fields[i]->getBounds(), c.bounds[i]) << c.columns << " columns, field " << i;
    }
}

TEST(SectionFrames, FieldGridKeepsEmptySlotsAndAtMostEightFields)
{
    FieldGrid grid(0); // fewer than one column counts as one
    auto fields = makeComponents(10);
    auto pointers = pointersTo(fields);
    pointers[1] = nullptr;
    grid.setSize(100, 8 * 10 + 7 * 8);
    grid.setFields(pointers);

    EXPECT_EQ(fields[0]->getBounds(), juce::Rectangle<int>(0, 0, 100, 10));
    EXPECT_EQ(fields[2]->getBounds(), juce::Rectangle<int>(0, 36, 100, 10)); // slot 1 kept its row
    EXPECT_EQ(fields[7]->getBounds(), juce::Rectangle<int>(0, 126, 100, 10));
    EXPECT_EQ(fields[8]->getParentComponent(), nullptr);
    EXPECT_EQ(grid.getNumChildComponents(), 7);

    // New fields replace the old ones as children; the old ones live on with their owners.
    auto replacements = makeComponents(2);
    grid.setFields(pointersTo(replacements));
    EXPECT_EQ(grid.getNumChildComponents(), 2);
    EXPECT_EQ(fields[0]->getParentComponent(), nullptr);
}

TEST(SectionFrames, KnobRowCentresKnobsInEqualColumns)
{
    struct Case
    {
        int kind, knobs, width, height, gap;
        std::vector<juce::Rectangle<int>> bounds;
    };
    const Case cases[] = {
        // (300 - 24) / 3 = 92 px columns; 56 × 100 knobs 18 px in and 10 px down.
        {1, 3, 300, 120, 12, {{18, 10, 56, 100}, {122, 10, 56, 100}, {226, 10, 56, 100}}},
        {0, 1, 100, 100, 12, {{24, 2, 52, 96}}},
        {2, 2, 204, 96, 12, {{16, 0, 64, 96}, {124, 0, 64, 96}}}, // a row lower than the cell
        {3, 2, 150, 140, 0, {{0, 4, 75, 132}, {75, 4, 75, 132}}}, // columns narrower than the cell
        {7, 1, 56, 100, 12, {{0, 0, 56, 100}}},                   // unknown kinds size as kind 1
    };

    for (const auto& c : cases)
    {
        KnobRow row(c.kind);
        row.setGap(c.gap);
        auto knobs = makeComponents(c.knobs);
        row.setItems(pointersTo(knobs));
        row.setSize(c.width, c.height);
        for (size_t i = 0; i < knobs.size(); ++i)
            EXPECT_EQ(knobs[i]->getBounds(), c.bounds[i]) << "kind " << c.kind << ", knob " << i;
    }
}

TEST(SectionFrames, KnobRowGapIsNeverNegativeAndRelaysAtOnce)
{
    KnobRow row(1);
    auto knobs = makeComponents(2);
    auto pointers = pointersTo(knobs);
    pointers.insert(pointers.begin(), nullptr); // an empty first column
    row.setItems(pointers);
    row.setSize(300, 100);
    EXPECT_EQ(knobs[0]->getBounds(), juce::Rectangle<int>(122, 0, 56, 100));

    row.setGap(-5);
    EXPECT_EQ(row.getGap(), 0);
    EXPECT_EQ(knobs[0]->getBounds(), juce::Rectangle<int>(122, 0, 56, 100)); // 100 px columns now
    EXPECT_EQ(knobs[1]->getBounds(), juce::Rectangle<int>(222, 0, 56, 100));
}
