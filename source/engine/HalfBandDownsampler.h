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
    // Designs the filter (allocates: call off the audio thread). The arguments are JUCE's:
    // normalised transition width and stop-band level in dB.
    HalfBandDownsampler(float transitionWidth, float stopbandDb);

    void reset() noexcept;

    // 2n samples per channel in, n out.
    void process(const float* inLeft, const float* inRight, float* outLeft, float* outRight, int n) noexcept;

private:
    static constexpr int maximumPathLength = 8;

    void processPathsTogether(const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                              int n) noexcept;
    void processPathByPath(const float* inLeft, const float* inRight, float* outLeft, float* outRight, int n) noexcept;

    std::vector<float> coefficients; // the direct path's all-pass coefficients, then the delayed path's
    int directStages = 0;
    std::vector<float> statesLeft, statesRight;
    float delayLeft = 0.0f, delayRight = 0.0f;
};
} // namespace vastrel
