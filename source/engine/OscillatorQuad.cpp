#include "engine/OscillatorQuad.h"

#include <limits>

namespace vastrel
{
using fast::Float4;
using namespace oscillatorQuadDetail;

OscillatorQuad::OscillatorQuad(std::array<Oscillator, 4>& oscillatorsToRun) noexcept : oscillators(oscillatorsToRun)
{
    for (const auto& oscillator : oscillators)
        laneByLane = laneByLane || oscillator.syncEnabled;
    if (laneByLane)
        return;

    load();
    // Osc 1's two lanes share a wave, as do osc 2's; it holds for the whole run.
    waves = {oscillators[0].wave, oscillators[2].wave};
    anyPwm = waves[0] == Wave::pwm || waves[1] == Wave::pwm;
    increment = frequency * inverseSampleRate;
    pitchLimit = clampToUnit(1.0f - 60.0f * increment);
    for (size_t i = 0; i < oscillators.size(); ++i)
    {
        const auto& o = oscillators[i];
        // A shape set for another wave than the current one is stale: a NaN amount renews it.
        shapeAmount[i] = o.shape.getWave() == o.wave ? o.shapeAmount : std::numeric_limits<float>::quiet_NaN();
        shapeFirst[i] = o.shape.getFirst();
        shapeSecond[i] = o.shape.getSecond();
    }
}

OscillatorQuad::~OscillatorQuad()
{
    if (! laneByLane)
        store();
}

void OscillatorQuad::setDcwDepths(const Float4& depths) noexcept
{
    dcwDepth = depths;
    if (laneByLane)
        for (size_t i = 0; i < oscillators.size(); ++i)
            oscillators[i].dcwDepth = depths[i];
}

void OscillatorQuad::load() noexcept
{
    for (size_t i = 0; i < oscillators.size(); ++i)
    {
        const auto& o = oscillators[i];
        phase[i] = o.phase;
        increment[i] = o.increment;
        frequency[i] = o.frequency;
        inverseSampleRate[i] = o.inverseSampleRate;
        dcwDepth[i] = o.dcwDepth;
        waveGain[i] = o.waveGain;
        pending[i] = o.pendingCorrection;
        dcwAmount[i] = o.dcwAmount;
        wrapFraction[i] = o.wrapFraction;
        wrapped[i] = o.wrapped;
    }
}

void OscillatorQuad::store() noexcept
{
    for (size_t i = 0; i < oscillators.size(); ++i)
    {
        auto& o = oscillators[i];
        o.phase = phase[i];
        o.increment = increment[i];
        o.frequency = frequency[i];
        o.dcwDepth = dcwDepth[i];
        o.pendingCorrection = pending[i];
        o.dcwAmount = dcwAmount[i];
        o.wrapFraction = wrapFraction[i];
        o.wrapped = wrapped[i];
        // The shape the oscillator would have worked out itself for this amount.
        if (shapeAmount[i] == shapeAmount[i]) // not the NaN that marks a shape still to renew
        {
            o.shape.setTerms(o.wave, shapeFirst[i], shapeSecond[i]);
            o.shapeAmount = shapeAmount[i];
        }
    }
}

void OscillatorQuad::setFrequencies(const Float4& hz) noexcept
{
    frequency = hz;
    if (laneByLane)
    {
        for (size_t i = 0; i < oscillators.size(); ++i)
            oscillators[i].frequency = hz[i];
        return;
    }
    // The increment, and with it the distortion's pitch limit, hold for the host sample's steps.
    increment = frequency * inverseSampleRate;
    pitchLimit = clampToUnit(1.0f - 60.0f * increment);
}

// The pwm wave and hard sync read the pulse width from the oscillator itself.
void OscillatorQuad::setPulseWidths(const Float4& widths) noexcept
{
    if (! (laneByLane || anyPwm))
        return;
    for (size_t i = 0; i < oscillators.size(); ++i)
        oscillators[i].pulseWidth = widths[i];
}

// With hard sync each lane reads its master's latest wrap and may restart, in lane order: the
// oscillators run their own beginSample and finishSample on their own fields, only the cosines are
// taken together.
void OscillatorQuad::stepLaneByLane(float osc1Envelope, float osc2Envelope, float* output) noexcept
{
    const float envelope[4] = {osc1Envelope, osc1Envelope, osc2Envelope, osc2Envelope};
    std::array<DcwShape::Point, 4> points;
    for (size_t i = 0; i < points.size(); ++i)
        points[i] = oscillators[i].beginSample(envelope[i]);
    const Float4 cosines = fast::cosTurns(Float4{points[0].turns, points[1].turns, points[2].turns, points[3].turns});

    for (size_t i = 0; i < oscillators.size(); ++i)
        output[i] = oscillators[i].finishSample(points[i], cosines[i]);
}

void OscillatorQuad::advanceLane(size_t i) noexcept
{
    float lanePhase = phase[i], laneFraction;
    bool laneWrapped;
    Oscillator::advance(lanePhase, increment[i], laneWrapped, laneFraction);
    phase[i] = lanePhase;
    wrapFraction[i] = laneFraction;
    wrapped[i] = laneWrapped;
}

} // namespace vastrel
