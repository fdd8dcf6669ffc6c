#pragma once

#include <cmath>

namespace vastrel
{
// The pitch's way to a new note, in note numbers: a one-pole curve whose time constant is the glide
// time. The distance still to go is kept apart from the target and decays to exactly zero. Stepping
// a running note value toward the target in float instead stops short for good once a step falls
// below half a float spacing near the note (an octave over 2 s at 48 kHz stayed 37 cents flat).
class Glide
{
public:
    // A time of 0 or less jumps to every new note at once. The voice sets the time every block;
    // the decay is worked out again only when the time or the rate changed.
    void setTime(double seconds, double sampleRate) noexcept
    {
        if (seconds == decaySeconds && sampleRate == decayRate)
            return;
        decaySeconds = seconds;
        decayRate = sampleRate;
        decay = seconds > 0.0 && sampleRate > 0.0 ? std::exp(-1.0 / (sampleRate * seconds)) : 0.0;
    }

    // Starts at `note` with nothing left to glide.
    void jumpTo(float note) noexcept
    {
        target = current = note;
        remaining = 0.0;
    }

    // Glides from where the pitch is now.
    void glideTo(float note) noexcept
    {
        remaining += (double)target - (double)note;
        target = note;
    }

    // The pitch of the next host sample.
    float next() noexcept
    {
        if (remaining != 0.0)
        {
            remaining *= decay;
            if (std::abs(remaining) < settled)
                remaining = 0.0;
        }
        current = target + (float)remaining;
        return current;
    }

    float getCurrent() const noexcept { return current; }
    float getTarget() const noexcept { return target; }
    bool isMoving() const noexcept { return remaining != 0.0; }

private:
    // A millionth of a semitone: closer than that the pitch is the target's.
    static constexpr double settled = 1.0e-6;

    float target = 0.0f, current = 0.0f;
    double remaining = 0.0; // current minus target, in semitones
    double decay = 0.0;     // per host sample
    double decaySeconds = 0.0, decayRate = 0.0;
};
} // namespace vastrel
