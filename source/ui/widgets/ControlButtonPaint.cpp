/*
 * Paints a control button: the shared control box, then its upper-cased text centred in the
 * button.
 */
#include "ui/widgets/ControlButtonPaint.h"

#include "ui/SharedPainters.h"
#include "ui/TextStyles.h"
#include "ui/ThemeColours.h"

namespace vastrel::ui::widgets
{
void paintControlButton(juce::Graphics& g, juce::Button& button, bool highlighted, bool down, juce::Colour activeText)
{
    const bool toggled = button.getToggleState();
    const bool enabled = button.isEnabled();
    paintControlBox(g, button.getLocalBounds().toFloat(), highlighted, down, toggled, button.hasKeyboardFocus(false),
                    enabled);

    // Disabled wins over everything, so a disabled button stays dim even when toggled or under the
    // mouse. The caller's active colour is used only for highlighted or toggled enabled buttons.
    if (! enabled)
        g.setColour(themeColours.text.disabled);
    else if (highlighted || toggled)
        g.setColour(activeText);
    else
        g.setColour(themeColours.text.secondary);

    g.setFont(fontForRole(roleSectionHeader));
    g.drawText(button.getButtonText().toUpperCase(), button.getLocalBounds(), juce::Justification::centred, true);
}
} // namespace vastrel::ui::widgets
