/*
 * Binds each voice parameter to the processor's parameter state by ID, once, so that the audio
 * thread reads atomic raw values without name lookups. bindOne looks a parameter up and packs its
 * raw-value pointer, its default in real units and its range ends into a BoundParameter. bind
 * calls bindOne for every named field, the modulation slots and the four envelope groups. The
 * stored pointers come from the state, so the state has to outlive the bound parameters.
 */
#include "engine/VoiceParameters.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace vastrel
{
namespace
{
VoiceParameters::EnvelopeGroup bindEnvelope(juce::AudioProcessorValueTreeState& state, const juce::String& prefix)
{
    // Brace order follows the group's fields: "amp" binds ampAttack, ampDecay, ampSustain and
    // ampRelease.
    return {VoiceParameters::bindOne(state, prefix + "Attack"), VoiceParameters::bindOne(state, prefix + "Decay"),
            VoiceParameters::bindOne(state, prefix + "Sustain"), VoiceParameters::bindOne(state, prefix + "Release")};
}
} // namespace

BoundParameter VoiceParameters::bindOne(juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    auto* parameter = state.getParameter(id);
    // An unknown ID gives an unbound parameter, whose read() returns its default of 0.
    if (parameter == nullptr)
        return {};
    const auto& range = parameter->getNormalisableRange();
    // The default is converted from 0 ... 1 into real units, so read() can substitute it for a
    // non-finite raw value. The range ends become the clamping limits.
    return {state.getRawParameterValue(id), parameter->convertFrom0to1(parameter->getDefaultValue()), range.start,
            range.end};
}

void VoiceParameters::bind(juce::AudioProcessorValueTreeState& state)
{
    // Lets each field be bound from a plain string literal.
    auto raw = [&state](const char* id) { return bindOne(state, id); };

    phaseMode = raw("phaseMode");
    mode = raw("mode");
    detuneMode = raw("detuneMode");
    osc1Wave = raw("osc1Wave");
    osc2Wave = raw("osc2Wave");
    subWave = raw("subWave");
    subMode = raw("subMode");
    subOctave = raw("subOctave");
    syncOsc1 = raw("syncOsc1");
    syncOsc2 = raw("syncOsc2");
    driveMode = raw("driveMode");
    drivePosition = raw("drivePosition");
    driveAutoMakeup = raw("driveAutoMakeup");
    filterModel = raw("filterModel");
    noiseColour = raw("noiseColour");
    subRouting = raw("subRouting");
    lfo1Retrig = raw("lfo1Retrig");
    octave = raw("octave");
    lfo1Shape = raw("lfo1Shape");
    lfo1Sync = raw("lfo1Sync");
    filterEnabled = raw("filterEnabled");

    stereoWidth = raw("stereoWidth");
    subSemitone = raw("subSemitone");
    subFine = raw("subFine");
    velToFilterEnv = raw("velToFilterEnv");
    velToDrive = raw("velToDrive");
    osc2PhaseOffset = raw("osc2PhaseOffset");
    glideTime = raw("glideTime");
    osc1Level = raw("osc1Level");
    osc2Level = raw("osc2Level");
    subLevel = raw("subLevel");
    drive = raw("drive");
    osc2Detune = raw("osc2Detune");
    osc2DetuneHz = raw("osc2DetuneHz");
    osc1DcwDepth = raw("osc1DcwDepth");
    osc2DcwDepth = raw("osc2DcwDepth");
    oscDrift = raw("oscDrift");
    subDcwDepth = raw("subDcwDepth");
    filterCutoff = raw("filterCutoff");
    filterReso = raw("filterReso");
    filterEnvAmount = raw("filterEnvAmount");
    outputGain = raw("outputGain");
    lfo1Rate = raw("lfo1Rate");
    lfo1Depth = raw("lfo1Depth");
    lfo1Phase = raw("lfo1Phase");
    noiseLevel = raw("noiseLevel");
    noiseRouting = raw("noiseRouting");
    osc1PulseWidth = raw("osc1PulseWidth");
    osc2PulseWidth = raw("osc2PulseWidth");
    osc1Semitone = raw("osc1Semitone");
    osc1Fine = raw("osc1Fine");
    osc2Semitone = raw("osc2Semitone");
    osc2Fine = raw("osc2Fine");
    driveGain = raw("driveGain");
    driveMix = raw("driveMix");

    // Slot n goes to index n - 1, so slots 1 to 4 fill indices 0 to 3.
    for (int n = 1; n <= 4; ++n)
    {
        const auto number = juce::String(n);
        // The curve's ID uses "matrix" rather than "mod": n = 2 binds mod2Source, mod2Dest,
        // mod2Amount and matrix2Curve.
        slots[n - 1] = {bindOne(state, "mod" + number + "Source"), bindOne(state, "mod" + number + "Dest"),
                        bindOne(state, "mod" + number + "Amount"), bindOne(state, "matrix" + number + "Curve")};
    }

    amp = bindEnvelope(state, "amp");
    filter = bindEnvelope(state, "filter");
    osc1Dcw = bindEnvelope(state, "osc1Dcw");
    osc2Dcw = bindEnvelope(state, "osc2Dcw");
}
} // namespace vastrel
