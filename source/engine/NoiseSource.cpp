#include "engine/NoiseSource.h"

#include "engine/Enumerations.h"

#include <algorithm>

namespace vastrel
{
namespace
{
// A one-pole low-pass at 16 Hz (100.53096491487338 = 2*pi*16) for the brown colour.
float brownCoefficientFor(double sampleRate) noexcept
{
    return (float)std::clamp(100.53096491487338 / std::max(sampleRate, 1.0), 0.0, 1.0);
}
} // namespace

NoiseSource::NoiseSource() noexcept : brownCoefficient(brownCoefficientFor(44100.0)) {}

void NoiseSource::prepare(double newSampleRate, uint32_t seed) noexcept
{
    brownCoefficient = brownCoefficientFor(newSampleRate);
    pinkStates = {};
    brownState = 0.0f;
    state = seed;
}
} // namespace vastrel
