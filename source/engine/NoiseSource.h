#pragma once

#include "engine/Enumerations.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace vastrel
{
// White, pink or brown noise from a xorshift32 generator. Each channel has its own source with its
// own seed, so left and right are uncorrelated and every render repeats from prepare on.
class NoiseSource
{
public:
    static constexpr uint32_t seedAtConstruction = 0xC0FFEE13u;
    static constexpr uint32_t leftChannelSeed = 0xA1B2C3D4u;
    static constexpr uint32_t rightChannelSeed = 0xD4C3B2A1u;

    NoiseSource() noexcept;

    // Host rate (the brown filter's corner depends on it); clears the colour filters and reseeds.
    void prepare(double sampleRate, uint32_t seed) noexcept;

    // 0 white, 1 pink, 2 brown (NoiseColour); any other value gives silence.
    void setColour(int newColour) noexcept { colour = newColour; }
    int getColour() const noexcept { return colour; }

    // One sample of the current colour. The generator advances whatever the colour.
    float next() noexcept;

private:
    float nextWhite() noexcept;
    float pink(float white) noexcept;
    float brown(float white) noexcept;

    uint32_t state = seedAtConstruction;
    int colour = 0;
    std::array<float, 7> pinkStates{};
    float brownState = 0.0f;
    float brownCoefficient = 0.0f;
};

// The per-sample path, inline: three samples per host sample and channel.
inline float NoiseSource::next() noexcept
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
inline float NoiseSource::nextWhite() noexcept
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return (float)(int32_t)state * 4.656612873077393e-10f;
}

// Paul Kellet's refined pink filter: six one-poles spread over the audio band plus a direct term.
inline float NoiseSource::pink(float w) noexcept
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
inline float NoiseSource::brown(float w) noexcept
{
    brownState = brownState + (w - brownState) * brownCoefficient + 0.02f * w;
    brownState = std::clamp(brownState, -1.0f, 1.0f);
    return brownState;
}
} // namespace vastrel
