/*
 * Sets up the sub oscillator's state and turns its pitch settings into a frequency ratio. prepare
 * must run before rendering, since it stores the oversampled rate's inverse that setFrequency
 * multiplies by.
 */
#include "engine/SubOscillator.h"

#include "engine/DcwWave.h"
#include "engine/EngineMath.h"
#include "engine/FastMath.h"

#include <cmath>

namespace vastrel
{
void SubOscillator::prepare(double newSampleRate) noexcept
{
    inverseSampleRate = inverseRate(newSampleRate);
    phase = 0.0f;
    increment = 0.0f;
    waveGainTable(); // built here rather than at the first setWave on the audio thread
}

void SubOscillator::setWave(int newWave) noexcept
{
    wave = newWave;
    waveGain = (newWave >= 0 && newWave < Wave::count) ? waveGainTable()[(size_t)newWave] : 1.0f;
}

void SubOscillator::setDcwAmount(float amount) noexcept
{
    // NaN comes out as 0, like any value below 0.
    dcwAmount = clampOrLow(amount, 0.0f, 1.0f);
}

void SubOscillator::setPhase(float newPhase) noexcept
{
    phase = wrapPhase(newPhase);
}

// Octave choice 2 is no shift and each step is one octave. Example: 7 semitones, choice 3 and 0
// cents give 2^(7/12 + 1), about 2.997.
float SubOscillator::pitchRatio(float semitones, int octaveChoice, float fineCents) noexcept
{
    return std::pow(2.0f, semitones / 12.0f + (float)(octaveChoice - 2) + fineCents / 1200.0f);
}
} // namespace vastrel
