#pragma once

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

    double sampleRate = 44100.0;
    uint32_t state = seedAtConstruction;
    int colour = 0;
    std::array<float, 7> pinkStates{};
    float brownState = 0.0f;
    float brownCoefficient = 0.0f;
};
} // namespace vastrel
