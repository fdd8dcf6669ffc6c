/*
 * Tests the project's LookAndFeel and the shared painters it uses: the fonts it picks for each
 * stock widget, where combo box text and chevrons sit with and without
 * LookAndFeel::compactChoiceProperty, how the state overlays on a control box stack, which colours
 * text and outlines take, and how card, panel, text editor, flat button and alert icon styling
 * turns out. Most checks draw into an image with paintIntoImage or snapshotComponent and then look
 * for colours by pixel or by a predicate passed to boundsOfPixels. Colour tests first set the
 * palette roles they read with applyPalette, then compare against the values read back from
 * themeColours.
 */
#include "ui/LookAndFeel.h"
#include "UiEvents.h"
#include "support/PaletteFixture.h"
#include "support/Snapshot.h"
#include "ui/SharedPainters.h"
#include "ui/TextStyles.h"
#include "ui/ThemeColours.h"

#include <gtest/gtest.h>

namespace
{
using namespace vastrel::ui;
using namespace vastrel::test;

// Distinct colours for the roles the control surface uses.
void applySurfacePalette()
{
    // Each role gets its own colour so that every wash and outline shows up in pixel comparisons.
    // Note that text.disabled is pure red, which is what lets the disabled-button test find its
    // label with isReddish.
    applyPalette({{"control", "fill", 0xff202830u},
                  {"control", "fillActive", 0xff304050u},
                  {"control", "value", 0xff00ff00u},
                  {"control", "border", 0xff8080ffu},
                  {"control", "text", 0xffffffffu},
                  {"border", "focus", 0xffffff00u},
                  {"text", "disabled", 0xffff0000u},
                  {"text", "secondary", 0xff00c000u}});
}

bool sameFont(const juce::Font& font, int role, float height)
{
    // The typeface is compared by pointer, so a font only matches if it shares the embedded
    // typeface object for the role's face, not just one with the same name. The height must match
    // exactly, and the kerning must match fontForRole for that role.
    return font.getTypefacePtr().get() == embeddedTypeface(textStyleFor(role).face).get() &&
           font.getHeight() == height && font.getExtraKerningFactor() == fontForRole(role).getExtraKerningFactor();
}

// Applies the washes one after another, in the order given: washed(fill, {a, b}) is
// fill.overlaidWith(a).overlaidWith(b). The expected colours in the tests depend on this order
// because stacking translucent colours is not commutative.
juce::Colour washed(juce::Colour base, std::initializer_list<juce::Colour> washes)
{
    for (auto wash : washes)
        base = base.overlaidWith(wash);
    return base;
}

// A combo box snapshot's chevron: the pixels in pure red (control.text, or text.disabled when disabled).
juce::Rectangle<int> chevronBounds(bool compact, bool enabled)
{
    // Both text roles the chevron can take are pure red, so it is found the same way whether the
    // box is enabled or disabled.
    applyPalette({{"control", "text", 0xffff0000u}, {"text", "disabled", 0xffff0000u}});
    LookAndFeel lookAndFeel;
    juce::ComboBox box;
    box.setLookAndFeel(&lookAndFeel);
    if (compact)
        box.getProperties().set(LookAndFeel::compactChoiceProperty, true);
    box.setEnabled(enabled);
    box.setSize(120, 30);
    const auto image = snapshotComponent(box);
    // Clears the box's pointer to the look-and-feel before the snapshot is returned and the local
    // look-and-feel goes out of scope.
    box.setLookAndFeel(nullptr);
    return boundsOfPixels(image, isReddish);
}
} // namespace

