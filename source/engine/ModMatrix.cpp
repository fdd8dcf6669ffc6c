#include "engine/ModMatrix.h"

#include "engine/Enumerations.h"

#include <cmath>

namespace vastrel
{
namespace
{
float sourceValue(const ModSourceValues& sources, int source) noexcept
{
    return (source > 0 && source < ModSource::count) ? sources[(size_t)source] : 0.0f;
}

// The amp destination scales the level instead of adding to it: a positive amount lets the source
// open the level from 1 - amount up to 1, a negative amount closes it as the source rises.
float ampFactor(float amount, float x) noexcept
{
    const float depth = std::abs(amount);
    const float y = amount >= 0.0f ? x : 1.0f - x;
    return 1.0f - depth + depth * y;
}

void addToDestination(ModOffsets& offsets, int destination, float amount, float x, float v) noexcept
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
} // namespace

ModOffsets evaluateModMatrix(const ModSlots& slots, const ModSourceValues& sources, ModSlotValues& slotValues) noexcept
{
    ModOffsets offsets;

    for (size_t n = 0; n < slots.size(); ++n)
    {
        const auto& slot = slots[n];
        slotValues[n] = 0.0f;
        if (slot.source == 0 || slot.destination == 0 || slot.amount == 0.0f)
            continue;

        float x = sourceValue(sources, slot.source);
        if (slot.curve == 1)
            x *= std::abs(x);

        const float v = slot.amount * x;
        slotValues[n] = v;
        addToDestination(offsets, slot.destination, slot.amount, x, v);
    }

    return offsets;
}

float modLevelFactor(float offsetDb) noexcept
{
    if (offsetDb == 0.0f)
        return 1.0f;
    return offsetDb > -90.0f ? std::pow(10.0f, offsetDb / 20.0f) : 0.0f;
}
} // namespace vastrel
