/*
 * Stacks one AdsrRow in graph mode above a second AdsrRow in knob mode, both built on the same
 * four parameter IDs, with an optional side component placed left of the knobs. The constructor
 * sets each row's mode, which also starts or stops that row's polling, and installs the default
 * value formatters. resized splits the height so that the knobs keep up to knobAreaHeight and the
 * graph takes the rest.
 */
#include "ui/widgets/AdsrEnvelopeEditor.h"

#include "ui/ValueText.h"

namespace vastrel::ui::widgets
{
AdsrEnvelopeEditor::AdsrEnvelopeEditor(juce::AudioProcessorValueTreeState& state, const juce::String& attackID,
                                       const juce::String& decayID, const juce::String& sustainID,
                                       const juce::String& releaseID)
    : graphRow(std::make_unique<AdsrRow>(state, attackID, decayID, sustainID, releaseID))
    , knobRow(std::make_unique<AdsrRow>(state, attackID, decayID, sustainID, releaseID))
{
    graphRow->setMode(AdsrRow::Mode::graph);
    knobRow->setMode(AdsrRow::Mode::knobs);
    // The knob row gets single-letter captions in place of the full stage names it starts with.
    knobRow->setCaptions("A", "D", "S", "R");
    addAndMakeVisible(*graphRow);
    addAndMakeVisible(*knobRow);
    setDefaultAdsrFormatters();
}

AdsrEnvelopeEditor::~AdsrEnvelopeEditor()
{
    // The owner of the side component may have deleted it already (the safe pointer is then null).
    if (sideComponent != nullptr && sideComponent->getParentComponent() == this)
        removeChildComponent(sideComponent.getComponent());
}

void AdsrEnvelopeEditor::setDefaultAdsrFormatters()
{
    const auto time = [](double seconds) { return formatTime(seconds, 1, 0); };
    knobRow->getKnob(0).setValueFormatter(time);
    knobRow->getKnob(1).setValueFormatter(time);
    knobRow->getKnob(2).setValueFormatter([](double level) { return formatPercent(level, 1); });
    knobRow->getKnob(3).setValueFormatter(time);
}

void AdsrEnvelopeEditor::setSideComponent(juce::Component* side)
{
    // A side component that has since moved into another parent is left where it is.
    if (sideComponent != nullptr && sideComponent->getParentComponent() == this)
        removeChildComponent(sideComponent.getComponent());
    sideComponent = side;
    if (side != nullptr)
        addAndMakeVisible(*side);
    // Lays out again at once so that the new side component gets its bounds.
    resized();
}

void AdsrEnvelopeEditor::resized()
{
    const int w = getWidth(), h = getHeight();
    if (w <= 0 || h <= 0)
        return;

    // For example, h = 240 gives a 144 px graph, an 8 px gap, knobTop 152 and 88 px of knobs; with
    // h = 96 the graph is 0 high, there is no gap and the knobs fill all 96 px.
    const int graphHeight = std::max(h - knobAreaHeight, 0);
    graphRow->setBounds(0, 0, w, graphHeight);

    // The knobs take the bottom 96 px (all of it in a shorter editor), less the gap under a graph.
    const int gap = graphHeight > 0 ? rowGap : 0;
    const int knobTop = graphHeight + gap;
    const int knobHeight = std::max(h - knobTop, 0);

    int x = 0;
    if (sideComponent != nullptr)
    {
        // With w = 300 and knobHeight 88, the side is 52 × 88 at the knobs' top and the knob row
        // starts at x = 60. A width below 52 gives the side all of it and no gap, so x never
        // passes w.
        const int sideW = std::min(w, sideWidth);
        const int sideH = std::min(knobHeight, knobAreaHeight);
        sideComponent->setBounds(0, knobTop + (knobHeight - sideH) / 2, sideW, sideH);
        x = sideW + std::min(sideGap, w - sideW);
    }
    knobRow->setBounds(x, knobTop, w - x, knobHeight);
}
} // namespace vastrel::ui::widgets
