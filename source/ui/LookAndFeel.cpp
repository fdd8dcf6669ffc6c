#include "ui/LookAndFeel.h"

#include "ui/SharedPainters.h"
#include "ui/TextStyles.h"
#include "ui/ThemeColours.h"

namespace vastrel::ui
{
namespace
{
// Short or shouting labels ("OK", "LOAD", "✕") read as captions; longer ones as body text.
bool looksLikeCaption(const juce::String& text)
{
    const int length = text.length();
    return length <= 2 || (length <= 5 && text == text.toUpperCase());
}

// An alert keeps an 80 px column left of its text for its icon (juce::AlertWindow's layout) and
// starts its text 30 px from the top (LookAndFeel_V4's drawing).
constexpr float alertIconColumn = 80.0f;
constexpr float alertTextTop = 30.0f;
constexpr float alertIconSide = 48.0f;
constexpr float alertIconMargin = 8.0f;

// JUCE's icons, scaled into the area: a warning triangle with "!", or a disc with "i" or "?", the
// sign cut out of the shape, in V4's colours.
void drawAlertIcon(juce::Graphics& g, juce::MessageBoxIconType type, juce::Rectangle<float> area)
{
    juce::Path icon;
    juce::Colour colour;
    juce::juce_wchar sign;
    if (type == juce::MessageBoxIconType::WarningIcon)
    {
        icon.addTriangle(area.getCentreX(), area.getY(), area.getRight(), area.getBottom(), area.getX(),
                         area.getBottom());
        icon = icon.createPathWithRoundedCorners(3.0f);
        colour = juce::Colour(0x66ff2a00);
        sign = '!';
    }
    else
    {
        icon.addEllipse(area);
        colour = juce::Colour(0xff00b0b9).withAlpha(0.4f);
        sign = type == juce::MessageBoxIconType::InfoIcon ? 'i' : '?';
    }

    // The sign sits low in the triangle, where it is wide enough to hold it.
    const auto signArea = type == juce::MessageBoxIconType::WarningIcon
                              ? area.withTrimmedTop(area.getHeight() * 0.3f).reduced(0.0f, area.getHeight() * 0.06f)
                              : area.reduced(area.getHeight() * 0.15f);
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText(juce::Font(signArea.getHeight(), juce::Font::bold), juce::String::charToString(sign),
                         signArea.getX(), signArea.getY(), signArea.getWidth(), signArea.getHeight(),
                         juce::Justification::centred, 1);
    glyphs.createPath(icon);

    icon.setUsingNonZeroWinding(false);
    g.setColour(colour);
    g.fillPath(icon);
}

// The x of the chevron's tip: 14 px in from the right edge, 8 px when compact.
float comboChevronTipX(int width, bool compact)
{
    return static_cast<float>(width - (compact ? 8 : 14));
}
} // namespace

const juce::Identifier LookAndFeel::compactChoiceProperty{"vastrel.compactChoice"};

bool LookAndFeel::isCompactChoice(const juce::ComboBox& box)
{
    return static_cast<bool>(box.getProperties()[compactChoiceProperty]);
}

void LookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                       bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    paintControlBox(g, button.getLocalBounds().toFloat(), shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown,
                    button.getToggleState(), button.hasKeyboardFocus(false), button.isEnabled());
}

juce::Font LookAndFeel::getTextButtonFont(juce::TextButton& button, int buttonHeight)
{
    if (buttonHeight >= 25 && ! looksLikeCaption(button.getButtonText()))
        return fontForRole(roleBody);

    auto font = fontForRole(roleCaption);
    // Very short buttons get a smaller caption so it keeps some room above and below.
    if (buttonHeight < 20)
        font.setHeight(static_cast<float>(std::max(8, buttonHeight - 8)));
    return font;
}

void LookAndFeel::drawButtonText(juce::Graphics& g, juce::TextButton& button, bool shouldDrawButtonAsHighlighted, bool)
{
    if (! button.isEnabled())
        g.setColour(themeColours.text.disabled);
    else if (shouldDrawButtonAsHighlighted || button.getToggleState())
        g.setColour(themeColours.control.text);
    else
        g.setColour(themeColours.text.secondary);

    // The fonts draw "✕" a few pixels wide: a way out must be seen at a glance.
    if (button.getButtonText() == crossButtonText())
    {
        g.fillPath(crossPath(button.getLocalBounds().toFloat().getCentre()));
        return;
    }

    g.setFont(getTextButtonFont(button, button.getHeight()));
    const juce::Rectangle<int> area(8, 0, std::max(0, button.getWidth() - 16), std::max(0, button.getHeight()));
    g.drawFittedText(button.getButtonText(), area, juce::Justification::centred, 1);
}

