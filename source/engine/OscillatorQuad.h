#pragma once

#include "engine/FastMath.h"
#include "engine/Oscillator.h"

#include <array>
#include <cstring>
#include <xmmintrin.h>

namespace vastrel
{
// The voice's four oscillators (osc 1 left and right, osc 2 left and right) rendered together
// through a run of oversampled steps. Their running state sits in SSE registers for the run, and
// the arithmetic every step needs (increment, DCW amount, the cosine, the output, the phase
// advance) is done on all four at once; only placing each phase on its wave goes lane by lane,
// through the oscillator's own code. A step that wraps a phase takes the oscillator's own wrap.
// While hard sync is on (the lanes then depend on each other in order) every step runs each
// oscillator's beginSample and finishSample, with only the cosines taken together. The samples
// are those of rendering the oscillators one by one with renderSample.
class OscillatorQuad
{
public:
    // Takes over the oscillators' running state; the destructor hands it back.
    explicit OscillatorQuad(std::array<Oscillator, 4>& oscillators) noexcept;
    ~OscillatorQuad();

    OscillatorQuad(const OscillatorQuad&) = delete;
    OscillatorQuad& operator=(const OscillatorQuad&) = delete;

    // What the voice sets once per host sample, lane by lane.
    void setFrequencies(const fast::Float4& hz) noexcept;
    void setDcwDepths(const fast::Float4& depths) noexcept;
    void setPulseWidths(const fast::Float4& widths) noexcept;

    // One oversampled step into output[0 ... 3]: osc 1's DCW envelope level drives lanes 0 and 1,
    // osc 2's lanes 2 and 3.
    void step(float osc1Envelope, float osc2Envelope, float* output) noexcept;

private:
    void store() noexcept;
    void load() noexcept;
    void stepLaneByLane(float osc1Envelope, float osc2Envelope, float* output) noexcept;
    void followAmounts() noexcept;
    PlacedPoint<fast::Float4> placePhases() noexcept;
    void advance() noexcept;
    void advanceLane(size_t lane) noexcept;

    std::array<Oscillator, 4>& oscillators;
    bool laneByLane = false; // hard sync on in any of the four: the state stays in the oscillators
    bool anyPwm = false;

    fast::Float4 phase{}, increment{}, frequency{}, inverseSampleRate{}, dcwDepth{}, waveGain{}, pending{}, dcwAmount{},
        wrapFraction{}, pitchLimit{};
    std::array<bool, 4> wrapped{};

    // The waves of osc 1 (lanes 0, 1) and osc 2 (lanes 2, 3) and each lane's wave terms with the
    // amount they were worked out for.
    std::array<int, 2> waves{};
    fast::Float4 shapeAmount{}, shapeFirst{}, shapeSecond{};
};

namespace oscillatorQuadDetail
{
using fast::Float4;

inline bool anyLane(const fast::Int4& mask) noexcept
{
    return _mm_movemask_ps((__m128)mask) != 0;
}

inline bool allLanes(const fast::Int4& mask) noexcept
{
    return _mm_movemask_ps((__m128)mask) == 0xF;
}

// clampOrLow(x, 0, 1) lane by lane: the same two selects, so a NaN comes out as 0 here too.
inline fast::Float4 clampToUnit(const fast::Float4& x) noexcept
{
    const fast::Float4 zero{}, one = zero + 1.0f;
    const fast::Float4 atLeastZero = x > zero ? x : zero;
    return atLeastZero < one ? atLeastZero : one;
}
} // namespace oscillatorQuadDetail

// Oscillator::beginSample and finishSample, four lanes at a time; inline, as the voice runs it at
// the oversampled rate.
inline void OscillatorQuad::step(float osc1Envelope, float osc2Envelope, float* output) noexcept
{
    if (laneByLane)
    {
        stepLaneByLane(osc1Envelope, osc2Envelope, output);
        return;
    }

    // The distortion fades out as the pitch rises (see Oscillator::beginSample; the limit is set
    // with the frequencies).
    const fast::Float4 envelope{osc1Envelope, osc1Envelope, osc2Envelope, osc2Envelope};
    const fast::Float4 envelopeAmount = oscillatorQuadDetail::clampToUnit(envelope * dcwDepth);
    dcwAmount = envelopeAmount < pitchLimit ? envelopeAmount : pitchLimit;

    followAmounts();
    const auto points = placePhases();
    const fast::Float4 cosines = fast::cosTurns(points.turns);
    const fast::Float4 samples = (points.offset + points.scale * cosines) * waveGain + pending;
    std::memcpy(output, &samples, sizeof(samples));
    pending = fast::Float4{};
    advance();
}

// When an amount moved (the DCW envelope runs), the wave's amount-dependent terms are worked out
// again for all four lanes at once: the unmoved lanes get the values they had.
[[gnu::always_inline]] inline void OscillatorQuad::followAmounts() noexcept
{
    if (! oscillatorQuadDetail::anyLane(dcwAmount != shapeAmount))
        return;

    shapeTerms(waves[0], dcwAmount, Oscillator::waveResonance, shapeFirst, shapeSecond);
    if (waves[1] != waves[0])
    {
        fast::Float4 first, second;
        shapeTerms(waves[1], dcwAmount, Oscillator::waveResonance, first, second);
        const fast::Int4 firstPair{-1, -1, 0, 0};
        shapeFirst = firstPair ? shapeFirst : first;
        shapeSecond = firstPair ? shapeSecond : second;
    }
    shapeAmount = dcwAmount;
}

// Every lane's phase placed on its wave: osc 1's wave for lanes 0 and 1, osc 2's for 2 and 3,
// one evaluation when the two agree. The pwm wave is the oscillator's band-limited square.
[[gnu::always_inline]] inline PlacedPoint<fast::Float4> OscillatorQuad::placePhases() noexcept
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

[[gnu::always_inline]] inline void OscillatorQuad::advance() noexcept
{
    const fast::Float4 end = phase + increment;
    if (oscillatorQuadDetail::allLanes((end >= 0.0f) & (end < 1.0f))) // all but once a cycle
    {
        phase = end;
        wrapFraction = fast::Float4{};
        wrapped = {};
        return;
    }

    for (size_t i = 0; i < oscillators.size(); ++i)
        advanceLane(i);
}
} // namespace vastrel
