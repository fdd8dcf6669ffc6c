/*
 * Renders single DCW wave samples through DcwShape, and builds one loudness-matching gain per wave
 * by measuring each wave's RMS over one period on the first call to waveGainTable.
 */
#include "engine/DcwWave.h"

#include "engine/EngineMath.h"
#include "engine/FastMath.h"

#include <algorithm>
#include <cmath>

namespace vastrel
{
namespace
{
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
        // A wave whose RMS is 1e-6 or less keeps a gain of 1 rather than dividing by nearly zero.
        gains[(size_t)wave] = rms > 1.0e-6f ? reference / rms : 1.0f;
    }
    return gains;
}
} // namespace

void DcwShape::set(int newWave, float newAmount, float resonance) noexcept
{
    wave = newWave;
    // An index outside the wave list leaves the terms untouched, and at() then returns a zero
    // point, so renderDcwWave gives 0.
    if (wave >= 0 && wave < Wave::count)
        shapeTerms(wave, newAmount, resonance, first, second);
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
    // On the rising side with t = 0.05 and dt = 0.1, x = 0.5 gives 1 - 0.25 - 1 = -0.25; the
    // residual climbs from -1 at t = 0 to 0 at t = dt.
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
