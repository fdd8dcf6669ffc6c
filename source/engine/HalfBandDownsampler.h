#pragma once

#include <vector>

namespace vastrel
{
// The down stage of JUCE's 2x half-band polyphase IIR oversampler (juce::dsp::Oversampling with
// filterHalfBandPolyphaseIIR), for a stereo block that the voice renders at the oversampled rate
// itself. JUCE's design, and its arithmetic in its order, so that the output matches JUCE's to the
// bit; what it leaves out is the up stage, whose output the voice would only overwrite, and it
// works on both channels in one pass.
class HalfBandDownsampler
{
public:
    // The down stage that juce::dsp::Oversampling builds for one 2x polyphase IIR stage at maximum
    // quality: transition width 0.06, stop band -75 dB (its up stage has 0.05 and -90 dB). Designs
    // the filter, so it allocates: build it off the audio thread.
    HalfBandDownsampler();

    // That design gives both paths three sections; the two paths run side by side.
    static constexpr int maximumPathLength = 8;

    void reset() noexcept;

    // 2n samples per channel in, n out.
    void process(const float* inLeft, const float* inRight, float* outLeft, float* outRight, int n) noexcept;

private:
    std::vector<float> coefficients; // the direct path's all-pass coefficients, then the delayed path's
    int stages = 0;                  // per path
    std::vector<float> statesLeft, statesRight;
    float delayLeft = 0.0f, delayRight = 0.0f;
};
} // namespace vastrel
