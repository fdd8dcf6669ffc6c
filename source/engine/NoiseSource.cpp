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
    sampleRate = newSampleRate;
    brownCoefficient = brownCoefficientFor(newSampleRate);
    pinkStates = {};
    brownState = 0.0f;
    state = seed;
}

float NoiseSource::next() noexcept
{
    const float white = nextWhite();
    switch (colour)
    {
    case NoiseColour::white:
        return white;
    case NoiseColour::pink:
        return pink(white);
    case NoiseColour::brown:
        return brown(white);
    default:
        return 0.0f;
    }
}

// Marsaglia's xorshift32, read as a signed 32-bit value scaled by 2^-31.
float NoiseSource::nextWhite() noexcept
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return (float)(int32_t)state * 4.656612873077393e-10f;
}

// Paul Kellet's refined pink filter: six one-poles spread over the audio band plus a direct term.
float NoiseSource::pink(float w) noexcept
{
    auto& b = pinkStates;
    b[0] = 0.99886f * b[0] + 0.0555179f * w;
    b[1] = 0.99332f * b[1] + 0.0750759f * w;
    b[2] = 0.969f * b[2] + 0.153852f * w;
    b[3] = 0.8665f * b[3] + 0.3104856f * w;
    b[4] = 0.55f * b[4] + 0.5329522f * w;
    b[5] = -0.7616f * b[5] - 0.016898f * w;
    const float output = (b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + 0.5362f * w) * 0.11f;
    b[6] = 0.115926f * w;
    return output;
}

// Leaky integration of white noise, held within +-1.
float NoiseSource::brown(float w) noexcept
{
    brownState = brownState + (w - brownState) * brownCoefficient + 0.02f * w;
    brownState = std::clamp(brownState, -1.0f, 1.0f);
    return brownState;
}
} // namespace vastrel
