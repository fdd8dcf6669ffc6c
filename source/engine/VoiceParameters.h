#pragma once

#include "engine/ModMatrix.h"

#include <atomic>
#include <cmath>

namespace vastrel
{
// One parameter as the audio thread reads it: its raw value in real units (a choice's index, 0 or
// 1 for a switch), kept within its range, with its default in place of a value that is not
// finite. JUCE's range conversion lets a host's NaN through to the raw value, and a NaN or an
// infinity would stall an envelope, poison filter and DC-blocker states or make an index
// undefined. A parameter that was not bound reads 0.
struct BoundParameter
{
    const std::atomic<float>* raw = nullptr;
    float defaultValue = 0.0f, minimum = 0.0f, maximum = 0.0f;
    float skew = 1.0f; // of the parameter's range: where a value sits along a control's travel

    float read() const noexcept
    {
        if (raw == nullptr)
            return defaultValue;
        const float value = raw->load(std::memory_order_relaxed);
        if (value >= minimum && value <= maximum) // false for a NaN
            return value;
        return std::isfinite(value) ? (value < minimum ? minimum : maximum) : defaultValue;
    }

    // Choices and modes, by truncation; switches are on above 0.5.
    int readInt() const noexcept { return (int)read(); }
    bool readSwitch() const noexcept { return read() > 0.5f; }

    // The position of `value` along the range, 0 ... 1, as juce::NormalisableRange works it out.
    float proportionOf(float value) const noexcept
    {
        const float linear = maximum > minimum ? (value - minimum) / (maximum - minimum) : 0.0f;
        const float proportion = linear < 0.0f ? 0.0f : (linear > 1.0f ? 1.0f : linear);
        return skew == 1.0f ? proportion : std::pow(proportion, skew);
    }
};

// Every parameter the voice reads. The processor binds them by ID, once, so that the audio thread
// never looks a parameter up by name. Nothing but BoundParameters lives here (a test walks them
// all to see that each is bound).
struct VoiceParameters
{
    using Parameter = BoundParameter;

    // Modes and switches.
    Parameter phaseMode, mode, detuneMode, osc1Wave, osc2Wave, subWave, subMode, subOctave, syncOsc1, syncOsc2,
        driveMode, drivePosition, driveAutoMakeup, filterModel, noiseColour, subRouting, lfo1Retrig, octave, lfo1Shape,
        lfo1Sync, filterEnabled;

    // Continuous values.
    Parameter stereoWidth, subSemitone, subFine, velToFilterEnv, velToDrive, osc2PhaseOffset, glideTime, osc1Level,
        osc2Level, subLevel, drive, osc2Detune, osc2DetuneHz, osc1DcwDepth, osc2DcwDepth, oscDrift, subDcwDepth,
        filterCutoff, filterReso, filterEnvAmount, outputGain, lfo1Rate, lfo1Depth, lfo1Phase, noiseLevel, noiseRouting,
        osc1PulseWidth, osc2PulseWidth, osc1Semitone, osc1Fine, osc2Semitone, osc2Fine, driveGain, driveMix;

    // The modulation slots: source, destination, amount, curve.
    struct Slot
    {
        Parameter source, destination, amount, curve;
    };
    Slot slots[numModSlots];

    // Attack, decay, sustain and release of one envelope group.
    struct EnvelopeGroup
    {
        Parameter attack, decay, sustain, release;
    };
    EnvelopeGroup amp, filter, osc1Dcw, osc2Dcw;
};
} // namespace vastrel
