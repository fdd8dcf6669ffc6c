#include "engine/HalfBandDownsampler.h"

#include "engine/FastMath.h"

#include <juce_dsp/juce_dsp.h>

namespace vastrel
{
namespace
{
constexpr float transitionWidth = 0.06f;
constexpr float stopbandDb = -75.0f;
} // namespace

HalfBandDownsampler::HalfBandDownsampler()
{
    auto structure =
        juce::dsp::FilterDesign<float>::designIIRLowpassHalfBandPolyphaseAllpassMethod(transitionWidth, stopbandDb);
    for (int i = 0; i < structure.directPath.size(); ++i)
        coefficients.push_back(structure.directPath.getObjectPointer(i)->coefficients[0]);
    // The delayed path's first entry is the plain one-sample delay.
    for (int i = 1; i < structure.delayedPath.size(); ++i)
        coefficients.push_back(structure.delayedPath.getObjectPointer(i)->coefficients[0]);

    stages = structure.directPath.size();
    jassert(2 * stages == (int)coefficients.size() && stages <= maximumPathLength);
    statesLeft.assign(coefficients.size(), 0.0f);
    statesRight.assign(coefficients.size(), 0.0f);
}

void HalfBandDownsampler::reset() noexcept
{
    std::fill(statesLeft.begin(), statesLeft.end(), 0.0f);
    std::fill(statesRight.begin(), statesRight.end(), 0.0f);
    delayLeft = delayRight = 0.0f;
}

// The two paths have the same number of sections (JUCE's design gives three and three), so the
// four chains of a host sample (direct left and right on the even input, delayed left and right on
// the odd one) run as the four lanes of one register, each lane with its own path's coefficient.
void HalfBandDownsampler::process(const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                                  int n) noexcept
{
    using fast::Float4;
    Float4 a[maximumPathLength], state[maximumPathLength];
    for (int k = 0; k < stages; ++k)
    {
        const float direct = coefficients[(size_t)k], delayed = coefficients[(size_t)(stages + k)];
        a[k] = Float4{direct, direct, delayed, delayed};
        state[k] = Float4{statesLeft[(size_t)k], statesRight[(size_t)k], statesLeft[(size_t)(stages + k)],
                          statesRight[(size_t)(stages + k)]};
    }

    for (int i = 0; i < n; ++i)
    {
        Float4 x{inLeft[2 * i], inRight[2 * i], inLeft[2 * i + 1], inRight[2 * i + 1]};
        for (int k = 0; k < stages; ++k)
        {
            const Float4 output = a[k] * x + state[k];
            state[k] = x - a[k] * output;
            x = output;
        }
        outLeft[i] = (delayLeft + x[0]) * 0.5f;
        outRight[i] = (delayRight + x[1]) * 0.5f;
        delayLeft = x[2];
        delayRight = x[3];
    }

    for (int k = 0; k < stages; ++k)
    {
        statesLeft[(size_t)k] = state[k][0];
        statesRight[(size_t)k] = state[k][1];
        statesLeft[(size_t)(stages + k)] = state[k][2];
        statesRight[(size_t)(stages + k)] = state[k][3];
    }

    // JUCE flushes tiny states to zero after every block; the same here keeps the output identical.
    for (size_t s = 0; s < coefficients.size(); ++s)
    {
        juce::dsp::util::snapToZero(statesLeft[s]);
        juce::dsp::util::snapToZero(statesRight[s]);
    }
}
} // namespace vastrel
