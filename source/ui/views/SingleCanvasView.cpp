/*
 * Builds the synth page's eight cards, each bound to the processor or its parameter state, and
 * places them from one fixed table. The constructor adds the cards as children in Card order,
 * getCard maps an enum value to the component it owns, and resized gives each card its table
 * rectangle. paint only fills the ground colour, so the cards draw everything else.
 */
#include "ui/views/SingleCanvasView.h"

#include "processor/VastrelAudioProcessor.h"
#include "ui/ThemeColours.h"
#include "ui/widgets/AmpEnvelopePanel.h"
#include "ui/widgets/DetuneBar.h"
#include "ui/widgets/DriveCard.h"
#include "ui/widgets/LfoCard.h"
#include "ui/widgets/OscCard.h"
#include "ui/widgets/SourceUtilityStrip.h"
#include "ui/widgets/VoiceFilterPanel.h"

namespace vastrel::ui::views
{
const std::array<juce::Rectangle<int>, SingleCanvasView::cardCount>& SingleCanvasView::cardBounds()
{
    // A function-local static, built on the first call and shared by every canvas. The grid
    // follows the 12 px gutters: the second row starts at 324 = 312 + 12, and the columns start at
    // 0, 432 = 420 + 12, 648 = 432 + 204 + 12 and 1080 = 648 + 420 + 12.
    static const std::array<juce::Rectangle<int>, cardCount> bounds{{
        {0, 0, 420, 312},     // OSC 1
        {648, 0, 420, 312},   // OSC 2
        {432, 0, 204, 312},   // OSC LINK
        {1080, 0, 204, 312},  // SUB and NOISE
        {0, 324, 528, 312},   // FILTER
        {540, 324, 312, 312}, // AMP ENV
        {864, 324, 204, 420}, // DRIVE: its lower 108 px lie below the canvas
        {1080, 324, 204, 312} // LFO
    }};
    return bounds;
}

SingleCanvasView::SingleCanvasView(VastrelAudioProcessor& processor)
    : osc1(std::make_unique<widgets::OscCard>(processor, 1))
    , osc2(std::make_unique<widgets::OscCard>(processor, 2))
    , detune(std::make_unique<widgets::DetuneBar>(processor.apvts))
    , source(std::make_unique<widgets::SourceUtilityStrip>(processor))
    , filter(std::make_unique<widgets::VoiceFilterPanel>(processor.apvts, processor))
    , ampEnvelope(std::make_unique<widgets::AmpEnvelopePanel>(processor.apvts))
    , drive(std::make_unique<widgets::DriveCard>(processor.apvts, processor))
    , lfo(std::make_unique<widgets::LfoCard>(processor.apvts, processor))
{
    // Adding in enum order sets the painting order, so a later card is drawn over an earlier one
    // where they overlap.
    for (int card = 0; card < cardCount; ++card)
        addAndMakeVisible(getCard(static_cast<Card>(card)));
}

SingleCanvasView::~SingleCanvasView() = default;

juce::Component& SingleCanvasView::getCard(Card card) const
{
    // Rebuilt on each call; its order must match the Card enum, since the enum's value is the
    // index, so card must be below cardCount.
    const std::array<juce::Component*, cardCount> cards{osc1.get(),   osc2.get(),        detune.get(), source.get(),
                                                        filter.get(), ampEnvelope.get(), drive.get(),  lfo.get()};
    return *cards[static_cast<size_t>(card)];
}

void SingleCanvasView::paint(juce::Graphics& g)
{
    g.fillAll(themeColours.bg.ground);
}

void SingleCanvasView::resized()
{
    // A canvas below minimumSide on either side leaves the cards at their previous bounds.
    if (getWidth() < minimumSide || getHeight() < minimumSide)
        return;
    for (int card = 0; card < cardCount; ++card)
        getCard(static_cast<Card>(card)).setBounds(cardBounds()[static_cast<size_t>(card)]);
}
} // namespace vastrel::ui::views
