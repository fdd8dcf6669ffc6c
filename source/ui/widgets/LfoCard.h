#pragma once

#include "ui/widgets/CardKnob.h"
#include "ui/widgets/ChoiceDropdown.h"
#include "ui/widgets/CoalescedParameterListener.h"
#include "ui/widgets/HeaderChoice.h"
#include "ui/widgets/KnobRow.h"
#include "ui/widgets/LfoPreviewStrip.h"
#include "ui/widgets/SectionFrame.h"
#include "ui/widgets/SectionTitle.h"
#include "ui/widgets/SourceChip.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <optional>

namespace vastrel
{
class VastrelAudioProcessor;
}

namespace vastrel::ui::widgets
{
// The "LFO" card: free or synced mode, the moving preview, RATE and DEPTH, the shape, and the
// LFO's source chip for routing it by menu or by dragging. In sync mode RATE reads as the tempo
// division its position selects ("1/8"), as the voice reads it.
class LfoCard : public SectionFrame
{
public:
    static constexpr int maxModeChoiceWidth = 54;

    enum KnobIndex
    {
        rateKnob = 0,
        depthKnob = 1
    };
    static const std::array<CardKnobSpec, 2> knobSpecs;

    // Where the children go in a card of the given size; resized() lays them out from this. The
    // mode dropdown's width depends on its widest item.
    struct Layout
    {
        juce::Rectangle<int> title, modeChoice, preview, knobRow, shapeChoice, sourceChip;
    };
    static Layout layoutFor(int width, int height, int modeIdealWidth);

    LfoCard(juce::AudioProcessorValueTreeState& state, VastrelAudioProcessor& processor);
    ~LfoCard() override;

    // RATE's text for a rate in Hz: the division label in sync mode, else "1.00 Hz" / "12.5 Hz".
    static juce::String formatRate(juce::AudioProcessorValueTreeState& state, double hz);
    // In sync mode, the rate in Hz that picks the division a typed text names ("1/16"); nothing in
    // free mode or for any other text, which the knob then reads as a rate.
    static std::optional<double> readRate(juce::AudioProcessorValueTreeState& state, const juce::String& text);

    SectionTitle& getTitleComponent() noexcept { return title; }
    SourceChip& getSourceChip() noexcept { return sourceChip; }
    LfoPreviewStrip& getPreview() noexcept { return preview; }
    ChoiceDropdown& getShapeChoice() noexcept { return shapeChoice; }
    HeaderChoice& getModeChoice() noexcept { return modeChoice; }
    KnobWidget& getKnob(int index) { return knobs[static_cast<size_t>(index)].get(); }
    KnobRow& getKnobRow() noexcept { return knobRow; }
    bool isRateRefreshPending() const noexcept { return syncListener.isRefreshPending(); }

    void resized() override;

private:
    SectionTitle title{"LFO"};
    SourceChip sourceChip{"lfo1", "LFO"};
    LfoPreviewStrip preview;
    ChoiceDropdown shapeChoice;
    HeaderChoice modeChoice;
    std::array<CardKnob, 2> knobs;
    KnobRow knobRow{CardKnob::sizeKind};
    // A mode switch changes RATE's kind of text but not its value, so the knob would not repaint
    // by itself.
    CoalescedParameterListener syncListener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LfoCard)
};
} // namespace vastrel::ui::widgets