TEST(LookAndFeel, TextButtonFontsFollowHeightAndLabel)
{
    struct Case
    {
        int height;
        const char* text;
        int role;
        float fontHeight;
    };
    // These rows pin down the thresholds. Heights 22 and 24 still take role 6 at 10 px, while 25
    // takes role 3 at 14 px. Below 20 px the height is max(height - 8, 8): 19 gives 11, 16 gives
    // 8, and 10 gives max(2, 8) = 8.
    const Case cases[] = {
        {24, "Load preset from file", 6, 10.0f}, // short buttons always use captions
        {30, "OK", 6, 10.0f},                    // two characters
        {30, "LOAD", 6, 10.0f},                  // upper case, up to five characters
        {30, "LOAD ALL", 3, 14.0f},
        {30, "Load", 3, 14.0f},
        {30, "Save as", 3, 14.0f},
        {25, "Save as", 3, 14.0f},
        {16, "Save as", 6, 8.0f}, // below 20 px the caption shrinks to height - 8, at least 8
        {19, "Save as", 6, 11.0f},
        {10, "OK", 6, 8.0f},
        {22, "Save as", 6, 10.0f},
        {40, "\xe2\x9c\x95", 6, 10.0f},
    };

    LookAndFeel lookAndFeel;
    for (const auto& c : cases)
    {
        juce::TextButton button(juce::String::fromUTF8(c.text));
        // The height and label are streamed into the failure message so a failing row can be
        // identified.
        EXPECT_TRUE(sameFont(lookAndFeel.getTextButtonFont(button, c.height), c.role, c.fontHeight))
            << c.height << " " << c.text;
    }
}

TEST(LookAndFeel, StockWidgetsGetTheirTextRoles)
{
    LookAndFeel lookAndFeel;
    juce::ComboBox box;
    juce::Slider slider;
    juce::Label label;
    // getLabelFont is expected to keep the label's own 23 px height rather than substitute a role
    // font.
    label.setFont(juce::Font(23.0f));

    EXPECT_TRUE(sameFont(lookAndFeel.getAlertWindowTitleFont(), 1, 18.0f));
    EXPECT_TRUE(sameFont(lookAndFeel.getAlertWindowMessageFont(), 3, 14.0f));
    EXPECT_TRUE(sameFont(lookAndFeel.getAlertWindowFont(), 3, 14.0f));
    EXPECT_TRUE(sameFont(lookAndFeel.getPopupMenuFont(), 3, 14.0f));
    EXPECT_TRUE(sameFont(lookAndFeel.getComboBoxFont(box), 5, 11.0f));
    EXPECT_TRUE(sameFont(lookAndFeel.getSliderPopupFont(slider), 5, 11.0f));
    EXPECT_EQ(lookAndFeel.getLabelFont(label).getHeight(), 23.0f);
}

TEST(LookAndFeel, ComboBoxTextSitsByStyle)
{
    LookAndFeel lookAndFeel;

    struct Case
    {
        juce::var compactValue;
        juce::Rectangle<int> labelBounds;
        int role;
    };
    // The property is read as a truthy var. Void (not set), false and 0 give the normal layout;
    // true, 1 and "yes" give the compact one. In a 120 px box, the normal label (x 8, width 90)
    // leaves 22 px on the right for the chevron, while the compact one (x 4, width 106) leaves 10
    // px.
    const Case cases[] = {
        {juce::var(), {8, 1, 90, 28}, 5},   {juce::var(false), {8, 1, 90, 28}, 5},
        {juce::var(0), {8, 1, 90, 28}, 5},  {juce::var(true), {4, 1, 106, 28}, 7},
        {juce::var(1), {4, 1, 106, 28}, 7}, {juce::var("yes"), {4, 1, 106, 28}, 7},
    };

    for (const auto& c : cases)
    {
        juce::ComboBox box;
        box.setSize(120, 30);
        box.setJustificationType(juce::Justification::centred);
        // A void value stands for a box that never had the property set, which is a different case
        // from setting it to false.
        if (! c.compactValue.isVoid())
            box.getProperties().set(LookAndFeel::compactChoiceProperty, c.compactValue);

        juce::Label label;
        lookAndFeel.positionComboBoxText(box, label);
        EXPECT_EQ(label.getBounds(), c.labelBounds) << c.compactValue.toString();
        EXPECT_TRUE(sameFont(label.getFont(), c.role, textStyleFor(c.role).size)) << c.compactValue.toString();
        // Whatever the style, the label takes the box's own justification.
        EXPECT_EQ(label.getJustificationType(), juce::Justification::centred);
    }
}

