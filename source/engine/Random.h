#pragma once

#include <algorithm>
#include <cstdint>

namespace vastrel
{
// The 48-bit linear congruential generator of juce::Random (the same step, so the same sequence
// from the same seed), reduced to what the engine needs: bipolar values for the LFO's
// sample-and-hold and the oscillator drift. Every instance is seeded at prepare, so renders repeat.
class Random48
{
public:
    explicit Random48(uint64_t initialSeed = 0) noexcept : state(initialSeed & mask) {}

    void setSeed(uint64_t newSeed) noexcept { state = newSeed & mask; }
    uint64_t getSeed() const noexcept { return state; }

    // Uniform in [0, 1).
    float nextUnit() noexcept
    {
        state = (state * 0x5DEECE66DULL + 11) & mask;
        const auto bits = (uint32_t)(state >> 16);
        return std::min((float)bits * 2.3283064365386963e-10f, 0.9999999f); // 2^-32
    }

    // Uniform in [-1, 1).
    float nextBipolar() noexcept { return 2.0f * nextUnit() - 1.0f; }

private:
    static constexpr uint64_t mask = (1ULL << 48) - 1;
    uint64_t state;
};
} // namespace vastrel
