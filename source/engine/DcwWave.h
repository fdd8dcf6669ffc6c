#pragma once

#include "engine/EngineMath.h"
#include "engine/Enumerations.h"
#include "engine/FastMath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>

#include <xmmintrin.h>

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
    float getFirst() const noexcept { return first; }
    float getSecond() const noexcept { return second; }
    // Terms worked out elsewhere (four at a time) for this wave.
    void setTerms(int newWave, float newFirst, float newSecond) noexcept
    {
        wave = newWave;
        first = newFirst;
        second = newSecond;
    }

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
// Placing a phase on a wave, for one phase (float) or four (fast::Float4, one wave, per-lane
// terms): the same arithmetic either way, so a lane of the four equals the single result.
template <typename T> struct PlacedPoint
{
    T turns, offset, scale;
};

namespace dcwDetail
{
using fast::splat;

// std::min's and std::max's choices (b when b < a, b when a < b), for float and Float4 alike.
template <typename T> inline T minimum(T a, T b) noexcept
{
    return b < a ? b : a;
}

template <typename T> inline T maximum(T a, T b) noexcept
{
    return a < b ? b : a;
}

// clampOrLow lane by lane (the same result for low < high: a NaN comes out as low).
template <typename T> inline T clampLanes(T x, float low, float high) noexcept
{
    const T atLeastLow = x > low ? x : splat<T>(low);
    return atLeastLow < high ? atLeastLow : splat<T>(high);
}

template <typename T> inline T squareRoot(T x) noexcept
{
    if constexpr (std::is_same_v<T, float>)
        return std::sqrt(x);
    else
        return (T)_mm_sqrt_ps((__m128)x); // correctly rounded, as std::sqrt
}

template <typename T> inline T fractional(T x) noexcept
{
    if constexpr (std::is_same_v<T, float>)
        return fractionalPart(x);
    else
    {
        const T rounded = fast::roundToInteger(x);
        return x - (rounded > x ? rounded - 1.0f : rounded);
    }
}

// The resonant waves: a carrier at k times the fundamental under a window that restarts every
// period (a falling ramp, a triangle, a trapezoid, or a V that inverts the carrier in its first
// half).
template <typename T> inline PlacedPoint<T> placeOnResonantWave(int wave, T p, T q, T k) noexcept
{
    const T zero = splat<T>(0.0f), one = splat<T>(1.0f);
    const T carrier = k * p; // in turns; whole turns fall away inside the cosine

    switch (wave)
    {
    case Wave::resSaw:
        // 1 - (1/2 - cos/2) * 2q
        return {carrier, 1.0f - q, q};
    case Wave::resTriangle:
    {
        // ramp * (cos/2 + 1/2) * 2 - 1
        const T ramp = p < 0.5f ? 2.0f * p : 2.0f - 2.0f * p;
        return {carrier, ramp - 1.0f, ramp};
    }
    case Wave::resTrapezoid:
        // sin(2*pi*c) as cos(2*pi*(c - 1/4)), taken after the whole turns so that the quarter
        // loses nothing to rounding.
        return {(carrier - fast::roundToInteger(carrier)) - 0.25f, zero, minimum(2.0f * q, one)};
    default: // resPulse
        return {carrier, zero, p < 0.5f ? 1.0f - 2.0f * p : 2.0f * (p - 0.5f)};
    }
}
} // namespace dcwDetail

// The wave's amount-dependent terms (DcwShape): for the saw and the sine-pulse the phase shift's
// slopes after and before the knee; square and pulse the hold term o/(1 - o) or t/(1 - t);
// half-sine the squeezed half's width; the resonant waves the carrier ratio. `second` is 0 where
// the wave has no second term. For one amount (float) or four (Float4, one wave).
template <typename T> inline void shapeTerms(int wave, T amount, float resonance, T& first, T& second) noexcept
{
    using namespace dcwDetail;
    const T a = clampLanes(amount, 0.0f, 1.0f);
    second = splat<T>(0.0f);

    switch (wave)
    {
    case Wave::saw:
    case Wave::sinePulse:
    {
        // The phase runs fast up to the knee and slowly after it.
        const T knee =
            wave == Wave::saw ? clampLanes(0.5f - 0.5f * a, 0.01f, 0.5f) : clampLanes(0.5f - 0.49f * a, 0.01f, 0.5f);
        first = (0.5f - knee) / (1.0f - knee);
        second = (0.5f - knee) / knee;
        break;
    }
    case Wave::square:
    {
        // a^0.25 written as two square roots: the same value, a fraction of the cost of pow.
        const T o = clampLanes(squareRoot(squareRoot(a)), 0.0f, 0.999f);
        first = o / (1.0f - o);
        break;
    }
    case Wave::pulse:
    {
        const T t = clampLanes(a, 0.0f, 0.99f);
        first = t / (1.0f - t);
        break;
    }
    case Wave::halfSine:
        first = clampLanes(0.5f - 0.5f * a, 0.01f, 0.5f);
        break;
    case Wave::resSaw:
    case Wave::resTriangle:
    case Wave::resTrapezoid:
    case Wave::resPulse:
        // The carrier runs at 1 to `resonance` times the fundamental as the amount goes to 1.
        first = maximum((resonance - 1.0f) * a + 1.0f, splat<T>(1.0f));
        break;
    default:
        first = splat<T>(0.0f);
        break;
    }
}

// `first` and `second` are the wave's amount-dependent terms (DcwShape).
template <typename T> inline PlacedPoint<T> placeOnWave(int wave, T p, T first, T second) noexcept
{
    using namespace dcwDetail;
    const T zero = splat<T>(0.0f), one = splat<T>(1.0f);
    const T q = 1.0f - p;

    switch (wave)
    {
    case Wave::saw:
        return {p + minimum(first * q, second * p), zero, one};
    case Wave::square:
    {
        // Each half-period holds at the crest or the trough and swings in its last (1 - o).
        const T x = fractional(2.0f * p + 1.0f);
        const T y = x - minimum(first * (1.0f - x), x);
        const T h = p >= 0.5f ? one : zero;
        return {0.5f * (y + h), zero, one};
    }
    case Wave::pulse:
        // Holds at the crest until p = t, then plays one full cycle in the rest of the period.
        return {p - minimum(first * q, p), zero, one};
    case Wave::sinePulse:
        // The saw's bend on a cosine of twice the frequency.
        return {2.0f * (p + minimum(first * q, second * p)), zero, one};
    case Wave::halfSine:
    {
        // The first half-period undistorted, the second squeezed into the width.
        const T squeezed = minimum((p - 0.5f) * 0.5f / first + 0.5f, one);
        return {p < 0.5f ? p : squeezed, zero, one};
    }
    case Wave::pwm:
        return {zero, p < 0.5f ? one : -one, zero};
    case Wave::resSaw:
    case Wave::resTriangle:
    case Wave::resTrapezoid:
    case Wave::resPulse:
        return placeOnResonantWave(wave, p, q, first);
    default:
        return {zero, zero, zero};
    }
}

inline DcwShape::Point DcwShape::at(float phase) const noexcept
{
    const auto placed = placeOnWave(wave, phase, first, second);
    return {placed.turns, placed.offset, placed.scale};
}
} // namespace vastrel
