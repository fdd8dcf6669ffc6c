#include "engine/Envelope.h"

namespace vastrel
{
namespace
{
// The level change per sample that covers `distance` in `seconds`; -1 marks an instant stage.
// Written as juce::ADSR writes it (the division in double, the result in float) so that both
// produce the same samples.
float ratePerSample(float distance, float seconds, double sampleRate) noexcept
{
    return seconds > 0.0f ? (float)(distance / (seconds * sampleRate)) : -1.0f;
}
} // namespace

Envelope::Envelope() noexcept
{
    recalculateRates();
}

void Envelope::setSampleRate(double newSampleRate) noexcept
{
    if (newSampleRate > 0.0)
        sampleRate = newSampleRate;
    recalculateRates();
}

void Envelope::setParameters(const Parameters& newParameters) noexcept
{
    parameters = newParameters;
    recalculateRates();
    continueAfterSettingsChange();
}

void Envelope::reset() noexcept
{
    level = 0.0f;
    stage = Stage::idle;
}

void Envelope::noteOn() noexcept
{
    // A retrigger rises from wherever the envelope stands, like juce::ADSR.
    if (attackRate > 0.0f)
    {
        stage = Stage::attack;
    }
    else if (decayRate > 0.0f)
    {
        level = 1.0f;
        stage = Stage::decay;
    }
    else
    {
        level = parameters.sustain;
        stage = Stage::sustain;
    }
}

void Envelope::noteOff() noexcept
{
    if (stage == Stage::idle)
        return;

    if (parameters.release > 0.0f)
    {
        releaseStartLevel = level;
        releaseRate = ratePerSample(releaseStartLevel, parameters.release, sampleRate);
        stage = Stage::release;
    }
    else
    {
        reset();
    }
}

void Envelope::recalculateRates() noexcept
{
    attackRate = ratePerSample(1.0f, parameters.attack, sampleRate);
    decayRate = ratePerSample(1.0f - parameters.sustain, parameters.decay, sampleRate);
    // juce::ADSR derives the release slope from the sustain level here, which is what cuts or
    // stretches a running release: the slope belongs to the level where the release began.
    if (stage == Stage::release)
        releaseRate = ratePerSample(releaseStartLevel, parameters.release, sampleRate);
}

void Envelope::continueAfterSettingsChange() noexcept
{
    switch (stage)
    {
    case Stage::attack:
        // An attack time of 0 ends the attack where it stands.
        if (attackRate <= 0.0f)
            headForSustain();
        break;
    case Stage::decay:
    case Stage::sustain:
        headForSustain();
        break;
    case Stage::release:
        if (releaseRate <= 0.0f)
            reset();
        break;
    case Stage::idle:
        break;
    }
}

void Envelope::headForSustain() noexcept
{
    stage = level == parameters.sustain ? Stage::sustain : Stage::decay;
}
} // namespace vastrel