TEST(LookAndFeel, ComboBoxChevronTipSitsByStyle)
{
    // The chevron is 8 px wide, its tip 2 px below the middle; the 1.5 px stroke widens it a little.
    for (bool enabled : {true, false})
    {
        const auto normal = chevronBounds(false, enabled);
        ASSERT_FALSE(normal.isEmpty());
        // The normal chevron is centred 14 px in from the right edge (x 106 in a 120 px box). The
        // compact one is centred 8 px in (x 112).
        EXPECT_NEAR(normal.toFloat().getCentreX(), 120 - 14, 1.0) << enabled;
        // The middle of the 30 px box is 15. The tip lies 2 px below that, and the stroke adds
        // about 1 px, giving an expected bottom near 18.
        EXPECT_NEAR(normal.getBottom(), 15 + 2 + 1, 1) << enabled;
        EXPECT_NEAR(normal.getWidth(), 8 + 2, 1) << enabled;

        const auto compact = chevronBounds(true, enabled);
        ASSERT_FALSE(compact.isEmpty());
        EXPECT_NEAR(compact.toFloat().getCentreX(), 120 - 8, 1.0) << enabled;
    }
}

TEST(LookAndFeel, ControlSurfaceWashesAddUp)
{
    applySurfacePalette();
    const auto& control = themeColours.control;

    struct Case
    {
        bool highlighted, down, toggled, enabled;
        juce::Colour inside; // a pixel away from the edges and the toggled bar
    };
    // A toggled box starts from fillActive and takes overlayToggled first. Hover, pressed and
    // disabled washes are then stacked in that order on top.
    const Case cases[] = {
        {false, false, false, true, control.fill},
        {true, false, false, true, washed(control.fill, {overlayHover})},
        {false, true, false, true, washed(control.fill, {overlayPressed})},
        {false, false, true, true, washed(control.fillActive, {overlayToggled})},
        {true, true, true, true, washed(control.fillActive, {overlayToggled, overlayHover, overlayPressed})},
        {false, false, false, false, washed(control.fill, {overlayDisabled})},
        {false, false, true, false, washed(control.fillActive, {overlayToggled, overlayDisabled})},
    };

    for (const auto& c : cases)
    {
        const auto image = paintIntoImage(
            60, 24,
            [&](juce::Graphics& g) {
                paintControlBox(g, {0.0f, 0.0f, 60.0f, 24.0f}, c.highlighted, c.down, c.toggled, false, c.enabled);
            });
        // The four flags are streamed as digits, e.g. "1101", to label each failure.
        const auto where = ::testing::Message() << c.highlighted << c.down << c.toggled << c.enabled;

        EXPECT_TRUE(coloursClose(image.getPixelAt(30, 12), c.inside)) << where;

        // The outline: control.border, at alpha 0x47 when disabled.
        const auto border = c.enabled ? control.border : control.border.withAlpha(static_cast<juce::uint8>(0x47));
        // The edge pixel is the inside colour with the border laid over it. When disabled, the
        // border is drawn at alpha 0x47, so more of the fill shows through.
        EXPECT_TRUE(coloursClose(image.getPixelAt(0, 12), c.inside.overlaidWith(border))) << where;

        // The toggled bar: 2 px of control.value along the top, under the washes.
        if (c.toggled)
        {
            // The bar starts from control.value and takes the same washes as the fill, but without
            // overlayToggled.
            auto bar = control.value;
            if (c.highlighted)
                bar = bar.overlaidWith(overlayHover);
            if (c.down)
                bar = bar.overlaidWith(overlayPressed);
            if (! c.enabled)
                bar = bar.overlaidWith(overlayDisabled);
            EXPECT_TRUE(coloursClose(image.getPixelAt(30, 1), bar)) << where;
        }
        else
            EXPECT_TRUE(coloursClose(image.getPixelAt(30, 1), c.inside)) << where;
    }
}

