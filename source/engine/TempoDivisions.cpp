/*
 * Maps a normalised knob value onto ten fixed note lengths for the LFO's tempo sync.
 */
#include "engine/TempoDivisions.h"

#include "engine/EngineMath.h"

#include <algorithm>
#include <cmath>

namespace vastrel
{
const std::array<SyncDivision, 10> syncDivisions{{
    {"1/1", 4.0f},
    {"1/2", 2.0f},
    {"1/3", 4.0f / 3.0f},
    {"1/4", 1.0f},
    {"1/6", 2.0f / 3.0f},
    {"1/8", 0.5f},
    {"1/12", 1.0f / 3.0f},
    {"1/16", 0.25f},
    {"1/24", 1.0f / 6.0f},
    {"1/32", 0.125f},
}};

int syncDivisionIndex(float normalised) noexcept
{
    const auto last = (int)syncDivisions.size() - 1;
    // Example: 0.5 × 9 = 4.5 rounds to 5, which is "1/8" at 0.5 beats.
    const auto index = (int)std::round(clampOrLow(normalised, 0.0f, 1.0f) * (float)last);
    // Keeps the index within the table.
    return std::clamp(index, 0, last);
}

float lfoSyncDivisions(float normalised) noexcept
{
    return syncDivisions[(size_t)syncDivisionIndex(normalised)].beats;
}
} // namespace vastrel
