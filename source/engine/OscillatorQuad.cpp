#include "engine/OscillatorQuad.h"

#include <cstring>

namespace vastrel
{
namespace
{
using fast::Float4;

// clampOrLow(x, 0, 1) lane by lane: the same two selects, so a NaN comes out as 0 here too.
Float4 clampToUnit(const Float4& x) noexcept
{
    const Float4 zero{}, one = zero + 1.0f;
    const Float4 atLeastZero = x > zero ? x : zero;
    return atLeastZero < one ? atLeastZero : one;
}
} // namespace

OscillatorQuad::OscillatorQuad(std::array<Oscillator, 4>& oscillatorsToRun) noexcept : oscillators(oscillatorsToRun)
{
    for (const auto& oscillator : oscillators)
        laneByLane = laneByLane || oscillator.syncEnabled;
    if (! laneByLane)
        load();
}

OscillatorQuad::~OscillatorQuad()
{
    if (! laneByLane)
        store();
}

void OscillatorQuad::setFrequencies(const Float4& hz) noexcept
{
    frequency = hz;
    if (laneByLane)
        for (size_t i = 0; i < oscillators.size(); ++i)
            oscillators[i].frequency = hz[i];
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
    }
}

void OscillatorQuad::setPulseWidths(const Float4& widths) noexcept
{
    for (size_t i = 0; i < oscillators.size(); ++i)
        oscillators[i].pulseWidth = widths[i];
}

// Oscillator::beginSample and finishSample, four lanes at a time.
void OscillatorQuad::step(float osc1Envelope, float osc2Envelope, float* output) noexcept
{
    if (laneByLane)
    {
        stepLaneByLane(osc1Envelope, osc2Envelope, output);
        return;
    }

    increment = frequency * inverseSampleRate;

    // The distortion fades out as the pitch rises (see Oscillator::beginSample).
    const Float4 pitchLimit = clampToUnit(1.0f - 60.0f * increment);
    const Float4 envelope{osc1Envelope, osc1Envelope, osc2Envelope, osc2Envelope};
    const Float4 envelopeAmount = clampToUnit(envelope * dcwDepth);
    dcwAmount = envelopeAmount < pitchLimit ? envelopeAmount : pitchLimit;

    std::array<DcwShape::Point, 4> points;
    for (size_t i = 0; i < points.size(); ++i)
    {
        oscillators[i].dcwAmount = dcwAmount[i];
        points[i] = oscillators[i].pointOnWave(phase[i], increment[i]);
    }
    const Float4 turns{points[0].turns, points[1].turns, points[2].turns, points[3].turns};
    const Float4 cosines = fast::cosTurns(turns);

    const Float4 offset{points[0].offset, points[1].offset, points[2].offset, points[3].offset};
    const Float4 scale{points[0].scale, points[1].scale, points[2].scale, points[3].scale};
    const Float4 samples = (offset + scale * cosines) * waveGain + pending;
    std::memcpy(output, &samples, sizeof(samples));
    pending = Float4{};
    advance();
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

void OscillatorQuad::advance() noexcept
{
    const Float4 end = phase + increment;
    const auto inside = (end >= 0.0f) & (end < 1.0f);
    if (inside[0] && inside[1] && inside[2] && inside[3]) // all but once a cycle
    {
        phase = end;
        wrapFraction = Float4{};
        wrapped = {};
        return;
    }

    for (size_t i = 0; i < oscillators.size(); ++i)
        advanceLane(i);
}
} // namespace vastrel
