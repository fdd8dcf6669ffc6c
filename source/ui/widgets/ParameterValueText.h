#pragma once

#include <juce_core/juce_core.h>

namespace vastrel::ui::widgets
{
// The text a value chip shows for a parameter's real value when its owner gave it no formatter
// ("1.25 kHz", "−∞ dB", "+3 st", "35%"); empty for an ID without its own rule.
juce::String formatParameterValue(const juce::String& parameterID, double realValue);

// A signed amount in semitones with one decimal, as the filter envelope's knob and chip show it:
// "+12.0 st", "0.0 st", "-6.5 st".
juce::String formatSemitoneAmount(double semitones);

// The modulation destination code of the parameter a chip edits (1 for filterCutoff ... 22 for
// osc2PulseWidth); 0 for a parameter no slot can modulate.
int destinationIndexForParam(const juce::String& parameterID);
} // namespace vastrel::ui::widgets
