#include "engine/DcwWave.h"

#include "engine/EngineMath.h"
#include "engine/FastMath.h"

#include <algorithm>
#include <cmath>

namespace vastrel
{
namespace
{
// Phase distortion of a cosine: the phase runs fast up to the knee and slowly after it. Used by the
// saw (knee = l) and, on a cosine of twice the frequency, by the sine-pulse.
float kneeShift(float p, float q, float knee) noexcept
{
    return std::min((0.5f - knee) / (1.0f - knee) * q, (0.5f - knee) / knee * p);
}

float saw(float p, float q, float a) noexcept
{
    const float knee = clampOrLow(0.5f - 0.5f * a, 0.01f, 0.5f);
    return fast::cosTurns(p + kneeShift(p, q, knee));
}

// Each half-period holds at the crest or the trough and swings in its last (1 - o).
float square(float p, float a) noexcept
{
    // a^0.25 written as two square roots: the same value, a fraction of the cost of pow.
    const float o = clampOrLow(std::sqrt(std::sqrt(a)), 0.0f, 0.999f);
    const float x = fractionalPart(2.0f * p + 1.0f);
    const float y = x - std::min(o / (1.0f - o) * (1.0f - x), x);
    const float h = p >= 0.5f ? 1.0f : 0.0f;
    return fast::cosTurns(0.5f * (y + h));
}

// Holds at the crest until p = t, then plays one full cycle in the rest of the period.
float pulse(float p, float q, float a) noexcept
{
    const float t = clampOrLow(a, 0.0f, 0.99f);
    return fast::cosTurns(p - std::min(t / (1.0f - t) * q, p));
}

float sinePulse(float p, float q, float a) noexcept
{
    const float knee = clampOrLow(0.5f - 0.49f * a, 0.01f, 0.5f);
    return fast::cosTurns(2.0f * (p + kneeShift(p, q, knee)));
}

// The first half-period undistorted, the second squeezed into a width w.
float halfSine(float p, float a) noexcept
{
    if (p < 0.5f)
        return fast::cosTurns(p);
    const float w = clampOrLow(0.5f - 0.5f * a, 0.01f, 0.5f);
    return fast::cosTurns(std::min((p - 0.5f) * 0.5f / w + 0.5f, 1.0f));
}

// The resonant waves: a carrier at k times the fundamental (k from 1 to `resonance` as the amount
// goes from 0 to 1) under a window that restarts every period.
float resonantWave(int wave, float p, float q, float a, float resonance) noexcept
{
    const float k = std::max((resonance - 1.0f) * a + 1.0f, 1.0f);
    const float carrier = k * p; // in turns; whole turns fall away inside cosTurns and sinTurns

    switch (wave)
    {
    case Wave::resSaw:
        return 1.0f - (0.5f - 0.5f * fast::cosTurns(carrier)) * 2.0f * q;
    case Wave::resTriangle:
    {
        const float ramp = p < 0.5f ? 2.0f * p : 2.0f - 2.0f * p;
        return ramp * (0.5f * fast::cosTurns(carrier) + 0.5f) * 2.0f - 1.0f;
    }
    case Wave::resTrapezoid:
        return fast::sinTurns(carrier) * std::min(2.0f * q, 1.0f);
    case Wave::resPulse:
        return fast::cosTurns(carrier) * (p < 0.5f ? 1.0f - 2.0f * p : 2.0f * (p - 0.5f));
    default:
        return 0.0f;
    }
}

float rootMeanSquareAtFullAmount(int wave)
{
    constexpr int points = 4096;
    double sumOfSquares = 0.0;
    for (int n = 0; n < points; ++n)
    {
        const double value = renderDcwWave(wave, (float)n / (float)points, 1.0f, 16.0f);
        sumOfSquares += value * value;
    }
    return std::sqrt((float)(sumOfSquares / points));
}

std::array<float, Wave::count> buildWaveGainTable()
{
    std::array<float, Wave::count> gains{};
    const float reference = rootMeanSquareAtFullAmount(Wave::saw);
    for (int wave = 0; wave < Wave::count; ++wave)
    {
        const float rms = rootMeanSquareAtFullAmount(wave);
        gains[(size_t)wave] = rms > 1.0e-6f ? reference / rms : 1.0f;
    }
    return gains;
}
} // namespace

float renderDcwWave(int wave, float phase, float amount, float resonance) noexcept
{
    const float p = phase;
    const float q = 1.0f - p;
    const float a = clampOrLow(amount, 0.0f, 1.0f);

    switch (wave)
    {
    case Wave::saw:
        return saw(p, q, a);
    case Wave::square:
        return square(p, a);
    case Wave::pulse:
        return pulse(p, q, a);
    case Wave::sinePulse:
        return sinePulse(p, q, a);
    case Wave::halfSine:
        return halfSine(p, a);
    case Wave::pwm:
        return p < 0.5f ? 1.0f : -1.0f;
    case Wave::resSaw:
    case Wave::resTriangle:
    case Wave::resTrapezoid:
    case Wave::resPulse:
        return resonantWave(wave, p, q, a, resonance);
    default:
        return 0.0f;
    }
}

const std::array<float, Wave::count>& waveGainTable()
{
    static const std::array<float, Wave::count> table = buildWaveGainTable();
    return table;
}

float polyBlep(float t, float dt) noexcept
{
    if (dt <= 0.0f)
        return 0.0f;
    if (t < dt)
    {
        const float x = t / dt;
        return 2.0f * x - x * x - 1.0f;
    }
    if (t > 1.0f - dt)
    {
        const float x = (t - 1.0f) / dt;
        return x * x + 2.0f * x + 1.0f;
    }
    return 0.0f;
}
} // namespace vastrel
