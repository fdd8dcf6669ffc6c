/*
 * Paints a tab as a toggling button inside the shared control box, with centred upper-case text.
 */
#include "ui/widgets/TabButton.h"

#include "ui/SharedPainters.h"
#include "ui/TextStyles.h"
#include "ui/ThemeColours.h"

namespace vastrel::ui::widgets
{
TabButton::TabButton(const juce::String& buttonText) : juce::Button(buttonText)
{
    // Unlike the footer's button, a click toggles the state here; the owner decides which tab
    // stays selected.
    setClickingTogglesState(true);
    setSize(defaultWidth, defaultHeight);
    setWantsKeyboardFocus(true);
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
    setTitle(buttonText);
}

void TabButton::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    const bool toggled = getToggleState();
    paintControlBox(g, getLocalBounds().toFloat(), highlighted, down, toggled, hasKeyboardFocus(false), isEnabled());

    // Disabled wins over hover and selection, which share the primary text colour.
    if (! isEnabled())
        g.setColour(themeColours.text.disabled);
    else if (highlighted || toggled)
        g.setColour(themeColours.text.primary);
    else
        g.setColour(themeColours.text.secondary);

    g.setFont(fontForRole(roleSectionHeader));
    g.drawText(getButtonText().toUpperCase(), getLocalBounds(), juce::Justification::centred, true);
}
} // namespace vastrel::ui::widgets