TEST(LookAndFeel, FocusOutlineShowsEvenWhenDisabled)
{
    applySurfacePalette();
    const auto image =
        paintIntoImage(60, 24,
                       [](juce::Graphics& g) {
                           // Compared with the calls in the previous test, the fourth flag is true
                           // here and the enabled flag is false, so the focus outline is drawn on
                           // a disabled box.
                           paintControlBox(g, {0.0f, 0.0f, 60.0f, 24.0f}, false, false, false, true, false);
                       });

    // 2 px centred half a pixel in: the edge pixel is covered fully, the next one half.
    EXPECT_TRUE(coloursClose(image.getPixelAt(0, 12), themeColours.border.focus));
    const auto inside = washed(themeColours.control.fill, {overlayDisabled});
    // A pixel covered half by the outline blends the two colours at 0.5. The tolerance of 3 allows
    // for antialiasing rounding.
    EXPECT_TRUE(coloursClose(image.getPixelAt(1, 12), inside.interpolatedWith(themeColours.border.focus, 0.5f), 3));
}

TEST(LookAndFeel, DisabledToggledButtonLooksDisabled)
{
    applySurfacePalette();
    LookAndFeel lookAndFeel;
    juce::TextButton button("Load");
    button.setLookAndFeel(&lookAndFeel);
    button.setSize(80, 30);
    // dontSendNotification changes the toggle state without firing the button's listeners.
    button.setToggleState(true, juce::dontSendNotification);
    button.setEnabled(false);

    const auto image = snapshotComponent(button);
    button.setLookAndFeel(nullptr);

    const auto inside = washed(themeColours.control.fillActive, {overlayToggled, overlayDisabled});
    EXPECT_TRUE(coloursClose(image.getPixelAt(4, 15), inside));
    // The bar along the top takes only the disabled wash on control.value.
    EXPECT_TRUE(coloursClose(image.getPixelAt(40, 1), washed(themeColours.control.value, {overlayDisabled})));
    EXPECT_TRUE(coloursClose(image.getPixelAt(0, 15), inside.overlaidWith(themeColours.control.border.withAlpha(
                                                          static_cast<juce::uint8>(0x47)))));

    // The label is drawn in text.disabled, centred, inside the 8 px side margins.
    const auto text = boundsOfPixels(image, isReddish);
    ASSERT_FALSE(text.isEmpty());
    // The label's centre must be within 2 px of the middle of the 80 px button, and its left edge
    // at or right of x 8.
    EXPECT_NEAR(text.toFloat().getCentreX(), 40.0f, 2.0f);
    EXPECT_GE(text.getX(), 8);
}

TEST(LookAndFeel, ButtonTextColourFollowsState)
{
    applySurfacePalette();
    // These values are laid over the surface palette, giving pure red for control.text and pure
    // green for text.secondary, so the two cases can be told apart by predicate.
    applyPalette({{"control", "text", 0xffff0000u}, {"text", "secondary", 0xff00ff00u}});
    LookAndFeel lookAndFeel;

    struct Case
    {
        bool highlighted, toggled;
        bool red; // control.text; otherwise text.secondary (green)
    };
    // A plain button uses text.secondary, while a highlighted or toggled one uses control.text.
    // The highlighted-and-toggled combination is not covered here.
    for (const auto& c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true}})
    {
        juce::TextButton button("Save as");
        button.setSize(100, 30);
        button.setToggleState(c.toggled, juce::dontSendNotification);
        const auto image = paintIntoImage(
            100, 30, [&](juce::Graphics& g) { lookAndFeel.drawButtonText(g, button, c.highlighted, false); });
        // Exactly one of the two colours may appear in each image.
        EXPECT_EQ(boundsOfPixels(image, isReddish).isEmpty(), ! c.red) << c.highlighted << c.toggled;
        EXPECT_EQ(boundsOfPixels(image, isGreenish).isEmpty(), c.red) << c.highlighted << c.toggled;
    }
}

// The buttons that close an overlay or clear a slot show a cross a user finds at a glance, centred,
// in the button's text colour, at every size they come in; the font's own "✕" is a few pixels wide.
TEST(LookAndFeel, CloseAndClearButtonsShowACrossSeenAtAGlance)
{
    applyPalette({{"text", "secondary", 0xffff0000u}});
    LookAndFeel lookAndFeel;
    // A square size, a short one and a wide one. For each, the cross must be at least 12 px each
    // way and centred within 1 px.
    for (const auto size : {juce::Point<int>(44, 44), juce::Point<int>(32, 24), juce::Point<int>(60, 44)})
    {
        juce::TextButton button(crossButtonText());
        button.setSize(size.x, size.y);
        const auto image = paintIntoImage(
            size.x, size.y, [&](juce::Graphics& g) { lookAndFeel.drawButtonText(g, button, false, false); });
        const auto cross = boundsOfPixels(image, isReddish);
        EXPECT_GE(cross.getWidth(), 12) << size.toString();
        EXPECT_GE(cross.getHeight(), 12) << size.toString();
        EXPECT_LE(std::abs(cross.getCentreX() - size.x / 2), 1) << size.toString();
        EXPECT_LE(std::abs(cross.getCentreY() - size.y / 2), 1) << size.toString();
    }
}

