/*
 * Derives the blocker's pole coefficient from the rate and corner, and clears its input and output
 * history.
 */
#include "engine/DcBlocker.h"

#include "engine/EngineMath.h"

#include <cmath>

namespace vastrel
{
void DcBlocker::prepare(double newSampleRate, float cutoffHz) noexcept
{
    sampleRate = newSampleRate;
    // setCutoff reads sampleRate, so the rate must be stored first; 10 Hz at 44100 Hz gives R ≈
    // 0.99858.
    setCutoff(cutoffHz);
    reset();
}

void DcBlocker::setCutoff(float cutoffHz) noexcept
{
    const bool rateKnown = sampleRate > 0.0;
    const float upperLimit = rateKnown ? (float)(0.45 * sampleRate) : 20000.0f;
    cutoff = clampOrLow(cutoffHz, 0.0f, upperLimit);
    coefficient = rateKnown ? (float)std::exp(-2.0 * 3.141592653589793 * cutoff / sampleRate) : 0.0f;
}

void DcBlocker::reset() noexcept
{
    previousInput = 0.0f;
    previousOutput = 0.0f;
}
} // namespace vastrel
