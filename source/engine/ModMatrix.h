#pragma once

#include <array>

namespace vastrel
{
// One slot of the four-slot modulation matrix: a source code, a destination code, a signed amount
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

using ModSlots = std::array<ModSlot, 4>;
using ModSourceValues = std::array<float, 8>; // indexed by source code; 0 ("off") stays 0
using ModSlotValues = std::array<float, 4>;

// Evaluates the four slots in order for one host sample. Each slot's value (amount times the
// source, curved) goes to `slotValues`; a skipped slot (source or destination off, amount 0)
// records 0.
ModOffsets evaluateModMatrix(const ModSlots& slots, const ModSourceValues& sources, ModSlotValues& slotValues) noexcept;

// A dB offset as a gain factor: exactly 1 for no offset, silence at or below -90 dB.
float modLevelFactor(float offsetDb) noexcept;
} // namespace vastrel
