#include "engine/DcwWave.h"

#include "engine/EngineMath.h"
#include "engine/FastMath.h"

#include <algorithm>
#include <cmath>

namespace vastrel
{
namespace
{
// The resonant waves: a carrier at k times the fundamental under a window that restarts every
// period (a falling ramp, a triangle, a trapezoid, or a V that inverts the carrier in its first
// half).
DcwShape::Point resonantPoint(int wave, float p, float q, float k) noexcept
{
    const float carrier = k * p; // in turns; whole turns fall away inside the cosine

    switch (wave)
    {
    case Wave::resSaw:
        // 1 - (1/2 - cos/2) * 2q
        return {carrier, 1.0f - q, q};
    case Wave::resTriangle:
    {
        // ramp * (cos/2 + 1/2) * 2 - 1
        const float ramp = p < 0.5f ? 2.0f * p : 2.0f - 2.0f * p;
        return {carrier, ramp - 1.0f, ramp};
    }
    case Wave::resTrapezoid:
        // sin(2*pi*c) as cos(2*pi*(c - 1/4)), taken after the whole turns so that the quarter
        // loses nothing to rounding.
        return {(carrier - fast::roundToInteger(carrier)) - 0.25f, 0.0f, std::min(2.0f * q, 1.0f)};
    default: // resPulse
        return {carrier, 0.0f, p < 0.5f ? 1.0f - 2.0f * p : 2.0f * (p - 0.5f)};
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

void DcwShape::set(int newWave, float newAmount, float resonance) noexcept
{
    wave = newWave;
    const float a = clampOrLow(newAmount, 0.0f, 1.0f);

    switch (wave)
    {
    case Wave::saw:
    case Wave::sinePulse:
    {
        // The phase runs fast up to the knee and slowly after it.
        const float knee =
            wave == Wave::saw ? clampOrLow(0.5f - 0.5f * a, 0.01f, 0.5f) : clampOrLow(0.5f - 0.49f * a, 0.01f, 0.5f);
        first = (0.5f - knee) / (1.0f - knee);
        second = (0.5f - knee) / knee;
        break;
    }
    case Wave::square:
    {
        // a^0.25 written as two square roots: the same value, a fraction of the cost of pow.
        const float o = clampOrLow(std::sqrt(std::sqrt(a)), 0.0f, 0.999f);
        first = o / (1.0f - o);
        break;
    }
    case Wave::pulse:
    {
        const float t = clampOrLow(a, 0.0f, 0.99f);
        first = t / (1.0f - t);
        break;
    }
    case Wave::halfSine:
        first = clampOrLow(0.5f - 0.5f * a, 0.01f, 0.5f);
        break;
    case Wave::resSaw:
    case Wave::resTriangle:
    case Wave::resTrapezoid:
    case Wave::resPulse:
        // The carrier runs at 1 to `resonance` times the fundamental as the amount goes to 1.
        first = std::max((resonance - 1.0f) * a + 1.0f, 1.0f);
        break;
    default:
        break;
    }
}

DcwShape::Point DcwShape::at(float phase) const noexcept
{
    const float p = phase;
    const float q = 1.0f - p;

    switch (wave)
    {
    case Wave::saw:
        return {p + std::min(first * q, second * p), 0.0f, 1.0f};
    case Wave::square:
    {
        // Each half-period holds at the crest or the trough and swings in its last (1 - o).
        const float x = fractionalPart(2.0f * p + 1.0f);
        const float y = x - std::min(first * (1.0f - x), x);
        const float h = p >= 0.5f ? 1.0f : 0.0f;
        return {0.5f * (y + h), 0.0f, 1.0f};
    }
    case Wave::pulse:
        // Holds at the crest until p = t, then plays one full cycle in the rest of the period.
        return {p - std::min(first * q, p), 0.0f, 1.0f};
    case Wave::sinePulse:
        // The saw's bend on a cosine of twice the frequency.
        return {2.0f * (p + std::min(first * q, second * p)), 0.0f, 1.0f};
    case Wave::halfSine:
        // The first half-period undistorted, the second squeezed into the width.
        if (p < 0.5f)
            return {p, 0.0f, 1.0f};
        return {std::min((p - 0.5f) * 0.5f / first + 0.5f, 1.0f), 0.0f, 1.0f};
    case Wave::pwm:
        return {0.0f, p < 0.5f ? 1.0f : -1.0f, 0.0f};
    case Wave::resSaw:
    case Wave::resTriangle:
    case Wave::resTrapezoid:
    case Wave::resPulse:
        return resonantPoint(wave, p, q, first);
    default:
        return {0.0f, 0.0f, 0.0f};
    }
}

float renderDcwWave(int wave, float phase, float amount, float resonance) noexcept
{
    DcwShape shape;
    shape.set(wave, amount, resonance);
    const auto point = shape.at(phase);
    return point.offset + point.scale * fast::cosTurns(point.turns);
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
