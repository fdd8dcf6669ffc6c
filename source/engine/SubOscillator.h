#pragma once

#include "engine/DcwWave.h"
#include "engine/EngineMath.h"
#include "engine/FastMath.h"

namespace vastrel
{
// The sub oscillator: a plain sine, or one of the phase-distortion waves at its own DCW amount.
// Runs at twice the host rate; the voice sets its frequency once per host sample.
class SubOscillator
{
public:
    // The subMode choices.
    enum Mode : int
    {
        sine = 0,
        phaseDistortion = 1
    };

    // Oversampled rate; phase and increment 0.
    void prepare(double sampleRate) noexcept;

    // sine or phaseDistortion; any other value plays the sine.
    void setMode(int newMode) noexcept { mode = newMode; }
    int getMode() const noexcept { return mode; }
    // Wave index (0 ... 9) with its loudness-matching gain, used in phaseDistortion mode.
    void setWave(int newWave) noexcept;
    int getWave() const noexcept { return wave; }
    // Held within 0 ... 1.
    void setDcwAmount(float amount) noexcept;

    void setFrequency(float hz) noexcept { increment = hz * inverseSampleRate; }
    float getIncrement() const noexcept { return increment; }
    void setPhase(float newPhase) noexcept;
    float getPhase() const noexcept { return phase; }

    // The sub's pitch relative to the voice's base frequency: semitones, an index into the
    // subOctave choices (2 is "0") and cents.
    static float pitchRatio(float semitones, int octaveChoice, float fineCents) noexcept;

    float renderSample() noexcept;
    // Two samples in a row; the sine's two values are taken in one register.
    void renderPair(float& first, float& second) noexcept;
    // What renderPair does in the sine mode, but the two phases in place of their sines, which the
    // caller takes later, many at a time (fast::sinTurns).
    bool playsSine() const noexcept { return mode != phaseDistortion; }
    void takeSinePhases(float& first, float& second) noexcept
    {
        first = phase;
        second = wrapPhase(phase + increment);
        phase = wrapPhase(second + increment);
    }

private:
    // renderDcwWave(wave, phase, amount, 16), with the wave's terms kept while the amount holds.
    float distortedValue() noexcept
    {
        if (dcwAmount != shapeAmount || wave != shape.getWave())
        {
            shape.set(wave, dcwAmount, 16.0f);
            shapeAmount = dcwAmount;
        }
        const auto point = shape.at(phase);
        return point.offset + point.scale * fast::cosTurns(point.turns);
    }

    float inverseSampleRate = 1.0f / 44100.0f;
    float phase = 0.0f;
    float increment = 0.0f;
    int mode = sine;
    int wave = 0;
    float dcwAmount = 0.0f;
    float waveGain = 1.0f;
    // The wave at the current amount (renderDcwWave's terms), renewed when amount or wave change.
    DcwShape shape;
    float shapeAmount = -1.0f;
};

// The per-sample path, inline.
inline float SubOscillator::renderSample() noexcept
{
    const float value = mode == phaseDistortion ? distortedValue() * waveGain : fast::sinTurns(phase);
    phase = wrapPhase(phase + increment);
    return value;
}

inline void SubOscillator::renderPair(float& first, float& second) noexcept
{
    if (mode == phaseDistortion)
    {
        first = renderSample();
        second = renderSample();
        return;
    }
    const float next = wrapPhase(phase + increment);
    const auto sines = fast::sinTurns(fast::Float4{phase, next, 0.0f, 0.0f});
    first = sines[0];
    second = sines[1];
    phase = wrapPhase(next + increment);
}
} // namespace vastrel
