#pragma once

#include "ui/widgets/AdsrEnvelopeEditor.h"
#include "ui/widgets/BypassablePanel.h"
#include "ui/widgets/CardKnob.h"
#include "ui/widgets/EnableDot.h"
#include "ui/widgets/FilterResponseStrip.h"
#include "ui/widgets/HeaderChoice.h"
#include "ui/widgets/KnobRow.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

namespace vastrel
{
class VastrelAudioProcessor;
}

namespace vastrel::ui::widgets
{
// The "FILTER" card: model, enable dot, the response strip, CUTOFF and RESO, and the filter
// envelope with the ENV amount beside its knobs. While the filter is off the card looks bypassed
// (everything but the enable dot dimmed, so the filter can be switched on again). The look follows
// "filterEnabled" by polling its raw value every 66 ms, whoever changed it, so automation costs the
// audio thread nothing.
class VoiceFilterPanel : public BypassablePanel, public juce::Timer
{
public:
    static constexpr int timerIntervalMs = 66;
    static constexpr int enableDotRateHz = 12;

    // CUTOFF, RESO, ENV: knob index into getKnob().
    enum KnobIndex
    {
        cutoffKnob = 0,
        resoKnob = 1,
        envKnob = 2
    };
    static const std::array<CardKnobSpec, 3> knobSpecs;

    // Where the children go in a card `width` wide; resized() lays them out from this. The model
    // dropdown's width depends on its widest item.
    struct Layout
    {
        juce::Rectangle<int> title, modelChoice, enableDot, responseStrip, knobRow, envelopeEditor;
    };
    static Layout layoutFor(int width, int modelIdealWidth);

    VoiceFilterPanel(juce::AudioProcessorValueTreeState& state, VastrelAudioProcessor& processor);
    ~VoiceFilterPanel() override;

    // Brings the bypassed look in line with "filterEnabled" (active when it is missing).
    void syncEnabledState();

    FilterResponseStrip& getResponseStrip() noexcept { return responseStrip; }
    AdsrEnvelopeEditor& getEnvelopeEditor() noexcept { return envelopeEditor; }
    HeaderChoice& getModelChoice() noexcept { return modelChoice; }
    EnableDot& getEnableDot() noexcept { return enableDot; }
    KnobWidget& getKnob(int index) { return knobs[static_cast<size_t>(index)].get(); }
    KnobRow& getKnobRow() noexcept { return knobRow; }

    void resized() override;
    void timerCallback() override;

private:
    // The dot's "Enable filter." shows as a hover tooltip too.
    class TooltipEnableDot : public EnableDot, public juce::SettableTooltipClient
    {
    public:
        using EnableDot::EnableDot;
    };

    std::atomic<float>* enabledValue = nullptr; // null when the state has no "filterEnabled"
    FilterResponseStrip responseStrip;
    AdsrEnvelopeEditor envelopeEditor;
    HeaderChoice modelChoice;
    TooltipEnableDot enableDot;
    std::array<CardKnob, 3> knobs;
    KnobRow knobRow{CardKnob::sizeKind};
    bool appliedActive = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VoiceFilterPanel)
};
} // namespace vastrel::ui::widgets