TEST(LookAndFeel, CardSurfaceOutlinesOnlyWithThicknessAndColour)
{
    const juce::Colour fill(0xff203040u);
    const juce::Colour red(0xffff0000u);

    struct Case
    {
        juce::Colour border;
        float thickness;
        juce::Colour edge;
    };
    // An edge is drawn only when the thickness is above zero and the border colour is not fully
    // transparent. Otherwise the edge pixel is plain fill.
    const Case cases[] = {
        {red, 0.0f, fill},
        {juce::Colour(0x00ff0000u), 2.0f, fill},
        {red, 1.0f, red},
    };

    for (const auto& c : cases)
    {
        const auto image = paintIntoImage(80, 40,
                                          [&](juce::Graphics& g) {
                                              drawCardSurface(g, {0, 0, 80, 40}, fill, c.border, 4.0f, c.thickness);
                                          });
        EXPECT_TRUE(coloursClose(image.getPixelAt(0, 20), c.edge)) << c.thickness;
        EXPECT_TRUE(coloursClose(image.getPixelAt(40, 20), fill)) << c.thickness;
    }

    const auto empty = paintIntoImage(10, 10,
                                      [&](juce::Graphics& g) {
                                          // A zero-width area must leave the image fully
                                          // transparent: no fill and no outline.
                                          drawCardSurface(g, {0, 0, 0, 10}, fill, red, 4.0f, 1.0f);
                                      });
    EXPECT_TRUE(boundsOfPixels(empty, [](juce::Colour c) { return c.getAlpha() > 0; }).isEmpty());
}

TEST(LookAndFeel, PanelBoxIsPanelWithHairline)
{
    applyPalette({{"bg", "panel", 0xff102030u}, {"border", "hair", 0xffa0b0c0u}});
    const auto image = paintIntoImage(60, 40, [](juce::Graphics& g) { drawPanelBox(g, {0, 0, 60, 40}); });
    // The edge pixel takes border.hair and the middle takes bg.panel.
    EXPECT_TRUE(coloursClose(image.getPixelAt(0, 20), themeColours.border.hair));
    EXPECT_TRUE(coloursClose(image.getPixelAt(30, 20), themeColours.bg.panel));
}

TEST(LookAndFeel, TextEditorsAndFlatButtonsGetTheirColourIds)
{
    juce::TextEditor editor;
    editor.setText("12.5 dB");
    const auto font = fontForRole(5);
    const juce::Colour background(0xff010101u), outline(0xff020202u), focused(0xff030303u), text(0xff040404u),
        highlight(0x4c050505u);
    // styleTextEditor reuses the text colour for highlighted text and the focused-outline colour
    // for the caret, as the checks below show.
    styleTextEditor(editor, font, background, outline, focused, text, highlight);

    EXPECT_TRUE(editor.getFont() == font);
    EXPECT_EQ(editor.findColour(juce::TextEditor::backgroundColourId), background);
    EXPECT_EQ(editor.findColour(juce::TextEditor::textColourId), text);
    EXPECT_EQ(editor.findColour(juce::TextEditor::highlightedTextColourId), text);
    EXPECT_EQ(editor.findColour(juce::TextEditor::outlineColourId), outline);
    EXPECT_EQ(editor.findColour(juce::TextEditor::focusedOutlineColourId), focused);
    EXPECT_EQ(editor.findColour(juce::CaretComponent::caretColourId), focused);
    EXPECT_EQ(editor.findColour(juce::TextEditor::highlightColourId), highlight);

    juce::TextButton button("x");
    // The first colour becomes textColourOffId and the second textColourOnId. Both fills and the
    // ComboBox outline id are set to fully transparent.
    applyFlatButtonColours(button, outline, text);
    EXPECT_EQ(button.findColour(juce::TextButton::buttonColourId), juce::Colour(0x00000000u));
    EXPECT_EQ(button.findColour(juce::TextButton::buttonOnColourId), juce::Colour(0x00000000u));
    EXPECT_EQ(button.findColour(juce::ComboBox::outlineColourId), juce::Colour(0x00000000u));
    EXPECT_EQ(button.findColour(juce::TextButton::textColourOffId), outline);
    EXPECT_EQ(button.findColour(juce::TextButton::textColourOnId), text);
}

