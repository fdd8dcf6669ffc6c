#include "engine/Lfo.h"

#include "engine/EngineMath.h"
#include "engine/Enumerations.h"
#include "engine/FastMath.h"

#include <algorithm>
#include <cmath>

namespace vastrel
{
void Lfo::prepare(double newSampleRate) noexcept
{
    inverseSampleRate = inverseRate(newSampleRate);
    phase = 0.0f;
    heldValue = 0.0f;
    updateIncrement();
    random.setSeed(seedAfterPrepare);
    // Back to the first shape too: a change to sample-and-hold draws, so a prepared LFO must not
    // remember its shape, or a used one would run one draw behind a new one.
    shape = LfoShape::sine;
}

void Lfo::resetPhase(float newPhase) noexcept
{
    phase = wrapPhase(newPhase);
    heldValue = shape == LfoShape::sampleAndHold ? random.nextBipolar() : 0.0f;
}

// The voice sets rate, division and sync every host sample; the increment (a division) is worked
// out again only when one of them changed.
void Lfo::setFreeRate(float hz) noexcept
{
    const float rate = clampOrLow(hz, 0.001f, 200.0f);
    if (rate == freeRate)
        return;
    freeRate = rate;
    updateIncrement();
}

void Lfo::setTempo(float bpm) noexcept
{
    if (bpm == tempo)
        return;
    tempo = bpm;
    updateIncrement();
}

void Lfo::setBeats(float newBeats) noexcept
{
    const float clamped = clampOrLow(newBeats, 0.03125f, 16.0f);
    if (clamped == beats)
        return;
    beats = clamped;
    updateIncrement();
}

void Lfo::setSynced(bool shouldSync) noexcept
{
    if (shouldSync == synced)
        return;
    synced = shouldSync;
    updateIncrement();
}

void Lfo::setShape(int shapeValue) noexcept
{
    const int clamped = std::clamp(shapeValue, 0, (int)LfoShape::sampleAndHold);
    if (clamped != shape && shapeValue >= LfoShape::sampleAndHold)
        heldValue = random.nextBipolar();
    shape = clamped;
}

void Lfo::setPhaseOffsetDegrees(float degrees) noexcept
{
    phaseOffset = degrees * 0.017453292f * 0.15915494f; // degrees to radians to cycles
}

void Lfo::updateIncrement() noexcept
{
    const float beatsPerSecond = tempo / 60.0f;
    const float rate = synced ? (beats > 0.0f ? beatsPerSecond / beats : 0.0f) : freeRate;
    increment = rate * inverseSampleRate;
}

} // namespace vastrel
