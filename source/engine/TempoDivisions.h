#pragma once

#include <array>

namespace vastrel
{
// A note length the LFO can lock to: its label as the editor shows it and its length in beats.
struct SyncDivision
{
    const char* label;
    float beats;
};

// Ten divisions from "1/1" (4 beats) to "1/32" (1/8 beat), straight and triplet.
extern const std::array<SyncDivision, 10> syncDivisions;

// The division a normalised value (0 ... 1, clamped; NaN counts as 0) picks: the value times 9,
// rounded to the nearest index with halves away from zero.
int syncDivisionIndex(float normalised) noexcept;

// The length in beats of the division that syncDivisionIndex picks.
float lfoSyncDivisions(float normalised) noexcept;
} // namespace vastrel
