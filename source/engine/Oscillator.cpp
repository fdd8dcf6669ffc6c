#include "engine/Oscillator.h"

#include "engine/DcwWave.h"
#include "engine/EngineMath.h"
#include "engine/FastMath.h"

#include <algorithm>
#include <cmath>

namespace vastrel
{
namespace
{
// Where within one sample step (0 = its start, 1 = its end) a phase running from `start` by `step`
// crossed the cycle boundary, in either direction.
float boundaryCrossingFraction(float start, float step) noexcept
{
    if (step > 0.0f)
        return clampOrLow(1.0f - (start + step - 1.0f) / step, 0.0f, 1.0f);
    if (step < 0.0f)
        return clampOrLow(1.0f - (start + step) / step, 0.0f, 1.0f);
    return 0.0f;
}

bool leavesCycle(float phase) noexcept
{
    return phase >= 1.0f || phase < 0.0f;
}
} // namespace

void Oscillator::prepare(double newSampleRate) noexcept
{
    inverseSampleRate = inverseRate(newSampleRate);
    phase = 0.0f;
    increment = 0.0f;
    envelope.setSampleRate(newSampleRate);
    wrapped = false;
    wrapFraction = 0.0f;
    pendingCorrection = 0.0f;
    dcwAmount = 0.0f;
    // Builds the gain table here, not at the first setWave on the audio thread.
    waveGainTable();
}

void Oscillator::setWave(int newWave) noexcept
{
    wave = newWave;
    waveGain = (newWave >= 0 && newWave < Wave::count) ? waveGainTable()[(size_t)newWave] : 1.0f;
}

void Oscillator::setPhase(float newPhase) noexcept
{
    phase = wrapPhase(newPhase);
}

float Oscillator::renderSample(float envelopeLevel) noexcept
{
    const auto point = beginSample(envelopeLevel);
    return finishSample(point, fast::cosTurns(point.turns));
}

DcwShape::Point Oscillator::beginSample(float envelopeLevel) noexcept
{
    increment = frequency * inverseSampleRate;

    // The distortion fades out as the pitch rises (from 1 at 0 Hz to 0 at an increment of 1/60)
    // to keep the bent waves' upper partials from folding back.
    const float pitchLimit = clampOrLow(1.0f - 60.0f * increment, 0.0f, 1.0f);
    const float envelopeAmount = clampOrLow(envelopeLevel * dcwDepth, 0.0f, 1.0f);
    dcwAmount = std::min(pitchLimit, envelopeAmount);

    return pointOnWave(phase, increment);
}

DcwShape::Point Oscillator::pointOnWave(float atPhase, float dt) noexcept
{
    if (wave == Wave::pwm)
        return {0.0f, pwmValue(atPhase, pulseWidth, dt), 0.0f};
    updateShape();
    return shape.at(atPhase);
}

float Oscillator::finishSample(const DcwShape::Point& point, float cosine) noexcept
{
    float output = (point.offset + point.scale * cosine) * waveGain + pendingCorrection;
    pendingCorrection = 0.0f;

    if (syncEnabled && syncMaster != nullptr && syncMaster->wrapped)
        output += applyHardSync(syncMaster->wrapFraction);
    else
        advance(phase, increment, wrapped, wrapFraction);
    return output;
}

// The pwm wave: a square with band-limited edges (the residuals and the offset as the factory
// sounds were voiced with them).
float Oscillator::pwmValue(float atPhase, float w, float dt) noexcept
{
    float sinceFallingEdge = atPhase - w;
    if (sinceFallingEdge < 0.0f)
        sinceFallingEdge += 1.0f;
    const float naive = atPhase < w ? 1.0f : -1.0f;
    return naive - (1.0f - 2.0f * w) + 2.0f * polyBlep(atPhase, dt) - 2.0f * polyBlep(sinceFallingEdge, dt);
}

// The shape follows the amount, which stays put whenever the DCW envelope holds.
void Oscillator::updateShape() noexcept
{
    if (dcwAmount != shapeAmount || wave != shape.getWave())
    {
        shape.set(wave, dcwAmount, waveResonance);
        shapeAmount = dcwAmount;
    }
}

float Oscillator::valueForSync(float atPhase) noexcept
{
    if (wave == Wave::pwm)
        return atPhase < pulseWidth ? 1.0f : -1.0f;
    updateShape();
    const auto point = shape.at(atPhase);
    return point.offset + point.scale * fast::cosTurns(point.turns);
}

// The master wrapped at fraction m of its last sample step. The restart is placed at the same
// fraction of this oscillator's coming step: the sample just rendered still belongs to the old
// cycle, the next one starts the new cycle (1 - m) of a step past its beginning. The step between
// them gets the two-sample polyBLEP residual: half the jump on each side with opposite signs,
// weighted by how close each sample lies to the restart. Returns this sample's half; the other
// half waits for the next sample.
float Oscillator::applyHardSync(float masterWrapFraction) noexcept
{
    const float m = clampOrLow(masterWrapFraction, 0.0f, 1.0f);
    const float start = phase;
    const float phaseAtRestart = start + m * increment;

    // A wrap of its own before the restart still counts for the oscillators synced to this one.
    wrapped = leavesCycle(phaseAtRestart);
    wrapFraction = wrapped ? boundaryCrossingFraction(start, increment) : 0.0f;
    phase = wrapPhase((1.0f - m) * increment);

    // The pwm's own rising-edge residual will fire on the next sample, since the new cycle starts
    // just past phase 0; the pending half makes up the difference to the real step.
    const float ownEdgeResidual = wave == Wave::pwm ? 2.0f * polyBlep(phase, increment) * waveGain : 0.0f;

    const float jump = (valueForSync(0.0f) - valueForSync(wrapPhase(phaseAtRestart))) * waveGain;
    if (std::abs(jump) <= 1.0e-9f)
    {
        pendingCorrection = -ownEdgeResidual;
        return 0.0f;
    }

    const float beforeRestart = 1.0f - m; // distance-weighted residual of the sample before
    pendingCorrection = -0.5f * jump * m * m - ownEdgeResidual;
    return 0.5f * jump * beforeRestart * beforeRestart;
}

void Oscillator::advance(float& phase, float increment, bool& wrapped, float& wrapFraction) noexcept
{
    const float end = phase + increment;
    if (end >= 0.0f && end < 1.0f) // nearly always
    {
        wrapped = false;
        wrapFraction = 0.0f;
        phase = end;
        return;
    }
    wrapped = leavesCycle(end);
    wrapFraction = wrapped ? boundaryCrossingFraction(phase, increment) : 0.0f;
    phase = wrapPhase(end);
}
} // namespace vastrel
