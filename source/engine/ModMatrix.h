#pragma once

#include "engine/Enumerations.h"

#include <array>
#include <cmath>

namespace vastrel
{
// The modulation matrix's slots; the parameter layout makes this many.
inline constexpr int numModSlots = 4;

// One slot of the modulation matrix: a source code, a destination code, a signed amount
// and a curve (0 linear, 1 signed square).
struct ModSlot
{
    int source = 0;
    int destination = 0;
    float amount = 0.0f;
    int curve = 0;
};

// What the slots add to the voice in one host sample. Semitone, dB, cent and Hz offsets are added
// where the voice applies them; `amp` is a factor.
struct ModOffsets
{
    float cutoffSemitones = 0.0f;
    float driveDb = 0.0f;
    float amp = 1.0f;
    float osc1Dcw = 0.0f;
    float osc2Dcw = 0.0f;
    float subLevelDb = 0.0f;
    float pitchSemitones = 0.0f;
    float osc1LevelDb = 0.0f;
    float osc2LevelDb = 0.0f;
    float osc2DetuneCents = 0.0f;
    float osc2DetuneHz = 0.0f;
    float osc2PhaseDegrees = 0.0f;
    float subDcw = 0.0f;
    float resonance = 0.0f;
    float filterEnvSemitones = 0.0f;
    float drift = 0.0f;
    float lfoRateHz = 0.0f;
    float lfoDepth = 0.0f;
    float outputDb = 0.0f;
    float noiseLevelDb = 0.0f;
    float osc1PulseWidth = 0.0f;
    float osc2PulseWidth = 0.0f;
};

using ModSlots = std::array<ModSlot, numModSlots>;
using ModSourceValues = std::array<float, 8>; // indexed by source code; 0 ("off") stays 0
using ModSlotValues = std::array<float, numModSlots>;

// A dB offset as a gain factor: exactly 1 for no offset, silence at or below -90 dB.
float modLevelFactor(float offsetDb) noexcept;
// Inline: the voice evaluates the matrix every host sample.
namespace modMatrixDetail
{
inline float sourceValue(const ModSourceValues& sources, int source) noexcept
{
    return (source > 0 && source < ModSource::count) ? sources[(size_t)source] : 0.0f;
}

// The amp destination scales the level instead of adding to it: a positive amount lets the source
// open the level from 1 - amount up to 1, a negative amount closes it as the source rises.
inline float ampFactor(float amount, float x) noexcept
{
    const float depth = std::abs(amount);
    const float y = amount >= 0.0f ? x : 1.0f - x;
    return 1.0f - depth + depth * y;
}

inline void addToDestination(ModOffsets& offsets, int destination, float amount, float x, float v) noexcept
{
    switch (destination)
    {
    case ModDestination::cutoff:
        offsets.cutoffSemitones += 48.0f * v;
        break;
    case ModDestination::drive:
        offsets.driveDb += 24.0f * v;
        break;
    case ModDestination::amp:
        offsets.amp *= ampFactor(amount, x);
        break;
    case ModDestination::osc1Dcw:
        offsets.osc1Dcw += v;
        break;
    case ModDestination::osc2Dcw:
        offsets.osc2Dcw += v;
        break;
    case ModDestination::subLevel:
        offsets.subLevelDb += 60.0f * v;
        break;
    case ModDestination::pitch:
        offsets.pitchSemitones += 48.0f * v;
        break;
    case ModDestination::osc1Level:
        offsets.osc1LevelDb += 60.0f * v;
        break;
    case ModDestination::osc2Level:
        offsets.osc2LevelDb += 60.0f * v;
        break;
    case ModDestination::osc2Detune:
        offsets.osc2DetuneCents += 100.0f * v;
        break;
    case ModDestination::osc2DetuneHz:
        offsets.osc2DetuneHz += 20.0f * v;
        break;
    case ModDestination::osc2Phase:
        offsets.osc2PhaseDegrees += 180.0f * v;
        break;
    case ModDestination::subDcw:
        offsets.subDcw += v;
        break;
    case ModDestination::resonance:
        offsets.resonance += v;
        break;
    case ModDestination::filterEnv:
        offsets.filterEnvSemitones += 48.0f * v;
        break;
    case ModDestination::drift:
        offsets.drift += v;
        break;
    case ModDestination::lfo1Rate:
        offsets.lfoRateHz += 20.0f * v;
        break;
    case ModDestination::lfo1Depth:
        offsets.lfoDepth += v;
        break;
    case ModDestination::output:
        offsets.outputDb += 24.0f * v;
        break;
    case ModDestination::noiseLevel:
        offsets.noiseLevelDb += 60.0f * v;
        break;
    case ModDestination::osc1PulseWidth:
        offsets.osc1PulseWidth += 0.45f * v;
        break;
    case ModDestination::osc2PulseWidth:
        offsets.osc2PulseWidth += 0.45f * v;
        break;
    default:
        break;
    }
}
} // namespace modMatrixDetail

// Evaluates the four slots in order for one host sample. Each slot's value (amount times the
// source, curved) goes to `slotValues`; a skipped slot (source or destination off, amount 0)
// records 0.
inline ModOffsets evaluateModMatrix(const ModSlots& slots, const ModSourceValues& sources,
                                    ModSlotValues& slotValues) noexcept
{
    ModOffsets offsets;

    for (size_t n = 0; n < slots.size(); ++n)
    {
        const auto& slot = slots[n];
        slotValues[n] = 0.0f;
        if (slot.source == 0 || slot.destination == 0 || slot.amount == 0.0f)
            continue;

        float x = modMatrixDetail::sourceValue(sources, slot.source);
        if (slot.curve == 1)
            x *= std::abs(x);

        const float v = slot.amount * x;
        slotValues[n] = v;
        modMatrixDetail::addToDestination(offsets, slot.destination, slot.amount, x, v);
    }

    return offsets;
}

} // namespace vastrel
