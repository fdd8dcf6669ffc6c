#pragma once

#include "engine/ModMatrix.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace vastrel
{
class VastrelAudioProcessor;
}

namespace vastrel::ui::matrix
{
// Controls meet the parameters and the modulation slots here. Destination codes and source
// indices are positions in the processor's choice lists (0 is "off"); a slot n is the parameters
// mod<n>Source, mod<n>Dest, mod<n>Amount and matrix<n>Curve. Message thread only. Every write is a
// host change gesture of its own, and nothing here writes a value outside the parameter's range or
// one that is not finite.

constexpr int modulationSlotCount = numModSlots;

// The amount a new route starts with, and the magnitude below which an amount counts as zero.
constexpr float newRouteAmount = 0.35f;
constexpr float zeroAmountThreshold = 0.001f;

// "Velocity", "Key", "Mod wheel", "Aftertouch", "LFO 1", "DCW env osc 1", "DCW env osc 2": the
// names of sources 1 to 7, position i standing for source i + 1.
extern const juce::StringArray modSourceDisplayNames;

// Binds the slider to the parameter (range, reset value, host gestures for drags). For an ID that
// names no parameter the attachment holds no binding and the slider stays as it was.
std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>
makeSliderAttachment(juce::AudioProcessorValueTreeState& state, const juce::String& parameterID, juce::Slider& slider);

// The index of a choice parameter (its value rounded to the nearest integer); -1 when the ID names
// no choice parameter.
int choiceIndex(const juce::AudioProcessorValueTreeState& state, const juce::String& parameterID);

// Sets a choice parameter with at least two choices to the index (clamped to its choices), as one
// gesture; nothing for any other ID.
void setChoiceIndex(juce::AudioProcessorValueTreeState& state, const juce::String& parameterID, int index);

// Sets the parameter to the legal value nearest x, as one gesture; nothing for a missing parameter or
// an x that is not finite.
void setParameterRealValue(juce::AudioProcessorValueTreeState& state, const juce::String& parameterID, double x);

// The parameter's current real value: its normalised value clamped to 0..1, converted and snapped
// to a legal value.
float realValueOf(const juce::RangedAudioParameter& parameter);

// "mod<slot>Amount", or null for a slot of 0 or less (or one the layout lacks).
juce::RangedAudioParameter* amountParameterForSlot(VastrelAudioProcessor& processor, int slot);

// Gives the slot's amount the new-route amount when it counts as zero; leaves any other alone.
void ensureModAmount(juce::AudioProcessorValueTreeState& state, int slot);

// The one rule that routes a source to a destination, for knobs, value chips and source chips:
// the first slot aimed at the destination takes the source (keeping a non-zero amount), else the
// first slot without a source becomes (source, destination, 0.35). False, with nothing written, for
// a source or destination outside the choice lists or "off", and when every slot is in use elsewhere.
bool assignModulation(juce::AudioProcessorValueTreeState& state, int sourceIndex, int destination);

// Every slot aimed at the destination loses its source and amount; it keeps destination and curve.
void removeModulationForDestination(VastrelAudioProcessor& processor, int destination);

// "Modulating: LFO 1 · +35 %" for the first slot with a source aimed at the destination; empty
// when there is none.
juce::String modulationSummaryText(VastrelAudioProcessor& processor, int destination);
} // namespace vastrel::ui::matrix

namespace vastrel::ui::hidden
{
// The item IDs of a choice submenu start here, above the IDs of the knob's own menu, which is
// where owners add these submenus (a menu ignores the action of an item whose ID is 0).
constexpr int choiceSubmenuFirstItemId = 10001;

// Adds a submenu titled "<title>  ·  <current choice>" that sets the choice parameter (one gesture a
// pick, the current choice ticked); nothing for an ID that names no choice parameter.
void addChoiceSubmenu(juce::PopupMenu& menu, juce::AudioProcessorValueTreeState& state, const juce::String& parameterID,
                      const juce::String& title);
} // namespace vastrel::ui::hidden
