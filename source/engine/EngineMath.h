#pragma once

#include <cmath>

// Small helpers shared by the engine's building blocks.
namespace vastrel
{
constexpr float pi = 3.14159265358979323846f;
constexpr float twoPi = 6.28318530717958647692f;
constexpr float halfPi = 1.57079632679489661923f;

// Clamps x into [low, high]. Unlike std::clamp a NaN comes out as `low`, so one bad value from a
// parameter or a modulation sum cannot poison a filter or an oscillator for good.
inline float clampOrLow(float x, float low, float high) noexcept
{
    return x > low ? (x < high ? x : high) : low;
}

// Brings a phase back into [0, 1) whichever way it left (negative increments run backwards).
// floor-based wrapping of a tiny negative value rounds to exactly 1.0f, and NaN or infinity have
// no place in a cycle: both restart at 0.
inline float wrapPhase(float phase) noexcept
{
    if (phase >= 0.0f && phase < 1.0f)
        return phase;
    phase -= std::floor(phase);
    return (phase >= 0.0f && phase < 1.0f) ? phase : 0.0f;
}

// 1/rate as a float, for phase increments (hz * inverse); 0 for a rate that is not above 0.
inline float inverseRate(double sampleRate) noexcept
{
    return sampleRate > 0.0 ? 1.0f / (float)sampleRate : 0.0f;
}

// x - floor(x): the fractional part that the wave shapes use (negative x included).
inline float fractionalPart(float x) noexcept
{
    return x - std::floor(x);
}
} // namespace vastrel
