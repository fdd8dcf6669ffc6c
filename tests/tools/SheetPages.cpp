/*
 * Keeps one process-wide list of page factories filled by PageRegistration constructors, hands out
 * a name-sorted copy of it, and gives pages helpers that colour labels and draw captions with the
 * theme's text roles.
 */
#include "SheetPages.h"

#include "ui/TextStyles.h"
#include "ui/ThemeColours.h"

#include <algorithm>

namespace vastrel::sheet
{
namespace
{
std::vector<Page>& pageList()
{
    // A function-local static, so the list exists before any registering object in another file
    // pushes to it.
    static std::vector<Page> pages;
    return pages;
}
} // namespace

PageRegistration::PageRegistration(const char* name, PageFactory create)
{
    pageList().push_back({juce::String(name), std::move(create)});
}

std::vector<Page> registeredPages()
{
    // Sorts a copy on each call; the list itself keeps registration order.
    auto pages = pageList();
    std::sort(pages.begin(), pages.end(), [](const Page& a, const Page& b) { return a.name < b.name; });
    return pages;
}

void recolourLabels(juce::Component& component)
{
    if (auto* label = dynamic_cast<juce::Label*>(&component))
    {
        const auto text = label->getText().trim();
        label->setColour(juce::Label::textColourId,
                         text == text.toUpperCase() ? ui::themeColours.text.secondary : ui::themeColours.text.tertiary);
    }
    for (auto* child : component.getChildren())
        recolourLabels(*child);
}

void drawLabel(juce::Graphics& g, int role, juce::Colour colour, const juce::String& text, juce::Rectangle<int> area,
               juce::Justification justification)
{
    g.setFont(ui::fontForRole(role));
    g.setColour(colour);
    g.drawText(ui::styledText(role, text), area, justification, true);
}
} // namespace vastrel::sheet
