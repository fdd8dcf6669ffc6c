#pragma once

namespace vastrel
{
// A linear attack-decay-sustain-release envelope. For a fixed setting it produces, sample for
// sample, what juce::ADSR produces (same stages, same float arithmetic). Unlike juce::ADSR it
// accepts new settings at any time and carries on from the level it has reached:
// - attack: keeps rising from the current level at the new attack slope (1 per attack time);
// - decay and sustain: moves from the current level to the new sustain level, down at the decay
//   slope ((1 - sustain) per decay time), up at the attack slope, then holds it;
// - release: keeps falling at the slope of a release from the level the note-off found, over the
//   new release time; the sustain level plays no part in a running release.
// A time of 0 makes its stage instant, as in juce::ADSR.
class Envelope
{
public:
    struct Parameters
    {
        Parameters() = default;
        Parameters(float attackSeconds, float decaySeconds, float sustainLevel, float releaseSeconds)
            : attack(attackSeconds), decay(decaySeconds), sustain(sustainLevel), release(releaseSeconds)
        {
        }

        float attack = 0.1f, decay = 0.1f, sustain = 1.0f, release = 0.1f;
    };

    Envelope() noexcept;

    // Unlike juce::ADSR, a new rate takes effect at once; no further setParameters call is needed.
    void setSampleRate(double newSampleRate) noexcept;
    void setParameters(const Parameters& newParameters) noexcept;
    const Parameters& getParameters() const noexcept { return parameters; }

    void noteOn() noexcept;
    void noteOff() noexcept;
    float getNextSample() noexcept;
    bool isActive() const noexcept { return stage != Stage::idle; }
    void reset() noexcept;

private:
    enum class Stage
    {
        idle,
        attack,
        decay, // heads for the sustain level from above (decay slope) or from below (attack slope)
        sustain,
        release
    };

    void recalculateRates() noexcept;
    void continueAfterSettingsChange() noexcept;
    void headForSustain() noexcept;
    void advanceTowardsSustain() noexcept;

    Stage stage = Stage::idle;
    Parameters parameters;
    double sampleRate = 44100.0;
    float level = 0.0f;
    float attackRate = 0.0f, decayRate = 0.0f, releaseRate = 0.0f;
    float releaseStartLevel = 0.0f;
};

// The per-sample path, inline: the voice steps eight envelopes per host sample.
inline float Envelope::getNextSample() noexcept
{
    switch (stage)
    {
    case Stage::idle:
        return 0.0f;
    case Stage::attack:
        level += attackRate;
        if (level >= 1.0f)
        {
            level = 1.0f;
            stage = decayRate > 0.0f ? Stage::decay : Stage::sustain;
        }
        break;
    case Stage::decay:
        advanceTowardsSustain();
        break;
    case Stage::sustain:
        level = parameters.sustain;
        break;
    case Stage::release:
        level -= releaseRate;
        if (level <= 0.0f)
            reset();
        break;
    }
    return level;
}

inline void Envelope::advanceTowardsSustain() noexcept
{
    const float target = parameters.sustain;
    if (level > target)
    {
        // The first branch is juce::ADSR's decay, step for step.
        level -= decayRate;
        if (level <= target || decayRate <= 0.0f)
        {
            level = target;
            stage = Stage::sustain;
        }
    }
    else
    {
        level += attackRate;
        if (level >= target || attackRate <= 0.0f)
        {
            level = target;
            stage = Stage::sustain;
        }
    }
}
} // namespace vastrel
