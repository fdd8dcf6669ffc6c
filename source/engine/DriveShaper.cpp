#include "engine/DriveShaper.h"

#include "engine/EngineMath.h"
#include "engine/Enumerations.h"
#include "engine/FastMath.h"

#include <algorithm>
#include <cmath>

namespace vastrel
{
namespace
{
// The diode pair's static curve: solves y - u + 0.1*(e^(y/0.026) - 0.7*e^(-y/0.026)) = 0 with two
// Newton steps from y = u (38.461536 = 1/0.026, 3.8461537 = 0.1/0.026). The exponent is clamped so
// that a large input keeps the step finite. Two steps and no tolerance test: a fixed cost, and the
// curve the sounds were voiced with.
float solveDiode(float u) noexcept
{
    float y = u;
    for (int step = 0; step < 2; ++step)
    {
        const float e = fast::exp(clampOrLow(y * 38.461536f, -30.0f, 30.0f));
        const float d = 0.7f / e;
        y = y - ((e - d) * 0.1f + (y - u)) / ((d + e) * 3.8461537f + 1.0f);
    }
    return y;
}

float diodeOutput(float gain, float x) noexcept
{
    return 2.0f / std::max(gain, 1.0f) * solveDiode(gain * x * 0.5f) * 0.9f;
}

float foldGain(float gain) noexcept
{
    return (gain - 1.0f) * 6.0f + 1.0f;
}

// The fold's output: the mean of sin over the segment the input moved along this sample (first-order
// antiderivative anti-aliasing); a plain sin where the segment is too short to divide by. The
// library's cos stays here: a difference of two cosines over a short segment magnifies any error of
// theirs. `cache` holds the last cosine worked out, whose argument is usually this sample's
// uPrevious (same gain, previous input).
float foldMean(float gain, float x, float previousInput, DriveShaper::FoldCache& cache) noexcept
{
    const float g = foldGain(gain);
    const float u = g * x;
    const float uPrevious = g * previousInput;
    if (std::abs(u - uPrevious) < 1.0e-4f)
        return 0.7f * std::sin(u);

    const float cosPrevious = uPrevious == cache.argument ? cache.cosine : std::cos(uPrevious);
    const float cosNow = std::cos(u);
    cache = {u, cosNow};
    return 0.7f * (cosPrevious - cosNow) / (u - uPrevious);
}
} // namespace

void DriveShaper::prepare(double sampleRate) noexcept
{
    modes.setLength(EqualPowerCrossfade::lengthForRate(sampleRate));
    reset();
}

void DriveShaper::reset() noexcept
{
    previousInput = 0.0f;
    foldCache = {};
    modes.settle();
}

void DriveShaper::setMode(int newMode) noexcept
{
    modes.change(newMode);
}

void DriveShaper::snapMode(int newMode) noexcept
{
    modes.snap(newMode);
}

float DriveShaper::shape(int curveMode, float x) const noexcept
{
    FoldCache unused;
    return curve(curveMode, x, unused);
}

float DriveShaper::diodeCurve(float gain, float x) noexcept
{
    return diodeOutput(gain, x);
}

float DriveShaper::foldCurve(float gain, float x, FoldCache& cache) const noexcept
{
    return foldMean(gain, x, previousInput, cache);
}

float DriveShaper::preGainForDrive(float driveDb) noexcept
{
    return std::pow(10.0f, clampOrLow(driveDb, 0.0f, 24.0f) / 20.0f);
}

float DriveShaper::autoMakeupGain(int curveMode, float driveDb) noexcept
{
    if (! (driveDb > 0.01f))
        return 1.0f;

    float fractionOfDrive;
    switch (curveMode)
    {
    case DriveMode::soft:
        fractionOfDrive = 0.5f;
        break;
    case DriveMode::diode:
        fractionOfDrive = 0.55f;
        break;
    case DriveMode::fold:
        fractionOfDrive = 0.4f;
        break;
    default:
        return 1.0f;
    }
    return std::pow(10.0f, fractionOfDrive * driveDb / 20.0f);
}

float driveTransfer(int curveMode, float x, float b) noexcept
{
    switch (curveMode)
    {
    case DriveMode::soft:
        return b <= DriveShaper::identityLimit ? x : std::tanh(x * b) / std::tanh(b);
    case DriveMode::diode:
        return diodeOutput(b, x);
    case DriveMode::fold:
        return std::sin(foldGain(b) * x) * 0.7f;
    default:
        return x;
    }
}
} // namespace vastrel
