#pragma once

#include "engine/DcwWave.h"
#include "engine/Envelope.h"

namespace vastrel
{
// One running phase-distortion oscillator with its own DCW envelope, the pulse width of the "pwm"
// wave and hard sync to another oscillator. The voice runs four of them at twice the host rate and
// writes frequency, DCW depth, pulse width and the sync settings before each sample it needs.
class Oscillator
{
public:
    // The resonant waves' carrier ratio at full amount.
    static constexpr float waveResonance = 16.0f;

    Oscillator() = default;

    // Stores the (oversampled) rate, restarts the phase at 0 and hands the rate to the envelope.
    void prepare(double sampleRate) noexcept;

    // Wave index (0 ... 9) together with its loudness-matching gain.
    void setWave(int newWave) noexcept;
    int getWave() const noexcept { return wave; }

    void setFrequency(float hz) noexcept { frequency = hz; }
    float getFrequency() const noexcept { return frequency; }
    void setDcwDepth(float depth) noexcept { dcwDepth = depth; }
    // Used by the "pwm" wave only; the voice keeps it within 0.05 ... 0.95.
    void setPulseWidth(float width) noexcept { pulseWidth = width; }

    // Phase resets at note-ons; any value is wrapped into [0, 1).
    void setPhase(float newPhase) noexcept;
    float getPhase() const noexcept { return phase; }

    // Hard sync: while enabled, a wrap in the master's most recent sample restarts this
    // oscillator's cycle at the same fraction of its own coming sample step, with a band-limited
    // step. A master rendered earlier in the same oversampled sample lines the restart up with its
    // own wrap; one rendered later is seen one sample late.
    void setSyncMaster(const Oscillator* master) noexcept { syncMaster = master; }
    void setSyncEnabled(bool enabled) noexcept { syncEnabled = enabled; }

    Envelope& dcwEnvelope() noexcept { return envelope; }

    // The next sample, with the distortion following the oscillator's own DCW envelope.
    float renderSample() noexcept { return renderSample(envelope.getNextSample()); }
    // The same with the envelope level given: the voice runs one envelope for a left/right pair,
    // whose envelopes would be identical.
    float renderSample(float envelopeLevel) noexcept;

    // renderSample in two halves, so that a caller running several oscillators can take their
    // cosines together: beginSample sets the increment and the DCW amount and returns where the
    // current phase lies on the wave; finishSample takes the cosine of that point's turns, returns
    // the sample and moves the phase on (or restarts it for hard sync).
    DcwShape::Point beginSample(float envelopeLevel) noexcept;
    float finishSample(const DcwShape::Point& point, float cosine) noexcept;

    // What the most recent sample did, for oscillators that use this one as their sync master.
    bool hasWrapped() const noexcept { return wrapped; }
    float getWrapFraction() const noexcept { return wrapFraction; }
    float getIncrement() const noexcept { return increment; }
    float getDcwAmount() const noexcept { return dcwAmount; }

private:
    friend class OscillatorQuad;

    // Where `atPhase` lies on the wave at the current DCW amount; for the pwm wave its
    // band-limited value as the point's offset.
    DcwShape::Point pointOnWave(float atPhase, float dt) noexcept;
    static float pwmValue(float atPhase, float width, float dt) noexcept;
    float valueForSync(float atPhase) noexcept;
    void updateShape() noexcept;
    float applyHardSync(float masterWrapFraction) noexcept;
    // phase += increment, wrapped into [0, 1), noting whether and where within the step it wrapped.
    static void advance(float& phase, float increment, bool& wrapped, float& wrapFraction) noexcept;

    float inverseSampleRate = 1.0f / 44100.0f;
    float phase = 0.0f;
    float increment = 0.0f;
    float frequency = 0.0f;
    float dcwDepth = 1.0f;
    float waveGain = 1.0f;
    int wave = 0;
    float pulseWidth = 0.5f;
    Envelope envelope;

    const Oscillator* syncMaster = nullptr;
    bool syncEnabled = false;
    bool wrapped = false;
    float wrapFraction = 0.0f;
    float pendingCorrection = 0.0f;
    float dcwAmount = 0.0f;
    DcwShape shape;
    float shapeAmount = -1.0f; // the amount `shape` was set for
};
} // namespace vastrel
