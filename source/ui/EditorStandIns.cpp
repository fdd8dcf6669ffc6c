#include "ui/EditorStandIns.h"

#include "ui/TextStyles.h"
#include "ui/ThemeColours.h"

namespace vastrel::ui::standins
{
namespace
{
void drawStandInFrame(juce::Graphics& g, juce::Rectangle<int> area, const juce::String& name)
{
    g.setColour(themeColours.border.hair);
    g.drawRect(area, 1);
    g.setColour(themeColours.text.disabled);
    g.setFont(fontForRole(roleSmallCaption));
    g.drawText(styledText(roleSmallCaption, name), area.reduced(8), juce::Justification::topLeft, true);
}

void callIfSet(const std::function<void()>& callback)
{
    if (callback)
        callback();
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

MatrixStandIn::MatrixStandIn(VastrelAudioProcessor&)
{
    closeButton.setButtonText(juce::String::fromUTF8("\xe2\x9c\x95"));
    closeButton.setTitle("Close modulation matrix");
    closeButton.onClick = [this] { callIfSet(onClose); };
    addAndMakeVisible(closeButton);
}

void MatrixStandIn::resized()
{
    closeButton.setBounds(getWidth() - 56, 12, 44, 44);
}

void MatrixStandIn::paint(juce::Graphics& g)
{
    g.setColour(themeColours.bg.surface);
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 4.0f);
    g.setColour(themeColours.text.secondary);
    g.setFont(fontForRole(roleCardTitle));
    g.drawText("MODULATION MATRIX", juce::Rectangle<int>(16, 12, 400, 44), juce::Justification::centredLeft, true);
    drawStandInFrame(g, getLocalBounds().withTrimmedTop(68).reduced(12), "routing rows stand-in");
}

} // namespace vastrel::ui::standins
