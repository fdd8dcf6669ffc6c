#pragma once

#include "ui/widgets/AdsrEnvelopeEditor.h"
#include "ui/widgets/CoalescedParameterListener.h"
#include "ui/widgets/DcwVisualiser.h"
#include "ui/widgets/KnobRow.h"
#include "ui/widgets/KnobWidget.h"
#include "ui/widgets/SectionFrame.h"
#include "ui/widgets/SectionTitle.h"
#include "ui/widgets/ValueChip.h"
#include "ui/widgets/WaveCell.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

namespace vastrel
{
class VastrelAudioProcessor;
}

namespace vastrel::ui::widgets
{
// The "OSC 1" / "OSC 2" card: one oscillator's wave picker, its wave as the DCW depth bends it, its
// DCW envelope, DCW depth and level knobs, and coarse and fine pitch chips. Everything it shows
// lives in the parameters osc<n>...; the wave cells follow osc<n>Wave whoever changes it.
class OscCard : public SectionFrame
{
public:
    static constexpr int waveCount = 10;
    static constexpr int cardWidth = 420;
    static constexpr int cardHeight = 312;

    // Where every child goes, in card coordinates; resized() places the children from this table.
    struct Layout
    {
        juce::Rectangle<int> title, visualiser, envelope, knobRow, semiChip, fineChip;
        std::array<juce::Rectangle<int>, waveCount> waveCells;
        juce::Rectangle<int> envelopeCaption; // painted, not a child
    };
    static const Layout& layout();

    // `oscillator` is 1 or 2.
    OscCard(VastrelAudioProcessor& processor, int oscillator);
    ~OscCard() override;

    // Lights the cell of the current wave and no other (no notifications).
    void syncWaveSelection();
    // Sets osc<n>Wave to `wave` as one host gesture; nothing when it is already that wave.
    void selectWave(int wave);

    int getOscillator() const noexcept { return oscillator; }
    int getRadioGroupId() const noexcept { return radioGroupId; }
    WaveCell& getWaveCell(int wave) { return *waveCells[static_cast<size_t>(wave)]; }
    DcwVisualiser& getVisualiser() noexcept { return visualiser; }
    AdsrEnvelopeEditor& getEnvelopeEditor() noexcept { return envelope; }
    KnobWidget& getDcwKnob() noexcept { return dcwKnob; }
    KnobWidget& getLevelKnob() noexcept { return levelKnob; }
    KnobRow& getKnobRow() noexcept { return knobRow; }
    ValueChip& getSemiChip() noexcept { return semiChip; }
    ValueChip& getFineChip() noexcept { return fineChip; }
    bool hasPendingWaveSync() const noexcept { return waveListener.isRefreshPending(); }

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    juce::String parameterID(const char* suffix) const;

    juce::AudioProcessorValueTreeState& state;
    const int oscillator;
    const juce::String prefix;
    const int radioGroupId;

    // Children in building order. The attachments follow the knobs they bind, and the wave listener
    // comes last, so that destruction unregisters it first and releases the attachments before
    // their knobs.
    SectionTitle title;
    DcwVisualiser visualiser;
    std::array<std::unique_ptr<WaveCell>, waveCount> waveCells;
    AdsrEnvelopeEditor envelope;
    KnobWidget dcwKnob{0, false};
    KnobWidget levelKnob{0, false};
    KnobRow knobRow{0};
    ValueChip semiChip;
    ValueChip fineChip;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> dcwAttachment, levelAttachment;
    CoalescedParameterListener waveListener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OscCard)
};
} // namespace vastrel::ui::widgets
