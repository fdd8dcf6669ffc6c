/*
 * Builds a card knob: caption, formatter and attachment first, then modulation wiring only when
 * the parameter maps to a destination index above 0.
 */
#include "ui/widgets/CardKnob.h"

#include "ui/widgets/KnobWiring.h"
#include "ui/widgets/ModulationWiring.h"
#include "ui/widgets/ParameterValueText.h"

namespace vastrel::ui::widgets
{
CardKnob::CardKnob(juce::AudioProcessorValueTreeState& state, VastrelAudioProcessor& processor,
                   const CardKnobSpec& spec, ValueFormatter formatter)
    : knob(sizeKind, spec.bipolar, false)
{
    knob.setLabel(spec.caption);
    knob.setValueFormatter(std::move(formatter));
    attachment = matrix::makeSliderAttachment(state, spec.parameterID, knob);
    // An index of 0 or less means no destination, so that knob gets no modulation or MIDI-learn
    // wiring.
    if (const int destination = destinationIndexForParam(spec.parameterID); destination > 0)
        matrix::wireKnob(knob, processor, spec.parameterID, destination);
}
} // namespace vastrel::ui::widgets
