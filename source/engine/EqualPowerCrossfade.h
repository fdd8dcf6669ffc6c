#pragma once

#include "engine/FastMath.h"

#include <algorithm>
#include <cmath>

namespace vastrel
{
// The 5 ms equal-power fade that mode, model, order and routing changes run through. While it runs
// each sample takes a pair of weights (cos, sin) of an angle that climbs from 0 towards a quarter
// turn: the first sample is all "previous", the fade ends on "current" after `length` samples.
class EqualPowerCrossfade
{
public:
    struct Weights
    {
        float previous;
        float current;
    };

    // 5 ms at the given rate, at least one sample.
    static int lengthForRate(double sampleRate) noexcept { return (int)std::max(1L, std::lround(0.005 * sampleRate)); }

    void setLength(int samples) noexcept { length = std::max(1, samples); }
    int getLength() const noexcept { return length; }

    void start() noexcept { remaining = length; }
    void stop() noexcept { remaining = 0; }
    bool isRunning() const noexcept { return remaining > 0; }

    // Call only while running; counts one sample down.
    Weights next() noexcept
    {
        const float turns = (1.0f - (float)remaining / (float)length) * 0.25f; // the angle in turns
        --remaining;
        return {fast::cosTurns(turns), fast::sinTurns(turns)};
    }

private:
    int length = 1;
    int remaining = 0;
};

// A choice (drive mode, filter model, drive/filter order, sub routing) whose changes run through
// the fade: while it runs, the previous value fades out and the current one in.
class FadedChoice
{
public:
    void setLength(int samples) noexcept { fade.setLength(samples); }

    // Starts a fade from the current value when the value differs (a change during a running fade
    // restarts it from the value current at that moment).
    void change(int newValue) noexcept
    {
        if (newValue == current)
            return;
        previous = current;
        current = newValue;
        fade.start();
    }
    // Takes the value at once, cancelling any fade.
    void snap(int newValue) noexcept
    {
        current = previous = newValue;
        fade.stop();
    }
    // Ends any fade on the current value.
    void settle() noexcept { snap(current); }

    int getCurrent() const noexcept { return current; }
    int getPrevious() const noexcept { return previous; }
    bool isFading() const noexcept { return fade.isRunning(); }
    // Call only while fading; counts one sample down.
    EqualPowerCrossfade::Weights nextWeights() noexcept { return fade.next(); }

private:
    int current = 0;
    int previous = 0;
    EqualPowerCrossfade fade;
};
} // namespace vastrel
