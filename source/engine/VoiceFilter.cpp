#include "engine/VoiceFilter.h"

#include "engine/EngineMath.h"
#include "engine/Enumerations.h"
#include "engine/FastMath.h"

#include <juce_core/juce_core.h>

#include <cmath>

namespace vastrel
{
namespace
{
constexpr int fourStageModels = VoiceFilter::modelBit(FilterModel::ladder) | VoiceFilter::modelBit(FilterModel::diode) |
                                VoiceFilter::modelBit(FilterModel::state);

// The all-pass frequencies of the phase model: cutoff * 0.5 * base^i for i = 0 ... 5 with
// base = (2f / max(1, f/2))^0.2, which is 4^0.2 for every cutoff the clamp lets through (>= 20 Hz):
// six points spread geometrically over two octaves around the cutoff.
const std::array<float, 6> allpassSpread = []
{
    const float base = std::pow(4.0f, 0.2f);
    std::array<float, 6> spread{};
    for (size_t i = 0; i < spread.size(); ++i)
        spread[i] = std::pow(base, (float)i) * 0.5f;
    return spread;
}();

// Above 0.45*sr the upper limit, otherwise at least 20 Hz (a NaN becomes 20 Hz).
float clampCutoff(float hz, float upperLimit) noexcept
{
    if (hz > upperLimit)
        return upperLimit;
    return hz >= 20.0f ? hz : 20.0f;
}

void computeCutoffTerms(VoiceFilter::Coefficients& c, float cutoffHz, double sampleRate, int modelMask) noexcept
{
    const auto rate = (float)sampleRate;
    const auto upperLimit = (float)(0.45 * sampleRate);

    if ((modelMask & fourStageModels) != 0)
    {
        // With g = tan(pi*f/sr) = sin/cos, G = g/(1 + g) = sin/(sin + cos) and 1 - G = cos/(sin + cos):
        // one division where g and G would take two in a row.
        const auto sc = fast::sinCosHalfTurns(clampCutoff(cutoffHz, upperLimit) / rate);
        const float inverseSum = 1.0f / (sc.sine + sc.cosine);
        c.stageGain = sc.sine * inverseSum;
        const float oneMinusG = sc.cosine * inverseSum;
        c.stageGain2 = c.stageGain * c.stageGain;
        c.stageGain3 = c.stageGain2 * c.stageGain;
        c.stageGain4 = c.stageGain2 * c.stageGain2;
        c.stateWeights = {oneMinusG, oneMinusG * c.stageGain, oneMinusG * c.stageGain2, oneMinusG * c.stageGain3};
    }
    if ((modelMask & VoiceFilter::modelBit(FilterModel::diode)) != 0)
        c.diodeLowpass = clampOrLow(188.49556f / rate, 0.0f, 1.0f); // 188.49556 = 2*pi*30 Hz

    if ((modelMask & VoiceFilter::modelBit(FilterModel::phase)) != 0)
    {
        const float cutoff = clampCutoff(cutoffHz, upperLimit);
        for (size_t i = 0; i < c.allpass.size(); ++i)
        {
            // (1 - t)/(1 + t) with t = tan(pi*f/sr) = sin/cos: (cos - sin)/(cos + sin), one division.
            const auto sc = fast::sinCosHalfTurns(clampCutoff(allpassSpread[i] * cutoff, upperLimit) / rate);
            c.allpass[i] = (sc.cosine - sc.sine) / (sc.cosine + sc.sine);
        }
    }
    c.models = modelMask & VoiceFilter::allModels;
}

void computeFeedback(VoiceFilter::Coefficients& c, float resonance) noexcept
{
    const float r = clampOrLow(resonance, 0.0f, 1.0f);
    c.ladderFeedback = 3.95f * r;
    c.ladderInputGain = 1.0f + c.ladderFeedback / 2.0f; // keeps the passband level as k rises
    c.diodeFeedback = 4.2f * r;
    c.stateFeedback = 0.95f * r;
    c.phaseFeedback = 0.95f * r;
}

} // namespace

VoiceFilter::Coefficients VoiceFilter::computeCoefficients(float cutoffHz, float resonance, double rate,
                                                           int modelMask) noexcept
{
    Coefficients c;
    computeCoefficients(c, cutoffHz, resonance, rate, modelMask);
    return c;
}

void VoiceFilter::computeCoefficients(Coefficients& c, float cutoffHz, float resonance, double rate,
                                      int modelMask) noexcept
{
    computeCutoffTerms(c, cutoffHz, rate, modelMask);
    computeFeedback(c, resonance);
}

void VoiceFilter::prepare(double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    models.setLength(EqualPowerCrossfade::lengthForRate(newSampleRate));
    reset();
}

void VoiceFilter::reset() noexcept
{
    ladderStates = {};
    diodeStates = {};
    stateStates = {};
    diodeLowpassState = 0.0f;
    allpassStates = {};
    phaseLastOutput = 0.0f;
    models.settle();
}

void VoiceFilter::setModel(int newModel) noexcept
{
    models.change(newModel);
}

void VoiceFilter::snapModel(int newModel) noexcept
{
    models.snap(newModel);
}

int VoiceFilter::activeModels() const noexcept
{
    return modelBit(models.getCurrent()) | (models.isFading() ? modelBit(models.getPrevious()) : 0);
}

void VoiceFilter::setCutoff(float cutoffHz) noexcept
{
    computeCutoffTerms(ownCoefficients, cutoffHz, sampleRate, allModels);
}

void VoiceFilter::setResonance(float resonance) noexcept
{
    computeFeedback(ownCoefficients, resonance);
}

} // namespace vastrel
