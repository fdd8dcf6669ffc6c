/*
 * Binds the parameters of an AudioProcessorValueTreeState to the fields the voice reads.
 * bindParameter looks up one ID and packs the state's raw value pointer with the parameter's
 * default in real units and the start, end and skew of its normalisable range. bindVoiceParameters
 * fills a VoiceParameters by calling bindParameter for each scalar field, then each modulation
 * slot, then the four envelope groups. An ID the layout lacks gives a default-constructed
 * BoundParameter instead of a failure, so a missing parameter does not stop the rest from binding.
 */
#include "processor/VoiceParameterBinding.h"

namespace vastrel
{
namespace
{
VoiceParameters::EnvelopeGroup bindEnvelope(const juce::AudioProcessorValueTreeState& state, const juce::String& prefix)
{
    // The braces fill EnvelopeGroup in declaration order, so these four must stay Attack, Decay,
    // Sustain, Release in that member order; prefix "amp" reads "ampAttack", "ampDecay",
    // "ampSustain" and "ampRelease".
    return {bindParameter(state, prefix + "Attack"), bindParameter(state, prefix + "Decay"),
            bindParameter(state, prefix + "Sustain"), bindParameter(state, prefix + "Release")};
}
} // namespace

BoundParameter bindParameter(const juce::AudioProcessorValueTreeState& state, const juce::String& parameterID)
{
    auto* parameter = state.getParameter(parameterID);
    if (parameter == nullptr)
        return {};
    const auto& range = parameter->getNormalisableRange();
    // getDefaultValue is normalised to 0..1 while the raw value holds real units, so the default
    // is converted through the range to match what the audio thread reads.
    return {state.getRawParameterValue(parameterID), parameter->convertFrom0to1(parameter->getDefaultValue()),
            range.start, range.end, range.skew};
}

VoiceParameters bindVoiceParameters(const juce::AudioProcessorValueTreeState& state)
{
    VoiceParameters p;
    // The fields carry the parameters' IDs as their names.
#define VASTREL_BIND(id) p.id = bindParameter(state, #id)
    VASTREL_BIND(phaseMode);
    VASTREL_BIND(mode);
    VASTREL_BIND(detuneMode);
    VASTREL_BIND(osc1Wave);
    VASTREL_BIND(osc2Wave);
    VASTREL_BIND(subWave);
    VASTREL_BIND(subMode);
    VASTREL_BIND(subOctave);
    VASTREL_BIND(syncOsc1);
    VASTREL_BIND(syncOsc2);
    VASTREL_BIND(driveMode);
    VASTREL_BIND(drivePosition);
    VASTREL_BIND(driveAutoMakeup);
    VASTREL_BIND(filterModel);
    VASTREL_BIND(noiseColour);
    VASTREL_BIND(subRouting);
    VASTREL_BIND(lfo1Retrig);
    VASTREL_BIND(octave);
    VASTREL_BIND(lfo1Shape);
    VASTREL_BIND(lfo1Sync);
    VASTREL_BIND(filterEnabled);

    VASTREL_BIND(stereoWidth);
    VASTREL_BIND(subSemitone);
    VASTREL_BIND(subFine);
    VASTREL_BIND(velToFilterEnv);
    VASTREL_BIND(velToDrive);
    VASTREL_BIND(osc2PhaseOffset);
    VASTREL_BIND(glideTime);
    VASTREL_BIND(osc1Level);
    VASTREL_BIND(osc2Level);
    VASTREL_BIND(subLevel);
    VASTREL_BIND(drive);
    VASTREL_BIND(osc2Detune);
    VASTREL_BIND(osc2DetuneHz);
    VASTREL_BIND(osc1DcwDepth);
    VASTREL_BIND(osc2DcwDepth);
    VASTREL_BIND(oscDrift);
    VASTREL_BIND(subDcwDepth);
    VASTREL_BIND(filterCutoff);
    VASTREL_BIND(filterReso);
    VASTREL_BIND(filterEnvAmount);
    VASTREL_BIND(outputGain);
    VASTREL_BIND(lfo1Rate);
    VASTREL_BIND(lfo1Depth);
    VASTREL_BIND(lfo1Phase);
    VASTREL_BIND(noiseLevel);
    VASTREL_BIND(noiseRouting);
    VASTREL_BIND(osc1PulseWidth);
    VASTREL_BIND(osc2PulseWidth);
    VASTREL_BIND(osc1Semitone);
    VASTREL_BIND(osc1Fine);
    VASTREL_BIND(osc2Semitone);
    VASTREL_BIND(osc2Fine);
    VASTREL_BIND(driveGain);
    VASTREL_BIND(driveMix);
#undef VASTREL_BIND

    // Slot IDs count from 1 while the array counts from 0: n = 1 binds "mod1Source", "mod1Dest",
    // "mod1Amount" and "matrix1Curve" into slots[0].
    for (int n = 1; n <= numModSlots; ++n)
    {
        const auto number = juce::String(n);
        p.slots[n - 1] = {
            bindParameter(state, "mod" + number + "Source"), bindParameter(state, "mod" + number + "Dest"),
            bindParameter(state, "mod" + number + "Amount"), bindParameter(state, "matrix" + number + "Curve")};
    }

    p.amp = bindEnvelope(state, "amp");
    p.filter = bindEnvelope(state, "filter");
    p.osc1Dcw = bindEnvelope(state, "osc1Dcw");
    p.osc2Dcw = bindEnvelope(state, "osc2Dcw");
    return p;
}
} // namespace vastrel
