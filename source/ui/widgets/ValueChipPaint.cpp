/*
 * Paints a value chip: a control box, an optional drag-hover overlay, step arrows, a label and a
 * value, and a bar for the last dropped source. layoutText() decides, from the chip's size and
 * text widths, whether the label shares the value's row, sits on its own row above it, or is
 * hidden, and whether the arrows fit. paint() computes this layout afresh on each paint and passes
 * it to paintStepArrows() and paintText(), and skips both while the inline editor is showing.
 */
#include "ui/SharedPainters.h"
#include "ui/TextStyles.h"
#include "ui/ThemeColours.h"
#include "ui/widgets/ValueChip.h"

#include <cmath>

namespace vastrel::ui::widgets
{
namespace
{
constexpr int textInset = 8;
constexpr int arrowColumnWidth = 10;
constexpr int arrowGap = 4;
constexpr int twoRowMinimumHeight = 44;
constexpr int labelRowHeight = 22;
constexpr int twoRowArrowAllowance = 14;
constexpr float fontShrinkStep = 0.5f;
constexpr float smallestValueFont = 8.0f;
constexpr juce::uint8 arrowAlphaActive = 219; // 0.86
constexpr juce::uint8 arrowAlphaIdle = 143;   // 0.56

// The value's font made smaller, half a pixel at a time, until the text fits or the font is 8 px.
float fittedValueHeight(const juce::String& text, float width)
{
    auto font = fontForRole(roleValue);
    // Stops at 8 px even if the text is still too wide; drawText then shortens it with an
    // ellipsis.
    while (glyphArrangementWidth(font, text) > width && font.getHeight() > smallestValueFont)
        font.setHeight(font.getHeight() - fontShrinkStep);
    return font.getHeight();
}
} // namespace

ValueChip::TextLayout ValueChip::layoutText() const
{
    TextLayout layout;
    const int h = getHeight();
    const int textWidth = std::max(getWidth() - 2 * textInset, 0);
    int available = textWidth;

    // With arrows shown, textWidth is at least 15, so the column is 10 and the gap 4, and 14 px
    // are taken. For a chip 100 wide, textWidth is 84, available 70, and the arrow centre x is 8 +
    // 74 + 5 = 87.
    layout.arrowsShown = showStepArrows && ! isChoice() && ! isOnOff() && textWidth > 14;
    if (layout.arrowsShown)
    {
        const int column = std::min(arrowColumnWidth, textWidth);
        available -= column + std::min(arrowGap, textWidth - column);
        layout.arrowCentre = {textInset + (textWidth - column) + column / 2, h / 2};
    }

    const auto value = displayText();
    const int labelWidth = label.isEmpty() ? 0 : styledTextWidth(roleCaption, label);
    const int valueWidth = styledTextWidth(roleValue, value);
    // The unshrunk value font; only the first branch keeps it, since the label and value already
    // fit.
    layout.valueFontHeight = fontForRole(roleValue).getHeight();

    // One row: label on the left, then the value, with textInset between them.
    if (label.isNotEmpty() && valueWidth + textInset + labelWidth <= available)
    {
        const int labelSpan = std::min(labelWidth + textInset, available);
        layout.labelShown = true;
        layout.labelRole = roleCaption;
        layout.labelArea = {textInset, 0, labelSpan, h};
        layout.valueArea = {textInset + labelSpan, 0, available - labelSpan, h};
    }
    else if (label.isNotEmpty() && h >= twoRowMinimumHeight)
    {
        // The 14 px keep the centred value clear of the arrow column, matching the one-row arrow
        // allowance.
        const int valueSpan = layout.arrowsShown ? textWidth - twoRowArrowAllowance : textWidth;
        layout.labelShown = true;
        layout.labelRole = roleSmallCaption;
        layout.labelArea = {textInset, 0, textWidth, std::min(labelRowHeight, h)};
        layout.valueArea = {textInset, labelRowHeight, valueSpan, h - labelRowHeight};
        layout.valueJustification = juce::Justification::centred;
        layout.valueFontHeight = fittedValueHeight(value, static_cast<float>(valueSpan));
    }
    else
    {
        layout.valueArea = {textInset, 0, available, h};
        layout.valueFontHeight = fittedValueHeight(value, static_cast<float>(available));
    }
    return layout;
}

void ValueChip::paintStepArrows(juce::Graphics& g, juce::Point<int> centre) const
{
    // Arrows are brighter while hovered, dragged or focused.
    const bool active = hovered || dragging || hasKeyboardFocus(false);
    g.setColour(themeColours.text.tertiary.withAlpha(active ? arrowAlphaActive : arrowAlphaIdle));

    const auto cx = static_cast<float>(centre.x);
    const auto cy = static_cast<float>(centre.y);
    juce::Path arrows;
    // Two triangles 6 px wide, apexes 5 px above and below the centre, with bases 2 px apart.
    arrows.addTriangle(cx, cy - 5.0f, cx + 3.0f, cy - 1.0f, cx - 3.0f, cy - 1.0f);
    arrows.addTriangle(cx, cy + 5.0f, cx + 3.0f, cy + 1.0f, cx - 3.0f, cy + 1.0f);
    g.fillPath(arrows);
}

void ValueChip::paintText(juce::Graphics& g, const TextLayout& layout) const
{
    if (layout.labelShown)
    {
        g.setColour(themeColours.text.secondary);
        g.setFont(fontForRole(layout.labelRole));
        g.drawText(styledText(layout.labelRole, label), layout.labelArea, juce::Justification::centredLeft, true);
    }

    auto valueFont = fontForRole(roleValue);
    valueFont.setHeight(layout.valueFontHeight);
    g.setFont(valueFont);
    g.setColour(isEnabled() ? themeColours.control.text : themeColours.text.disabled);
    g.drawText(displayText(), layout.valueArea, layout.valueJustification, true);
}

void ValueChip::paint(juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    const auto bounds = getLocalBounds().toFloat();
    // A drag hovering over the chip lights the box as if the mouse were over it.
    paintControlBox(g, bounds, hovered || dragHover, dragging, false, hasKeyboardFocus(false), isEnabled());

    if (dragHover)
    {
        g.setColour(overlayToggled);
        g.fillRoundedRectangle(bounds, 2.0f);
        g.setColour(themeColours.accent.modRing);
        g.drawRoundedRectangle(outlineRectangle(bounds), 2.0f, 1.5f);
    }

    // The text is hidden while the inline editor is visible, so the two are never drawn over each
    // other.
    if (inlineEditor == nullptr || ! inlineEditor->isVisible())
    {
        const auto layout = layoutText();
        if (layout.arrowsShown)
            paintStepArrows(g, layout.arrowCentre);
        paintText(g, layout);
    }

    if (lastDroppedSource.isNotEmpty())
    {
        // A 2 px bar along the bottom edge, inset 2 px on each side.
        g.setColour(getLastDroppedColour());
        g.fillRect(2, h - 2, w - 4, 2);
    }
}
} // namespace vastrel::ui::widgets
