#pragma once

#include "ui/widgets/KnobWidget.h"
#include "ui/widgets/ValueFormatter.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace vastrel
{
class VastrelAudioProcessor;
}

namespace vastrel::ui::widgets
{
// What one knob of a card edits and shows. Its modulation wiring aims at the parameter's own
// destination (destinationIndexForParam); a parameter no slot reaches is not wired.
struct CardKnobSpec
{
    const char* parameterID;
    const char* caption;
    bool bipolar;
};

// A small knob of a card, bound to its parameter: caption, value text, slider attachment (range,
// reset value, host gestures) and, for a modulatable parameter, the modulation and MIDI-learn
// wiring. The attachment is declared after the knob, so it lets go of the knob before the knob goes.
class CardKnob
{
public:
    static constexpr KnobSize sizeKind = 0;

    CardKnob(juce::AudioProcessorValueTreeState& state, VastrelAudioProcessor& processor, const CardKnobSpec& spec,
             ValueFormatter formatter);

    KnobWidget& get() noexcept { return knob; }
    const KnobWidget& get() const noexcept { return knob; }

private:
    KnobWidget knob;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE(CardKnob)
};
} // namespace vastrel::ui::widgets
