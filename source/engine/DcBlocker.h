#pragma once

namespace vastrel
{
// A one-pole DC blocker, y = (x - x1 + y1)*R with R = exp(-2*pi*fc/sr).
class DcBlocker
{
public:
    // Rate and corner; clears the state.
    void prepare(double sampleRate, float cutoffHz) noexcept;
    // Corner held within 0 ... 0.45*sr (20 kHz when the rate is unknown); a rate of 0 gives R = 0,
    // which outputs silence.
    void setCutoff(float cutoffHz) noexcept;
    void reset() noexcept;

    float process(float x) noexcept
    {
        const float y = (x - previousInput + previousOutput) * coefficient;
        previousInput = x;
        previousOutput = y;
        return y;
    }

    float getCutoff() const noexcept { return cutoff; }
    float getCoefficient() const noexcept { return coefficient; }

private:
    double sampleRate = 44100.0;
    float cutoff = 10.0f;
    float coefficient = 0.995f;
    float previousInput = 0.0f;
    float previousOutput = 0.0f;
};
} // namespace vastrel
