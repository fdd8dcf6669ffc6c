#pragma once

#include <atomic>

namespace juce
{
class AudioProcessorValueTreeState;
}

namespace vastrel
{
// Pointers to the raw values of every parameter the voice reads, bound by ID once at prepare so
// that the audio thread never looks a parameter up by name. A pointer stays null when its ID is
// missing from the state; it then reads as 0 (or the fallback given at the read).
struct VoiceParameters
{
    using Raw = const std::atomic<float>*;

    // Modes and switches, read by truncation.
    Raw phaseMode = nullptr, mode = nullptr, detuneMode = nullptr, osc1Wave = nullptr, osc2Wave = nullptr,
        subWave = nullptr, subMode = nullptr, subOctave = nullptr, syncOsc1 = nullptr, syncOsc2 = nullptr,
        driveMode = nullptr, drivePosition = nullptr, driveAutoMakeup = nullptr, filterModel = nullptr,
        noiseColour = nullptr, subRouting = nullptr, lfo1Retrig = nullptr, octave = nullptr, lfo1Shape = nullptr,
        lfo1Sync = nullptr, filterEnabled = nullptr;

    // Continuous values.
    Raw stereoWidth = nullptr, subSemitone = nullptr, subFine = nullptr, velToFilterEnv = nullptr, velToDrive = nullptr,
        osc2PhaseOffset = nullptr, glideTime = nullptr, osc1Level = nullptr, osc2Level = nullptr, subLevel = nullptr,
        drive = nullptr, osc2Detune = nullptr, osc2DetuneHz = nullptr, osc1DcwDepth = nullptr, osc2DcwDepth = nullptr,
        oscDrift = nullptr, subDcwDepth = nullptr, filterCutoff = nullptr, filterReso = nullptr,
        filterEnvAmount = nullptr, outputGain = nullptr, lfo1Rate = nullptr, lfo1Depth = nullptr, lfo1Phase = nullptr,
        noiseLevel = nullptr, noiseRouting = nullptr, osc1PulseWidth = nullptr, osc2PulseWidth = nullptr,
        osc1Semitone = nullptr, osc1Fine = nullptr, osc2Semitone = nullptr, osc2Fine = nullptr, driveGain = nullptr,
        driveMix = nullptr;

    // The four modulation slots: source, destination, amount, curve.
    struct Slot
    {
        Raw source = nullptr, destination = nullptr, amount = nullptr, curve = nullptr;
    };
    Slot slots[4];

    // Attack, decay, sustain and release of one envelope group.
    struct EnvelopeGroup
    {
        Raw attack = nullptr, decay = nullptr, sustain = nullptr, release = nullptr;
    };
    EnvelopeGroup amp, filter, osc1Dcw, osc2Dcw;

    void bind(juce::AudioProcessorValueTreeState& state);

    static float read(Raw value, float fallback = 0.0f) noexcept
    {
        return value != nullptr ? value->load(std::memory_order_relaxed) : fallback;
    }
    static int readInt(Raw value) noexcept { return (int)read(value); }
    static bool readSwitch(Raw value) noexcept { return read(value) > 0.5f; }
};
} // namespace vastrel
