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
        c.g = fast::tanHalfTurns(clampCutoff(cutoffHz, upperLimit) / rate);
        c.onePlusG = 1.0f + c.g;
        c.stageGain = c.g / c.onePlusG;
        c.stageGain2 = c.stageGain * c.stageGain;
        c.stageGain3 = c.stageGain2 * c.stageGain;
    }
    if ((modelMask & VoiceFilter::modelBit(FilterModel::diode)) != 0)
        c.diodeLowpass = clampOrLow(188.49556f / rate, 0.0f, 1.0f); // 188.49556 = 2*pi*30 Hz

    if ((modelMask & VoiceFilter::modelBit(FilterModel::phase)) != 0)
    {
        const float cutoff = clampCutoff(cutoffHz, upperLimit);
        for (size_t i = 0; i < c.allpass.size(); ++i)
        {
            // At low frequencies the coefficient sits close to 1 and one unit in its last place moves
            // the corner audibly far (relative to 1 - a): keep this form, which rounds as it always did.
            const float t = fast::tanHalfTurns(clampCutoff(allpassSpread[i] * cutoff, upperLimit) / rate);
            c.allpass[i] = (1.0f - t) / (1.0f + t);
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

// Four trapezoidal one-pole low-passes in series (v = (in - s)*G, y = v + s, s = y + v); returns
// the fourth output.
float runFourStages(float input, float stageGain, std::array<float, 4>& states) noexcept
{
    float y = input;
    for (auto& s : states)
    {
        const float v = (y - s) * stageGain;
        y = v + s;
        s = y + v;
    }
    return y;
}

// The output the four stages would give from their present states with no input, used as the
// zero-delay feedback estimate.
float feedbackEstimate(const std::array<float, 4>& s, const VoiceFilter::Coefficients& c) noexcept
{
    return (c.stageGain3 * s[0] + c.stageGain2 * s[1] + c.stageGain * s[2] + s[3]) / c.onePlusG;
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
    crossfade.setLength(EqualPowerCrossfade::lengthForRate(newSampleRate));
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
    crossfade.stop();
}

void VoiceFilter::setModel(int newModel) noexcept
{
    if (newModel == model)
        return;
    previousModel = model;
    model = newModel;
    crossfade.start();
}

void VoiceFilter::snapModel(int newModel) noexcept
{
    model = newModel;
    previousModel = newModel;
    crossfade.stop();
}

int VoiceFilter::activeModels() const noexcept
{
    return modelBit(model) | (crossfade.isRunning() ? modelBit(previousModel) : 0);
}

void VoiceFilter::setCutoff(float cutoffHz) noexcept
{
    computeCutoffTerms(ownCoefficients, cutoffHz, sampleRate, allModels);
}

void VoiceFilter::setResonance(float resonance) noexcept
{
    computeFeedback(ownCoefficients, resonance);
}

float VoiceFilter::process(float x, const Coefficients& coefficients) noexcept
{
    jassert((coefficients.models & activeModels()) == activeModels());

    if (! crossfade.isRunning())
        return processModel(model, x, coefficients);

    const float current = processModel(model, x, coefficients);
    const float previous = processModel(previousModel, x, coefficients);
    const auto weights = crossfade.next();
    return weights.previous * previous + weights.current * current;
}

float VoiceFilter::processModel(int whichModel, float x, const Coefficients& coefficients) noexcept
{
    switch (whichModel)
    {
    case FilterModel::ladder:
        return processLadder(x, coefficients);
    case FilterModel::diode:
        return processDiode(x, coefficients);
    case FilterModel::state:
        return processState(x, coefficients);
    case FilterModel::phase:
        return processPhase(x, coefficients);
    default:
        return x;
    }
}

float VoiceFilter::processLadder(float x, const Coefficients& c) noexcept
{
    const float estimate = feedbackEstimate(ladderStates, c);
    const float u = c.ladderInputGain * x - c.ladderFeedback * fast::tanh(estimate);
    return runFourStages(u, c.stageGain, ladderStates);
}

float VoiceFilter::processDiode(float x, const Coefficients& c) noexcept
{
    // Asymmetric saturation in the loop: negative feedback clips a little later than positive.
    const float estimate = feedbackEstimate(diodeStates, c);
    const float saturated = estimate >= 0.0f ? fast::tanh(estimate) : 0.85f * fast::tanh(estimate / 0.85f);
    const float y4 = runFourStages(x - c.diodeFeedback * saturated, c.stageGain, diodeStates);
    // 60 per cent of the content below about 30 Hz is taken out, which keeps the resonant low end
    // from swelling.
    diodeLowpassState += (y4 - diodeLowpassState) * c.diodeLowpass;
    return (y4 - 0.6f * diodeLowpassState) * 0.95f;
}

float VoiceFilter::processState(float x, const Coefficients& c) noexcept
{
    // The last stage's state itself stands in for the feedback estimate.
    const float u = x - c.stateFeedback * fast::tanh(stateStates[3]);
    return 0.85f * runFourStages(u, c.stageGain, stateStates);
}

float VoiceFilter::processPhase(float x, const Coefficients& c) noexcept
{
    float w = x - c.phaseFeedback * phaseLastOutput;
    for (size_t i = 0; i < allpassStates.size(); ++i)
    {
        const float out = allpassStates[i] - c.allpass[i] * w;
        allpassStates[i] = out * c.allpass[i] + w;
        w = out;
    }
    phaseLastOutput = w;
    // Half all-pass, half dry: where the chain's phase turns by half a cycle the two cancel.
    return (w + x) * 0.5f;
}
} // namespace vastrel
