/*
 * Sets the font and the colour on g itself, so both stay set for whatever the caller draws next.
 */
#include "ui/views/BrowserText.h"

#include "ui/TextStyles.h"

namespace vastrel::ui::views::browser
{
void drawRoleText(juce::Graphics& g, int role, juce::Colour colour, const juce::String& text, juce::Rectangle<int> area,
                  juce::Justification justification)
{
    g.setFont(fontForRole(role));
    g.setColour(colour);
    g.drawText(text, area, justification, true);
}
} // namespace vastrel::ui::views::browser
