#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

namespace vastrel
{
class VastrelAudioProcessor;
}

namespace vastrel::ui::widgets
{
class OscCard;
class DetuneBar;
class SourceUtilityStrip;
class VoiceFilterPanel;
class AmpEnvelopePanel;
class DriveCard;
class LfoCard;
} // namespace vastrel::ui::widgets

namespace vastrel::ui::views
{
// The synth page: the eight section cards on a fixed grid with 12 px gutters, in the canvas' own
// coordinates and whatever the canvas' size. The editor gives it 1284 × 636 (two rows of 312);
// the drive card is 420 high and the canvas clips its lower 108 px, so it looks as high as its
// neighbours. The cards bind themselves to the processor; the canvas holds no other state.
class SingleCanvasView : public juce::Component
{
public:
    // The cards in member (and painting) order.
    enum Card
    {
        osc1Card,
        osc2Card,
        detuneCard,
        sourceStrip,
        filterCard,
        ampEnvelopeCard,
        driveCard,
        lfoCard,
        cardCount
    };

    // Each card's bounds, by Card; resized() places the cards from this table.
    static const std::array<juce::Rectangle<int>, cardCount>& cardBounds();

    // A canvas narrower or lower than this lays nothing out.
    static constexpr int minimumSide = 8;

    explicit SingleCanvasView(VastrelAudioProcessor& processor);
    ~SingleCanvasView() override;

    juce::Component& getCard(Card card) const;
    widgets::OscCard& getOscCard(int oscillator) const { return oscillator == 2 ? *osc2 : *osc1; }
    widgets::DetuneBar& getDetuneBar() const { return *detune; }
    widgets::SourceUtilityStrip& getSourceStrip() const { return *source; }
    widgets::VoiceFilterPanel& getFilterCard() const { return *filter; }
    widgets::AmpEnvelopePanel& getAmpEnvelopeCard() const { return *ampEnvelope; }
    widgets::DriveCard& getDriveCard() const { return *drive; }
    widgets::LfoCard& getLfoCard() const { return *lfo; }

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    // Declared in building order, so they are deleted in reverse (the LFO card first).
    std::unique_ptr<widgets::OscCard> osc1;
    std::unique_ptr<widgets::OscCard> osc2;
    std::unique_ptr<widgets::DetuneBar> detune;
    std::unique_ptr<widgets::SourceUtilityStrip> source;
    std::unique_ptr<widgets::VoiceFilterPanel> filter;
    std::unique_ptr<widgets::AmpEnvelopePanel> ampEnvelope;
    std::unique_ptr<widgets::DriveCard> drive;
    std::unique_ptr<widgets::LfoCard> lfo;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SingleCanvasView)
};
} // namespace vastrel::ui::views
