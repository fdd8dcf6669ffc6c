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
