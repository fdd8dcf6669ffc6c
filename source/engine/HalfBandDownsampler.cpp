#include "engine/HalfBandDownsampler.h"

#include <juce_dsp/juce_dsp.h>

namespace vastrel
{
namespace
{
// One path of first-order all-pass sections in series (JUCE's polyphase section:
// y = a*x + s, s = x - a*y).
inline float allpassChain(float input, const float* a, float* states, int from, int to) noexcept
{
    for (int n = from; n < to; ++n)
    {
        const float output = a[n] * input + states[n];
        states[n] = input - a[n] * output;
        input = output;
    }
    return input;
}
} // namespace

HalfBandDownsampler::HalfBandDownsampler(float transitionWidth, float stopbandDb)
{
    auto structure =
        juce::dsp::FilterDesign<float>::designIIRLowpassHalfBandPolyphaseAllpassMethod(transitionWidth, stopbandDb);
    for (int i = 0; i < structure.directPath.size(); ++i)
        coefficients.push_back(structure.directPath.getObjectPointer(i)->coefficients[0]);
    // The delayed path's first entry is the plain one-sample delay.
    for (int i = 1; i < structure.delayedPath.size(); ++i)
        coefficients.push_back(structure.delayedPath.getObjectPointer(i)->coefficients[0]);

    const int numStages = (int)coefficients.size();
    directStages = numStages - numStages / 2;
    statesLeft.assign(coefficients.size(), 0.0f);
    statesRight.assign(coefficients.size(), 0.0f);
}

void HalfBandDownsampler::reset() noexcept
{
    std::fill(statesLeft.begin(), statesLeft.end(), 0.0f);
    std::fill(statesRight.begin(), statesRight.end(), 0.0f);
    delayLeft = delayRight = 0.0f;
}

void HalfBandDownsampler::process(const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                                  int n) noexcept
{
    const float* a = coefficients.data();
    const int numStages = (int)coefficients.size();
    float* left = statesLeft.data();
    float* right = statesRight.data();

    for (int i = 0; i < n; ++i)
    {
        // Even samples through the direct path, odd ones through the delayed path; the output is the
        // mean of this direct output and the previous delayed one.
        const float directLeft = allpassChain(inLeft[2 * i], a, left, 0, directStages);
        const float directRight = allpassChain(inRight[2 * i], a, right, 0, directStages);
        outLeft[i] = (delayLeft + directLeft) * 0.5f;
        outRight[i] = (delayRight + directRight) * 0.5f;
        delayLeft = allpassChain(inLeft[2 * i + 1], a, left, directStages, numStages);
        delayRight = allpassChain(inRight[2 * i + 1], a, right, directStages, numStages);
    }

    // JUCE flushes tiny states to zero after every block; the same here keeps the output identical.
    for (int s = 0; s < numStages; ++s)
    {
        juce::dsp::util::snapToZero(left[s]);
        juce::dsp::util::snapToZero(right[s]);
    }
}
} // namespace vastrel
