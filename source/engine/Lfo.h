#pragma once

#include "engine/EngineMath.h"
#include "engine/Enumerations.h"
#include "engine/FastMath.h"
#include "engine/Random.h"

namespace vastrel
{
// The voice's LFO, stepped once per host sample: sine, triangle, square or sample-and-hold, free
// running in Hz or locked to a tempo division. The held value changes at each cycle start.
class Lfo
{
public:
    // Host rate; restarts at phase 0 on the sine with a held value of 0 and reseeds the
    // sample-and-hold, so that every prepared LFO runs the same from here on.
    void prepare(double sampleRate) noexcept;

    // Phase := the fractional part of `newPhase`; the held value becomes a fresh random value when
    // the shape is sample-and-hold, else 0.
    void resetPhase(float newPhase) noexcept;

    // Free rate in Hz, held within 0.001 ... 200.
    void setFreeRate(float hz) noexcept;
    // Tempo in BPM for the synced rate.
    void setTempo(float bpm) noexcept;
    // Division length in beats for the synced rate, held within 1/32 ... 16.
    void setBeats(float beats) noexcept;
    void setSynced(bool shouldSync) noexcept;
    // Takes the shape parameter as read (truncated, not yet clamped): the shape becomes the value
    // held within 0 ... 3; a change to sample-and-hold (3 or more) draws a fresh held value at once.
    void setShape(int shapeValue) noexcept;
    // Phase offset in degrees, added to the phase when the LFO is read.
    void setPhaseOffsetDegrees(float degrees) noexcept;

    // The rate from free rate or tempo and division, as an increment per host sample.
    void updateIncrement() noexcept;

    // One host sample: the value at the current phase (-1 ... 1), then the phase advances.
    float next() noexcept;
    // next() in two halves: this step's read position (the phase advanced past it), and the value
    // there. For the sine the value is fast::sinTurns of the position, which a caller may take for
    // many positions at once.
    float nextReadPosition() noexcept;

    float getPhase() const noexcept { return phase; }
    float getIncrement() const noexcept { return increment; }
    int getShape() const noexcept { return shape; }
    bool isSynced() const noexcept { return synced; }
    float getHeldValue() const noexcept { return heldValue; }

    static constexpr uint64_t seedAtConstruction = 0xC0FFEE;
    static constexpr uint64_t seedAfterPrepare = 0x10F010F;

private:
    float valueAt(float x) const noexcept;
    void advancePhase() noexcept;

    float inverseSampleRate = 1.0f / 44100.0f;
    float phase = 0.0f;
    float increment = 0.0f;
    float freeRate = 1.0f;
    float tempo = 120.0f;
    float phaseOffset = 0.0f; // cycles
    float heldValue = 0.0f;
    int shape = 0;
    float beats = 0.5f;
    bool synced = false;
    Random48 random{seedAtConstruction};
};

// The per-sample path, inline: the voice steps the LFO once per host sample.
inline float Lfo::valueAt(float x) const noexcept
{
    switch (shape)
    {
    case LfoShape::sine:
        return fast::sinTurns(x);
    case LfoShape::triangle:
        return x < 0.5f ? 4.0f * x - 1.0f : 3.0f - 4.0f * x;
    case LfoShape::square:
        return x < 0.5f ? 1.0f : -1.0f;
    case LfoShape::sampleAndHold:
        return heldValue;
    default:
        return 0.0f;
    }
}

inline void Lfo::advancePhase() noexcept
{
    phase += increment;
    if (! (phase < 1.0f)) // a NaN restarts the cycle too
    {
        phase = wrapPhase(phase);
        if (shape == LfoShape::sampleAndHold)
            heldValue = random.nextBipolar();
    }
}

inline float Lfo::next() noexcept
{
    const float value = valueAt(wrapPhase(phase + phaseOffset));
    advancePhase();
    return value;
}

inline float Lfo::nextReadPosition() noexcept
{
    const float position = wrapPhase(phase + phaseOffset);
    advancePhase();
    return position;
}
} // namespace vastrel
