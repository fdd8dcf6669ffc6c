#pragma once

#include "engine/EngineMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

// Polynomial stand-ins for the library's cos, sin, tan, exp, exp2 and tanh where the engine calls
// them per sample. Each is accurate to a few units in the last place of a float (the tests in
// tests/engine/FastMathTest.cpp hold the bounds), has no branches and no library call, so that
// loops over a few of them vectorise. The coefficients are Chebyshev fits of the functions over the
// reduced ranges noted with each (tanh: a rational least-squares fit weighted towards minimax).
namespace vastrel::fast
{
// Four floats in one SSE register (GCC's and Clang's vector extension): arithmetic, comparisons and
// ?: work lane by lane, and a scalar operand applies to every lane. The functions below that take
// a type T accept float or Float4 and do the same IEEE operations on each lane, so a lane of a
// Float4 result equals the float result bit for bit.
using Float4 = float __attribute__((vector_size(16)));
// The lane masks that comparisons of Float4 give (all bits set where true), usable in ?:.
using Int4 = int __attribute__((vector_size(16)));

// x as a T: the float itself, or all four lanes of a Float4. A constant spelled this way is one
// vector constant in memory, where a plain float operand would be broadcast at every use.
template <typename T> constexpr T splat(float x) noexcept
{
    if constexpr (std::is_same_v<T, float>)
        return x;
    else
        return T{x, x, x, x};
}

// The nearest integer (ties to even) for |x| < 2^22: adding 1.5 * 2^23 pushes the fraction out of
// the mantissa, subtracting it again leaves the rounded value. No SSE4.1 needed, no rounding-mode
// call; IEEE arithmetic (no -ffast-math) keeps the two operations.
template <typename T> inline T roundToInteger(T x) noexcept
{
    constexpr T shifter = splat<T>(12582912.0f);
    return (x + shifter) - shifter;
}

// sin(2*pi*s) for s in [-1/4, 1/4]: s * P(s^2), degree 11 (fit error 3e-11).
template <typename T> inline T sinQuarterTurn(T s) noexcept
{
    const T v = s * s;
    return s * (splat<T>(6.283185307072264f) +
                v * (splat<T>(-41.341702116744f) +
                     v * (splat<T>(81.60522617402967f) +
                          v * (splat<T>(-76.70427987604262f) +
                               v * (splat<T>(42.009779303153906f) + v * splat<T>(-14.393966295455941f))))));
}

// sin(2*pi*x), x in turns (|x| < 2^22).
template <typename T> inline T sinTurns(T x) noexcept
{
    const T r = x - roundToInteger(x); // [-1/2, 1/2]
    const T a = r < 0.0f ? -r : r;
    // sin(2*pi*r) = sin(2*pi*(1/2 - r)) folds [1/4, 1/2] onto [0, 1/4]; 1/2 - a is exact there.
    const T mirrored = splat<T>(0.5f) - a;
    const T folded = a < mirrored ? a : mirrored;
    return sinQuarterTurn(r < 0.0f ? -folded : folded);
}

// Each of `count` phases (in turns) replaced by its sine, four at a time.
inline void replaceBySines(float* values, int count) noexcept
{
    int i = 0;
    for (; i + 4 <= count; i += 4)
    {
        Float4 phases;
        std::memcpy(&phases, values + i, sizeof(phases));
        const Float4 sines = sinTurns(phases);
        std::memcpy(values + i, &sines, sizeof(sines));
    }
    for (; i < count; ++i)
        values[i] = sinTurns(values[i]);
}

// cos(2*pi*x), x in turns (|x| < 2^22).
template <typename T> inline T cosTurns(T x) noexcept
{
    const T r = x - roundToInteger(x);
    const T a = r < 0.0f ? -r : r; // [0, 1/2]
    // cos(2*pi*a) = sin(2*pi*(1/4 - a)); 1/4 - a is exact for a >= 1/8 and near the crest below.
    return sinQuarterTurn(splat<T>(0.25f) - a);
}

// sin(pi*u) and cos(pi*u) for u in [0, 1/2] (a filter's cutoff over its sample rate): the half
// turn lies within the polynomial's range as it is, so no reduction is needed.
struct SineCosine
{
    float sine, cosine;
};

inline SineCosine sinCosHalfTurns(float u) noexcept
{
    const float h = 0.5f * u;
    return {sinQuarterTurn(h), sinQuarterTurn(0.25f - h)};
}

// tan(pi*u) for u in [0, 0.45].
inline float tanHalfTurns(float u) noexcept
{
    const auto sc = sinCosHalfTurns(u);
    return sc.sine / sc.cosine;
}

// 2^f for f in [-1/2, 1/2], degree 6 (relative fit error 1.4e-9).
template <typename T> inline T exp2Fraction(T f) noexcept
{
    return splat<T>(1.0f) +
           f * (splat<T>(0.6931472067028326f) +
                f * (splat<T>(0.24022650922288757f) +
                     f * (splat<T>(0.05550327226670302f) +
                          f * (splat<T>(0.009618056678524637f) +
                               f * (splat<T>(0.0013400428177615838f) + f * splat<T>(0.0001546144469856913f))))));
}

// 2^n for an integer-valued n in [-126, 127], built from its exponent bits.
inline float powerOfTwo(float n) noexcept
{
    const int32_t bits = ((int32_t)n + 127) << 23;
    float result;
    std::memcpy(&result, &bits, sizeof(result));
    return result;
}

inline Float4 powerOfTwo(Float4 n) noexcept
{
    const Int4 bits = (__builtin_convertvector(n, Int4) + 127) << 23;
    Float4 result;
    std::memcpy(&result, &bits, sizeof(result));
    return result;
}

// 2^x, x held within [-126, 127] (the selects are std::max and std::min written out, so that a
// Float4 lane takes the path a float does).
template <typename T> inline T exp2(T x) noexcept
{
    const T low = splat<T>(-126.0f), high = splat<T>(127.0f);
    const T atLeastLow = x < low ? low : x;
    const T clamped = high < atLeastLow ? high : atLeastLow;
    const T n = roundToInteger(clamped);
    return exp2Fraction(clamped - n) * powerOfTwo(n);
}

// e^x, x held within [-87, 88]. x = n*ln2 + r with ln2 in two parts (Cody and Waite), so that r
// keeps its precision; e^r for r in [-ln2/2, ln2/2] by a degree-6 fit (relative error 2e-9).
inline float exp(float x) noexcept
{
    const float clamped = std::min(std::max(x, -87.0f), 88.0f);
    const float n = roundToInteger(clamped * 1.44269504088896341f);
    const float r = (clamped - n * 0.693359375f) - n * -2.12194440e-4f;
    const float er =
        1.0f + r * (1.000000037716214f +
                    r * (0.5000000047117757f +
                         r * (0.16666415514653277f +
                              r * (0.04166635289677516f + r * (0.008375126398153335f + r * 0.0013941108433972674f)))));
    return er * powerOfTwo(n);
}

// tanh(x) as x * P(x^2) / Q(x^2), a rational fit over |x| <= 9 (error 2e-8 before rounding, a few
// units of 1e-7 in float, and at most 3e-7 beyond 1 in magnitude), with both polynomials in
// Estrin's form: the filters take this in their feedback loops, where its latency is the loop's.
// Held at |x| = 9, where tanh is 1 to within 3e-8 (a NaN counts as -9).
inline float tanh(float x) noexcept
{
    const float t = clampOrLow(x, -9.0f, 9.0f);
    const float v = t * t;
    const float v2 = v * v;
    const float p = (1.0f + 0.13380238668084118f * v) +
                    v2 * ((0.0034946657416444517f + 2.059460818950937e-05f * v) + v2 * 1.333610649881377e-08f);
    const float q = (1.0f + 0.4671355607301606f * v) +
                    v2 * ((0.02587343669478111f + 0.0003284155139521766f * v) + v2 * 7.768639862613024e-07f);
    return t * p / q;
}
} // namespace vastrel::fast