// The icon of every kind of alert lies wholly inside its window, in the column left of its text:
// LookAndFeel_V4 draws a larger one from beyond the top-left corner, cut off at the window's edges
// and reaching under the title. The icons keep JUCE's colours: orange for a warning, teal else.
TEST(LookAndFeel, AlertIconsLieWhollyInsideTheirWindow)
{
    // Without a display the test is skipped rather than failed.
    if (! hasDisplay())
        GTEST_SKIP() << "an alert window measures the screen it would open on";

    // Orange means red exceeds green and blue by more than 40. Teal means green and blue each
    // exceed red by more than 50. The NoIcon row uses either test, so any pixel in either colour
    // makes it fail.
    const auto orange = [](juce::Colour c) { return c.getRed() > c.getGreen() + 40 && c.getRed() > c.getBlue() + 40; };
    const auto teal = [](juce::Colour c) { return c.getGreen() > c.getRed() + 50 && c.getBlue() > c.getRed() + 50; };
    const auto either = [&](juce::Colour c) { return orange(c) || teal(c); };
    const struct
    {
        const char* what;
        juce::MessageBoxIconType type;
        std::function<bool(juce::Colour)> isIcon;
        int buttons; // the program's alerts with this icon: "Replace preset?" and its messages
    } cases[] = {
        {"warning, two buttons", juce::MessageBoxIconType::WarningIcon, orange, 2},
        {"warning, one button", juce::MessageBoxIconType::WarningIcon, orange, 1},
        {"info", juce::MessageBoxIconType::InfoIcon, teal, 1},
        {"question", juce::MessageBoxIconType::QuestionIcon, teal, 2},
        {"none", juce::MessageBoxIconType::NoIcon, either, 2},
    };

    LookAndFeel lookAndFeel;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        juce::AlertWindow alert("Replace preset?",
                                juce::String::fromUTF8("The user folder already holds \xe2\x80\x9c"
                                                       "Deep Rolling Reese Bass.xml\xe2\x80\x9d, saved from "
                                                       "another preset. Replace it?"),
                                c.type);
        alert.setLookAndFeel(&lookAndFeel);
        alert.addButton("Replace", 1);
        if (c.buttons > 1)
            alert.addButton("Cancel", 0);

        const auto icon = boundsOfPixels(snapshotComponent(alert), c.isIcon);
        if (c.type == juce::MessageBoxIconType::NoIcon)
        {
            EXPECT_TRUE(icon.isEmpty()) << icon.toString();
        }
        else
        {
            EXPECT_GE(icon.getWidth(), 40) << icon.toString();
            EXPECT_GE(icon.getHeight(), 40) << icon.toString();
            // The icon must lie at least 8 px inside every edge of the window.
            EXPECT_TRUE(alert.getLocalBounds().reduced(8).contains(icon)) << icon.toString();
            // Left of the text, which starts 80 px in.
            EXPECT_LT(icon.getRight(), 80) << icon.toString();
            // The whole shape is drawn where the look-and-feel says.
            const auto area = LookAndFeel::alertIconArea(alert).getSmallestIntegerContainer();
            // Allowing a 1 px margin outward and 3 px inward for antialiasing, the drawn icon must
            // cover the area alertIconArea reports and stay within it.
            EXPECT_TRUE(area.expanded(1).contains(icon) && icon.contains(area.reduced(3)))
                << icon.toString() << " for " << area.toString();
        }
        // Clears the alert's pointer to the look-and-feel before the next row builds a new alert.
        alert.setLookAndFeel(nullptr);
    }
}
