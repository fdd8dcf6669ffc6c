#pragma once

#include "engine/Enumerations.h"

#include <array>

namespace vastrel
{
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
