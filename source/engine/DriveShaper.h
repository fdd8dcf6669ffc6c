#pragma once

#include "engine/Enumerations.h"
#include "engine/EqualPowerCrossfade.h"
#include "engine/FastMath.h"

namespace vastrel
{
// One channel of the drive stage: a soft (tanh), diode or wave-folding curve at a pre-gain, with an
// equal-power crossfade when the mode changes. Every curve is the identity at a pre-gain of 1 (0 dB).
class DriveShaper
{
public:
    // Clears the state and sets the mode-crossfade length for the (oversampled) rate.
    void prepare(double sampleRate) noexcept;
    // Previous input 0, no crossfade; the mode stays.
    void reset() noexcept;

    // Starts a crossfade from the current mode when the mode differs (a change during a running
    // crossfade restarts it from the mode current at that moment).
    void setMode(int newMode) noexcept;
    // Takes the mode at once, cancelling any crossfade (note-on).
    void snapMode(int newMode) noexcept;
    int getMode() const noexcept { return modes.getCurrent(); }
    bool isCrossfading() const noexcept { return modes.isFading(); }

    // Linear pre-gain a, set per host sample (see preGainForDrive).
    void setPreGain(float gain) noexcept { preGain = gain; }
    float getPreGain() const noexcept { return preGain; }

    // x through the curve of `curveMode` at the current pre-gain; reads the previous input (fold),
    // changes nothing. Modes outside 0 ... 2 pass x through.
    float shape(int curveMode, float x) const noexcept;
    // One sample through the current mode (or the crossfade); remembers x for the fold.
    float process(float x) noexcept;

    // The fold's last cosine and its argument.
    struct FoldCache
    {
        float argument = 0.0f;
        float cosine = 1.0f;
    };

    // Drive in dB (modulation included) to the pre-gain: 10^(D/20) with D held within 0 ... 24 dB.
    static float preGainForDrive(float driveDb) noexcept;
    // Automatic make-up for a drive of D dB (D unclamped): 10^(m*D/20) with m = 0.5 (soft),
    // 0.55 (diode), 0.4 (fold); 1 when D <= 0.01 dB or the mode is unknown.
    static float autoMakeupGain(int curveMode, float driveDb) noexcept;

    // Pre-gains up to this leave every curve the identity.
    static constexpr float identityLimit = 1.000001f;

private:
    float curve(int curveMode, float x, FoldCache& cache) const noexcept;
    static float diodeCurve(float gain, float x) noexcept;
    float foldCurve(float gain, float x, FoldCache& cache) const noexcept;

    FadedChoice modes;
    float preGain = 1.0f;
    float previousInput = 0.0f;
    FoldCache foldCache;
};

// The static curve that the editor's drive thumbnail draws, with b the linear drive gain: the soft
// curve normalised to reach +-1 at x = +-1 (tanh(b*x)/tanh(b)), the diode curve of the shaper with
// no shortcut at b <= 1, and the fold without its anti-aliasing (0.7*sin(g*x)).
float driveTransfer(int curveMode, float x, float b) noexcept;

// The per-sample path, inline: the voice runs it at the oversampled rate on every side.
inline float DriveShaper::curve(int curveMode, float x, FoldCache& cache) const noexcept
{
    const float a = preGain;
    if (a <= identityLimit)
        return x;

    switch (curveMode)
    {
    case DriveMode::soft:
        // Small signals keep their level; the output never exceeds 1/a.
        return fast::tanh(a * x) / a;
    case DriveMode::diode:
        return diodeCurve(a, x);
    case DriveMode::fold:
        return foldCurve(a, x, cache);
    default:
        return x;
    }
}

inline float DriveShaper::process(float x) noexcept
{
    float output;
    if (! modes.isFading())
    {
        output = curve(modes.getCurrent(), x, foldCache);
    }
    else
    {
        const float current = curve(modes.getCurrent(), x, foldCache);
        const float previous = curve(modes.getPrevious(), x, foldCache);
        const auto weights = modes.nextWeights();
        output = weights.previous * previous + weights.current * current;
    }
    previousInput = x;
    return output;
}
} // namespace vastrel
