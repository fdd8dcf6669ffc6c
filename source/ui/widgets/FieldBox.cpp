/*
 * Draws a caption and lays one borrowed component out in a fixed band under it. setContent holds
 * the child through a SafePointer, so a child deleted elsewhere just leaves the box empty, and it
 * lays the child out at once. paint and resized both take their geometry from captionArea, so
 * caption and content share the same side insets. SegmentField only supplies its content at
 * construction.
 */
#include "ui/widgets/FieldBox.h"

#include "ui/TextStyles.h"
#include "ui/ThemeColours.h"

namespace vastrel::ui::widgets
{
namespace
{
constexpr int sideInset = 16;
constexpr int captionTop = 30;
constexpr int captionHeight = 22;
constexpr int contentHeight = 44;
} // namespace

FieldBox::FieldBox(const juce::String& captionText) : caption(captionText) {}

void FieldBox::setContent(juce::Component* newContent)
{
    // Setting the current content again does nothing, so the child is not removed and re-added.
    if (newContent == content.getComponent())
        return;

    if (auto* previous = content.getComponent(); previous != nullptr && previous->getParentComponent() == this)
        removeChildComponent(previous);

    content = newContent;
    if (newContent != nullptr)
        addAndMakeVisible(*newContent);

    resized();
}

juce::Rectangle<int> FieldBox::captionArea() const
{
    const int top = std::min(getHeight(), captionTop);
    // Example: a 40 px box puts the caption at 30 with height 10 and leaves the content 0 px high.
    const int height = std::min(getHeight() - top, captionHeight);
    return {sideInset, top, std::max(0, getWidth() - 2 * sideInset), height};
}

void FieldBox::paint(juce::Graphics& g)
{
    g.setFont(fontForRole(roleSmallCaption));
    g.setColour(themeColours.text.secondary);
    g.drawText(styledText(roleSmallCaption, caption), captionArea(), captionJustification, true);
}

void FieldBox::resized()
{
    auto* component = content.getComponent();
    if (component == nullptr)
        return;

    const auto captionBounds = captionArea();
    const int top = captionBounds.getBottom();
    // In a 96 px box the content spans 52 to 96.
    component->setBounds(sideInset, top, captionBounds.getWidth(),
                         std::max(0, std::min(contentHeight, getHeight() - top)));
}

SegmentField::SegmentField(const juce::String& captionText, juce::Component& segmentContent) : FieldBox(captionText)
{
    setContent(&segmentContent);
}
} // namespace vastrel::ui::widgets
