#pragma once

#include "engine/Enumerations.h"

#include <array>

namespace vastrel
{
// One of the ten phase-distortion waves at one amount. Every wave is a cosine of a bent phase (the
// resonant ones under a window), so its value at a phase is offset + scale * cos(2*pi*turns).
// What depends on the amount alone (the knee's slopes, the hold fraction, the carrier ratio, with
// their divisions) is worked out once in `set`; `at` then places a phase on the wave with a few
// multiplications, and the caller takes the cosine, several at a time if it likes.
class DcwShape
{
public:
    struct Point
    {
        float turns = 0.0f; // the cosine's argument in turns
        float offset = 0.0f;
        float scale = 1.0f;
    };

    // The arguments of renderDcwWave (the amount is clamped to 0 ... 1, a NaN counts as 0).
    void set(int wave, float amount, float resonance) noexcept;
    Point at(float phase) const noexcept;

    int getWave() const noexcept { return wave; }

private:
    int wave = Wave::saw;
    // saw and sine-pulse: the phase shift's slopes after and before the knee; square and pulse:
    // the hold term o/(1 - o) or t/(1 - t); half-sine: the squeezed half's width; resonant waves:
    // the carrier ratio.
    float first = 0.0f, second = 0.0f;
};

// The ten phase-distortion waves. `phase` runs over one period (0 to 1); `amount` is the DCW depth
// (clamped to 0 ... 1; a NaN counts as 0): at 0 nearly every wave is a plain cosine, at 1 it is fully
// bent. `resonance` sets the carrier ratio of the resonant waves at full amount (the voice and the
// DCW display pass 16, the wave icons 4). A wave index outside 0 ... 9 gives 0.
float renderDcwWave(int wave, float phase, float amount, float resonance) noexcept;

// Loudness-matching gains, one per wave: the RMS of the saw at full amount divided by the RMS of
// each wave at full amount. Built on the first call (thread-safe), then only read.
const std::array<float, Wave::count>& waveGainTable();

// The two-sample polynomial band-limited step residual for a rising step of 2 at phase 0 (the
// classic saw form): t is the phase, dt the phase increment per sample. 0 when dt <= 0.
float polyBlep(float t, float dt) noexcept;
} // namespace vastrel