juce::Rectangle<float> LookAndFeel::alertIconArea(const juce::AlertWindow& alert)
{
    const auto inside = alert.getLocalBounds().reduced(1).toFloat();
    const float side = juce::jlimit(0.0f, alertIconSide, inside.getBottom() - alertIconMargin - alertTextTop);
    return {inside.getX() + (alertIconColumn - side) * 0.5f, alertTextTop, side, side};
}

void LookAndFeel::drawAlertBox(juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>&,
                               juce::TextLayout& textLayout)
{
    // LookAndFeel_V4's box and text, with the icon moved inside: V4 draws it larger than the
    // window's corner, cut off at the top and left edges and reaching under the title.
    constexpr float cornerSize = 4.0f;
    g.setColour(alert.findColour(juce::AlertWindow::outlineColourId));
    g.drawRoundedRectangle(alert.getLocalBounds().toFloat(), cornerSize, 2.0f);

    const auto inside = alert.getLocalBounds().reduced(1);
    g.reduceClipRegion(inside);
    g.setColour(alert.findColour(juce::AlertWindow::backgroundColourId));
    g.fillRoundedRectangle(inside.toFloat(), cornerSize);

    const auto type = alert.getAlertType();
    const bool hasIcon = type != juce::MessageBoxIconType::NoIcon;
    if (hasIcon)
        drawAlertIcon(g, type, alertIconArea(alert));

    g.setColour(alert.findColour(juce::AlertWindow::textColourId));
    const int textLeft = inside.getX() + (hasIcon ? static_cast<int>(alertIconColumn) : 0);
    const juce::Rectangle<int> textBounds(textLeft, static_cast<int>(alertTextTop), inside.getWidth(),
                                          inside.getHeight() - getAlertWindowButtonHeight() - 20);
    textLayout.draw(g, textBounds.toFloat());
}

juce::Font LookAndFeel::getAlertWindowTitleFont()
{
    return fontForRole(roleCardTitle);
}

juce::Font LookAndFeel::getAlertWindowMessageFont()
{
    return fontForRole(roleBody);
}

juce::Font LookAndFeel::getAlertWindowFont()
{
    return fontForRole(roleBody);
}

juce::Font LookAndFeel::getPopupMenuFont()
{
    return fontForRole(roleBody);
}

void LookAndFeel::drawComboBox(juce::Graphics& g, int width, int height, bool isButtonDown, int, int, int, int,
                               juce::ComboBox& box)
{
    paintControlBox(g, juce::Rectangle<int>(width, height).toFloat(), box.isMouseOverOrDragging(), isButtonDown, false,
                    box.hasKeyboardFocus(false), box.isEnabled());

    const float tipX = comboChevronTipX(width, isCompactChoice(box));
    const float middle = static_cast<float>(height) * 0.5f;
    juce::Path chevron;
    chevron.startNewSubPath(tipX - 4.0f, middle - 2.0f);
    chevron.lineTo(tipX, middle + 2.0f);
    chevron.lineTo(tipX + 4.0f, middle - 2.0f);

    g.setColour(box.isEnabled() ? themeColours.control.text : themeColours.text.disabled);
    g.strokePath(chevron, juce::PathStrokeType(1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

juce::Font LookAndFeel::getComboBoxFont(juce::ComboBox&)
{
    return fontForRole(roleValue);
}

void LookAndFeel::positionComboBoxText(juce::ComboBox& box, juce::Label& label)
{
    if (isCompactChoice(box))
    {
        label.setBounds(4, 1, box.getWidth() - 14, box.getHeight() - 2);
        label.setFont(fontForRole(roleSmallCaption));
    }
    else
    {
        label.setBounds(8, 1, box.getWidth() - 30, box.getHeight() - 2);
        label.setFont(getComboBoxFont(box));
    }
    label.setJustificationType(box.getJustificationType());
}

juce::Font LookAndFeel::getLabelFont(juce::Label& label)
{
    return label.getFont();
}

juce::Font LookAndFeel::getSliderPopupFont(juce::Slider&)
{
    return fontForRole(roleValue);
}
} // namespace vastrel::ui
