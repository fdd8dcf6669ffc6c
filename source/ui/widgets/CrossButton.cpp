/*
 * Turns an existing text button into the cross-shaped close-or-clear control in one call, setting
 * its text, flat colours, keyboard focus, cursor, title, tooltip and help text.
 */
#include "ui/widgets/CrossButton.h"

#include "ui/SharedPainters.h"
#include "ui/ThemeColours.h"

namespace vastrel::ui::widgets
{
void makeCrossButton(juce::TextButton& button, const juce::String& title, const juce::String& helpText)
{
    button.setButtonText(crossButtonText());
    applyFlatButtonColours(button, themeColours.text.secondary, themeColours.text.primary);
    button.setWantsKeyboardFocus(true);
    button.setMouseCursor(juce::MouseCursor::PointingHandCursor);
    button.setTitle(title);
    button.setTooltip(title);
    button.setHelpText(helpText);
}
} // namespace vastrel::ui::widgets
