#pragma once

#include <juce_core/juce_core.h>

namespace vastrel
{
class VastrelAudioProcessor;
}

namespace vastrel::ui::widgets
{
class KnobWidget;
}

namespace vastrel::ui::matrix
{
// Binds a knob to the modulation of one destination and to MIDI learn of its parameter: registers
// it (live-component registry), accepts dropped sources, offers "Modulate from", the summary,
// "Remove modulation", the ring's depth, "MIDI learn" and "Reveal in matrix". The callbacks hold
// the processor, which outlives every knob. Calling it again on a knob replaces all of that.
void wireKnob(widgets::KnobWidget& knob, VastrelAudioProcessor& processor, const juce::String& parameterID,
              int destination);

// The one call of the editor's 50 ms timer: the processor's own wired knobs get their ring, the
// position dot where the voice's slot values put them now, the MIDI-learn pulse as the processor
// is armed, and their expired matrix pulses ended. A knob repaints only when something it shows
// changed. Knobs of other processors are left alone.
void refreshKnobModulationIndicators(VastrelAudioProcessor& processor);
} // namespace vastrel::ui::matrix
