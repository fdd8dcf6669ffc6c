/*
 * Paints a card's rounded surface and optional border; colours left unset follow the current theme
 * palette at each paint, while clicks go through to its children.
 */
#include "ui/widgets/SectionFrame.h"

#include "ui/SharedPainters.h"
#include "ui/ThemeColours.h"

namespace vastrel::ui::widgets
{
SectionFrame::SectionFrame()
{
    setInterceptsMouseClicks(false, true);
}

void SectionFrame::paint(juce::Graphics& g)
{
    drawCardSurface(g, getLocalBounds(), fillColour.value_or(themeColours.bg.surface),
                    borderColour.value_or(themeColours.border.hair), cornerRadius, borderThickness);
}

void SectionFrame::resized() {}
} // namespace vastrel::ui::widgets
