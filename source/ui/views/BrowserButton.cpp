/*
 * Paints the browser's buttons, picking one of four looks from the kind fixed at construction:
 * LOAD is a solid accent block with dark text, the favourite is a star that is outlined or filled
 * by its toggle state, the close button is a cross, and any other kind is a boxed caption in
 * capitals. Each look checks enabled first, so a disabled button shows the disabled colour
 * whatever its hover or toggle state. Keyboard focus is handed to paintControlBox, except on LOAD,
 * which swaps its outline for a focus-coloured one.
 */
#include "ui/views/BrowserButton.h"

#include "ui/SharedPainters.h"
#include "ui/TextStyles.h"
#include "ui/ThemeColours.h"
#include "ui/views/BrowserText.h"

namespace vastrel::ui::views::browser
{
namespace
{
// Corner radius shared by LOAD's fill and its outline.
constexpr float cornerRadius = 2.0f;
// The star's points reach 10 px from the centre and its notches 4 px, so the whole star is about
// 20 px across.
constexpr float starOuterRadius = 10.0f;
constexpr float starInnerRadius = 4.0f;
} // namespace

BrowserButton::BrowserButton(int buttonKind, const juce::String& buttonText)
    : juce::Button(buttonText), kind(buttonKind)
{
    // Only the favourite kind flips its own toggle state on a click; every other kind stays a
    // momentary button.
    if (kind == favouriteKind)
        setClickingTogglesState(true);
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
    // The favourite's accessible title is a fixed phrase instead of its button text; the other
    // kinds use their text.
    setTitle(kind == favouriteKind ? juce::String("Favourite preset") : buttonText);
}

juce::Path BrowserButton::starPath(juce::Point<float> centre)
{
    juce::Path star;
    // There are ten vertices 36 degrees (0.2 pi) apart, with even k on the outer radius and odd k
    // on the inner one. For k = 0 the angle is -0.5 pi, so the point is (cx, cy - 10), straight up
    // because y grows downwards. For k = 1 the angle is -0.3 pi, a notch 4 px out.
    for (int k = 0; k < 10; ++k)
    {
        const auto angle = (0.2f * float(k) - 0.5f) * juce::MathConstants<float>::pi;
        const auto radius = k % 2 == 0 ? starOuterRadius : starInnerRadius;
        const juce::Point<float> point(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
        if (k == 0)
            star.startNewSubPath(point);
        else
            star.lineTo(point);
    }
    // Joins the last notch back to the top point, so the path both fills and strokes as one
    // outline.
    star.closeSubPath();
    return star;
}

void BrowserButton::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    // An unknown kind falls through to the plain look.
    if (kind == loadKind)
        paintLoad(g, highlighted, down);
    else if (kind == favouriteKind)
        paintFavourite(g, highlighted, down);
    else if (kind == closeKind)
        paintClose(g, highlighted, down);
    else
        paintPlain(g, highlighted, down);
}

void BrowserButton::paintPlain(juce::Graphics& g, bool highlighted, bool down)
{
    const bool enabled = isEnabled();
    // A plain button is never drawn as toggled, so the box shows only hover, press, focus and
    // disabled states.
    paintControlBox(g, getLocalBounds().toFloat(), highlighted, down, false, hasKeyboardFocus(false), enabled);

    const auto& texts = themeColours.text;
    const auto colour = ! enabled ? texts.disabled : highlighted ? texts.primary : texts.secondary;
    drawRoleText(g, roleCaption, colour, getButtonText().toUpperCase(), getLocalBounds(), juce::Justification::centred);
}

// The accent fill ignores isEnabled; only the text colour shows that LOAD is disabled.
void BrowserButton::paintLoad(juce::Graphics& g, bool highlighted, bool down)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto accent = themeColours.accent.primary;
    g.setColour(down ? accent.darker(0.15f) : highlighted ? accent.brighter(0.05f) : accent);
    g.fillRoundedRectangle(bounds, cornerRadius);

    // Inset by half a pixel, so the centre of the stroke sits on pixel centres and the outline is
    // not cut at the component's edges.
    const auto outline = juce::Rectangle<float>(0.5f, 0.5f, bounds.getWidth() - 1.0f, bounds.getHeight() - 1.0f);
    if (hasKeyboardFocus(false))
    {
        g.setColour(themeColours.border.focus);
        g.drawRoundedRectangle(outline, cornerRadius, 2.0f);
    }
    else
    {
        g.setColour(accent);
        g.drawRoundedRectangle(outline, cornerRadius, 1.5f);
    }

    // Ground-coloured text reads against the accent fill.
    const auto colour = isEnabled() ? themeColours.bg.ground : themeColours.text.disabled;
    drawRoleText(g, roleSectionHeader, colour, getButtonText().toUpperCase(), getLocalBounds(),
                 juce::Justification::centred);
}

void BrowserButton::paintFavourite(juce::Graphics& g, bool highlighted, bool down)
{
    const bool enabled = isEnabled();
    const bool toggled = getToggleState();
    paintControlBox(g, getLocalBounds().toFloat(), highlighted, down, toggled, hasKeyboardFocus(false), enabled);

    // Precedence: disabled, then favourited, then hovered, then resting.
    const auto colour = ! enabled     ? themeColours.text.disabled
                        : toggled     ? themeColours.accent.primary
                        : highlighted ? themeColours.text.primary
                                      : themeColours.text.secondary;
    const auto star = starPath(getLocalBounds().toFloat().getCentre());
    g.setColour(colour);
    // Filled when favourited, a 1 px outline when not.
    if (toggled)
        g.fillPath(star);
    else
        g.strokePath(star, juce::PathStrokeType(1.0f));
}

void BrowserButton::paintClose(juce::Graphics& g, bool highlighted, bool down)
{
    const bool enabled = isEnabled();
    paintControlBox(g, getLocalBounds().toFloat(), highlighted, down, false, hasKeyboardFocus(false), enabled);

    const auto& texts = themeColours.text;
    g.setColour(! enabled ? texts.disabled : highlighted ? texts.primary : texts.secondary);
    g.fillPath(crossPath(getLocalBounds().toFloat().getCentre()));
}
} // namespace vastrel::ui::views::browser
