#include "engine/OscillatorQuad.h"

#include <cstring>

#include <limits>
#include <xmmintrin.h>

namespace vastrel
{
namespace
{
using fast::Float4;

bool anyLane(const fast::Int4& mask) noexcept
{
    return _mm_movemask_ps((__m128)mask) != 0;
}

bool allLanes(const fast::Int4& mask) noexcept
{
    return _mm_movemask_ps((__m128)mask) == 0xF;
}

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

// Oscillator::beginSample and finishSample, four lanes at a time.
void OscillatorQuad::step(float osc1Envelope, float osc2Envelope, float* output) noexcept
{
    if (laneByLane)
    {
        stepLaneByLane(osc1Envelope, osc2Envelope, output);
        return;
    }

    // The distortion fades out as the pitch rises (see Oscillator::beginSample; the limit is set
    // with the frequencies).
    const Float4 envelope{osc1Envelope, osc1Envelope, osc2Envelope, osc2Envelope};
    const Float4 envelopeAmount = clampToUnit(envelope * dcwDepth);
    dcwAmount = envelopeAmount < pitchLimit ? envelopeAmount : pitchLimit;

    followAmounts();
    const auto points = placePhases();
    const Float4 cosines = fast::cosTurns(points.turns);
    const Float4 samples = (points.offset + points.scale * cosines) * waveGain + pending;
    std::memcpy(output, &samples, sizeof(samples));
    pending = Float4{};
    advance();
}

// When an amount moved (the DCW envelope runs), the wave's amount-dependent terms are worked out
// again for all four lanes at once: the unmoved lanes get the values they had.
[[gnu::always_inline]] inline void OscillatorQuad::followAmounts() noexcept
{
    if (! anyLane(dcwAmount != shapeAmount))
        return;

    shapeTerms(waves[0], dcwAmount, Oscillator::waveResonance, shapeFirst, shapeSecond);
    if (waves[1] != waves[0])
    {
        Float4 first, second;
        shapeTerms(waves[1], dcwAmount, Oscillator::waveResonance, first, second);
        const fast::Int4 firstPair{-1, -1, 0, 0};
        shapeFirst = firstPair ? shapeFirst : first;
        shapeSecond = firstPair ? shapeSecond : second;
    }
    shapeAmount = dcwAmount;
}

// Every lane's phase placed on its wave: osc 1's wave for lanes 0 and 1, osc 2's for 2 and 3,
// one evaluation when the two agree. The pwm wave is the oscillator's band-limited square.
[[gnu::always_inline]] inline PlacedPoint<Float4> OscillatorQuad::placePhases() noexcept
{
    auto placed = placeOnWave(waves[0], phase, shapeFirst, shapeSecond);
    if (waves[1] != waves[0])
    {
        const auto second = placeOnWave(waves[1], phase, shapeFirst, shapeSecond);
        const fast::Int4 firstPair{-1, -1, 0, 0};
        placed.turns = firstPair ? placed.turns : second.turns;
        placed.offset = firstPair ? placed.offset : second.offset;
        placed.scale = firstPair ? placed.scale : second.scale;
    }

    if (! anyPwm)
        return placed;
    for (size_t i = 0; i < oscillators.size(); ++i)
        if (waves[i / 2] == Wave::pwm)
        {
            placed.turns[i] = 0.0f;
            placed.offset[i] = Oscillator::pwmValue(phase[i], oscillators[i].pulseWidth, increment[i]);
            placed.scale[i] = 0.0f;
        }
    return placed;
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

[[gnu::always_inline]] inline void OscillatorQuad::advance() noexcept
{
    const Float4 end = phase + increment;
    if (allLanes((end >= 0.0f) & (end < 1.0f))) // all but once a cycle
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
