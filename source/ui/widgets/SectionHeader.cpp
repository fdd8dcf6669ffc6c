#include "ui/widgets/SectionHeader.h"

#include "ui/TextStyles.h"
#include "ui/ThemeColours.h"

namespace vastrel::ui::widgets
{
namespace
{
constexpr int actionPadding = 4; // added to the measured action text, and kept before it
} // namespace

SectionHeader::SectionHeader()
{
    setSize(420, barHeight);
}

void SectionHeader::setTitle(const juce::String& newTitle)
{
    title = newTitle;
    repaint();
}

void SectionHeader::setActionText(const juce::String& newActionText)
{
    actionText = newActionText;
    repaint();
}

void SectionHeader::setTitleRole(int role)
{
    if (role == titleRole)
        return;
    titleRole = role;
    repaint();
}

void SectionHeader::showPlainPointer()
{
    setMouseCursor(juce::MouseCursor::NormalCursor);
    setTooltip({});
}

void SectionHeader::mouseMove(const juce::MouseEvent&)
{
    showPlainPointer();
}

void SectionHeader::mouseExit(const juce::MouseEvent&)
{
    showPlainPointer();
}

// The action text is a label only: nothing in the editor acts on a click.
void SectionHeader::mouseDown(const juce::MouseEvent&) {}

juce::Rectangle<int> SectionHeader::actionAreaFor(int height) const
{
    if (actionText.isEmpty())
        return {};

    // A long action text may take at most half the header; it is cut with an ellipsis.
    const int width = std::min(styledTextWidth(roleCaption, actionText) + actionPadding, getWidth() / 2);
    return {getWidth() - width, 0, width, height};
}

juce::Rectangle<int> SectionHeader::titleAreaFor(juce::Rectangle<int> action, int height) const
{
    if (action.isEmpty())
        return {0, 0, getWidth(), height};
    return {0, 0, std::max(0, action.getX() - actionPadding), height};
}

void SectionHeader::paint(juce::Graphics& g)
{
    const int height = std::min(getHeight(), barHeight);
    actionArea = actionAreaFor(height);

    if (! actionText.isEmpty())
    {
        g.setFont(fontForRole(roleCaption));
        g.setColour(themeColours.text.secondary);
        g.drawText(styledText(roleCaption, actionText), actionArea, juce::Justification::centredRight, true);
    }

    g.setFont(fontForRole(titleRole));
    g.setColour(titleRole == roleCardTitle ? themeColours.text.primary : themeColours.text.secondary);
    g.drawText(styledText(titleRole, title), titleAreaFor(actionArea, height), juce::Justification::centredLeft, true);
}
} // namespace vastrel::ui::widgets
