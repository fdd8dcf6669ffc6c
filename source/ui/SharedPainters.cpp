/*
 * Paints the shared surfaces from themeColours and the overlay colours. paintControlBox stacks the
 * state washes in a fixed order. drawCardSurface and drawPanelBox fill rounded rectangles and
 * stroke their outlines. The other helpers set colours on JUCE text editors and text buttons, or
 * build the closing cross. Every outline is stroked on outlineRectangle, so that thin lines land
 * on whole pixels.
 */
#include "ui/SharedPainters.h"

#include "ui/ThemeColours.h"

namespace vastrel::ui
{
namespace
{
// Controls and panel boxes share this corner radius.
constexpr float controlCornerRadius = 2.0f;
constexpr float toggledBarHeight = 2.0f;
constexpr juce::uint8 disabledOutlineAlpha = 0x47;
constexpr float crossHalfSize = 6.0f;
constexpr float crossLineWidth = 1.5f;
} // namespace

juce::Rectangle<float> outlineRectangle(juce::Rectangle<float> bounds)
{
    // For example, bounds (0, 0, 10, 10) become (0.5, 0.5, 9, 9), and a 1 px stroke centred there
    // covers 0..10. The max with 0 turns bounds under 1 px into an empty rectangle rather than one
    // of negative size.
    return {bounds.getX() + 0.5f, bounds.getY() + 0.5f, std::max(0.0f, bounds.getWidth() - 1.0f),
            std::max(0.0f, bounds.getHeight() - 1.0f)};
}

void paintControlBox(juce::Graphics& g, juce::Rectangle<float> bounds, bool highlighted, bool down, bool toggled,
                     bool focused, bool enabled)
{
    const auto& colours = themeColours.control;

    // The base fill differs between the toggled and untoggled states. The washes below are drawn
    // on top of it.
    g.setColour(toggled ? colours.fillActive : colours.fill);
    g.fillRoundedRectangle(bounds, controlCornerRadius);

    // A toggled control also gets its overlay and a bar of toggledBarHeight along its top edge, in
    // the value colour.
    if (toggled)
    {
        g.setColour(overlayToggled);
        g.fillRoundedRectangle(bounds, controlCornerRadius);
        g.setColour(colours.value);
        g.fillRect(bounds.withHeight(toggledBarHeight));
    }

    // The washes are drawn in the order toggled, hover, pressed, disabled, each over the one
    // before. A control that is both hovered and pressed therefore gets both washes.
    if (highlighted)
    {
        g.setColour(overlayHover);
        g.fillRoundedRectangle(bounds, controlCornerRadius);
    }

    if (down)
    {
        g.setColour(overlayPressed);
        g.fillRoundedRectangle(bounds, controlCornerRadius);
    }

    if (! enabled)
    {
        g.setColour(overlayDisabled);
        g.fillRoundedRectangle(bounds, controlCornerRadius);
    }

    // Focus wins over the disabled look: keyboard users must see where they are.
    if (focused)
        g.setColour(themeColours.border.focus);
    else
        g.setColour(enabled ? colours.border : colours.border.withAlpha(disabledOutlineAlpha));
    // The 2 px focus line is centred on the half-pixel inset, so it reaches half a pixel outside
    // the bounds.
    g.drawRoundedRectangle(outlineRectangle(bounds), controlCornerRadius, focused ? 2.0f : 1.0f);
}

void drawCardSurface(juce::Graphics& g, juce::Rectangle<int> bounds, juce::Colour fill, juce::Colour border,
                     float cornerRadius, float borderThickness)
{
    // Empty or negative bounds return before any colour is set, so the graphics context keeps its
    // colour.
    if (bounds.getWidth() <= 0 || bounds.getHeight() <= 0)
        return;

    const auto area = bounds.toFloat();
    g.setColour(fill);
    g.fillRoundedRectangle(area, cornerRadius);

    // A zero thickness or a transparent border skips the stroke entirely.
    if (borderThickness > 0.0f && ! border.isTransparent())
    {
        g.setColour(border);
        g.drawRoundedRectangle(outlineRectangle(area), cornerRadius, borderThickness);
    }
}

void drawPanelBox(juce::Graphics& g, juce::Rectangle<int> bounds)
{
    const auto area = bounds.toFloat();
    g.setColour(themeColours.bg.panel);
    g.fillRoundedRectangle(area, controlCornerRadius);
    g.setColour(themeColours.border.hair);
    g.drawRoundedRectangle(outlineRectangle(area), controlCornerRadius, 1.0f);
}

void styleTextEditor(juce::TextEditor& editor, const juce::Font& font, juce::Colour background, juce::Colour outline,
                     juce::Colour focusedOutline, juce::Colour text, juce::Colour highlight)
{
    editor.setFont(font);
    editor.applyFontToAllText(font);
    // A text editor keeps each piece of text in the colour it went in with, and applyFontToAllText
    // recolours it in the text colour of before: text put in before the styling, or held across a
    // change of theme, would keep the toolkit's white or the old theme's colour.
    editor.applyColourToAllText(text, false);

    editor.setColour(juce::TextEditor::backgroundColourId, background);
    editor.setColour(juce::TextEditor::textColourId, text);
    // Selected text keeps the normal text colour over the highlight.
    editor.setColour(juce::TextEditor::highlightedTextColourId, text);
    editor.setColour(juce::TextEditor::outlineColourId, outline);
    editor.setColour(juce::TextEditor::focusedOutlineColourId, focusedOutline);
    editor.setColour(juce::CaretComponent::caretColourId, focusedOutline);
    editor.setColour(juce::TextEditor::highlightColourId, highlight);
}

void applyFlatButtonColours(juce::TextButton& button, juce::Colour textOff, juce::Colour textOn)
{
    // Fully transparent, so the button draws no fill and no outline.
    const juce::Colour none(0x00000000u);
    button.setColour(juce::TextButton::buttonColourId, none);
    button.setColour(juce::TextButton::buttonOnColourId, none);
    // JUCE's LookAndFeel_V4 strokes a text button's outline in this ComboBox colour id, which is
    // why it is set on a button.
    button.setColour(juce::ComboBox::outlineColourId, none);
    button.setColour(juce::TextButton::textColourOffId, textOff);
    button.setColour(juce::TextButton::textColourOnId, textOn);
}

juce::Path crossPath(juce::Point<float> centre)
{
    juce::Path cross;
    // There are two diagonals, each running corner to corner across twice crossHalfSize. The
    // second one mirrors the first vertically.
    cross.addLineSegment(
        {centre.translated(-crossHalfSize, -crossHalfSize), centre.translated(crossHalfSize, crossHalfSize)},
        crossLineWidth);
    cross.addLineSegment(
        {centre.translated(-crossHalfSize, crossHalfSize), centre.translated(crossHalfSize, -crossHalfSize)},
        crossLineWidth);
    return cross;
}

const juce::String& crossButtonText()
{
    // The string is built once on first use, and the returned reference stays valid until exit.
    static const auto text = juce::String::fromUTF8("\xe2\x9c\x95");
    return text;
}
} // namespace vastrel::ui
