#include "ui/EditorStandIns.h"

#include "ui/TextStyles.h"
#include "ui/ThemeColours.h"

namespace vastrel::ui::standins
{
namespace
{
// The one-pixel border lies on the area's edge. The caption is inset 8 pixels and ends in an
// ellipsis if the name is too long for the area.
void drawStandInFrame(juce::Graphics& g, juce::Rectangle<int> area, const juce::String& name)
{
    g.setColour(themeColours.border.hair);
    g.drawRect(area, 1);
    g.setColour(themeColours.text.disabled);
    g.setFont(fontForRole(roleSmallCaption));
    g.drawText(styledText(roleSmallCaption, name), area.reduced(8), juce::Justification::topLeft, true);
}
} // namespace

CanvasStandIn::CanvasStandIn(VastrelAudioProcessor&) {}

void CanvasStandIn::paint(juce::Graphics& g)
{
    g.fillAll(themeColours.bg.ground);

    struct Card
    {
        const char* name;
        juce::Rectangle<int> bounds;
    };
    // The bounds are absolute and do not follow the component's size. DRIVE is 420 tall, so it
    // reaches y 744, while the other second-row cards end at 636.
    const Card cards[] = {
        {"OSC 1", {0, 0, 420, 312}},          {"OSC LINK", {432, 0, 204, 312}}, {"OSC 2", {648, 0, 420, 312}},
        {"SUB / NOISE", {1080, 0, 204, 312}}, {"FILTER", {0, 324, 528, 312}},   {"AMP ENV", {540, 324, 312, 312}},
        {"DRIVE", {864, 324, 204, 420}},      {"LFO", {1080, 324, 204, 312}},
    };
    for (const auto& card : cards)
    {
        g.setColour(themeColours.bg.surface);
        g.fillRoundedRectangle(card.bounds.toFloat(), 4.0f);
        drawStandInFrame(g, card.bounds, juce::String(card.name) + " (stand-in)");
    }
}
} // namespace vastrel::ui::standins
