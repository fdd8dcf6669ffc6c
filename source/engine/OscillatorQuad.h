#pragma once

#include "engine/FastMath.h"
#include "engine/Oscillator.h"

#include <array>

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
} // namespace vastrel
