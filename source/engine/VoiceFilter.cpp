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
        c.g = sc.sine / sc.cosine;
        c.stageGain = sc.sine * inverseSum;
        c.oneMinusG = sc.cosine * inverseSum;
        c.stageGain2 = c.stageGain * c.stageGain;
        c.stageGain3 = c.stageGain2 * c.stageGain;
        c.stageGain4 = c.stageGain2 * c.stageGain2;
        c.stateWeights = {c.oneMinusG, c.oneMinusG * c.stageGain, c.oneMinusG * c.stageGain2,
                          c.oneMinusG * c.stageGain3};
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

// The four-stage models run four trapezoidal one-pole low-passes in series: per stage, with input
// x and state s, v = (x - s)*G, y = v + s = G*x + (1 - G)*s, and the new state s = y + v = 2y - s.
// Written out, stage i's output is G^i*u for the models' input u plus what the states alone give:
//   y1 = G u + (1-G) s0,  y2 = G^2 u + (1-G)(G s0 + s1),  y3 = G^3 u + (1-G)(G^2 s0 + G s1 + s2),
//   y4 = G^4 u + (1-G)(G^3 s0 + G^2 s1 + G s2 + s3).
// The states' part of y4 is the zero-delay feedback estimate. All four parts are worked out while
// the feedback's tanh runs; after it each stage costs one multiply-add, none waits for the stage
// before it. (The models sit in a feedback loop, whose speed is this chain's length.)
struct StatesPart
{
    float y1, y2, y3, y4;
};

// The weights (1 - G) G^i come with the coefficients; the last sum is a balanced tree, since its
// result (the feedback estimate) is what the next sample waits for.
StatesPart statesPart(const std::array<float, 4>& s, const VoiceFilter::Coefficients& c) noexcept
{
    const auto& w = c.stateWeights;
    return {w[0] * s[0], w[1] * s[0] + w[0] * s[1], w[2] * s[0] + w[1] * s[1] + w[0] * s[2],
            (w[3] * s[0] + w[2] * s[1]) + (w[1] * s[2] + w[0] * s[3])};
}

// The four stages driven by u; returns the fourth output.
float runFourStages(float u, const StatesPart& part, const VoiceFilter::Coefficients& c,
                    std::array<float, 4>& s) noexcept
{
    const float y1 = c.stageGain * u + part.y1;
    const float y2 = c.stageGain2 * u + part.y2;
    const float y3 = c.stageGain3 * u + part.y3;
    const float y4 = c.stageGain4 * u + part.y4;
    s[0] = y1 + (y1 - s[0]);
    s[1] = y2 + (y2 - s[1]);
    s[2] = y3 + (y3 - s[2]);
    s[3] = y4 + (y4 - s[3]);
    return y4;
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
    const auto part = statesPart(ladderStates, c);
    const float u = c.ladderInputGain * x - c.ladderFeedback * fast::tanh(part.y4);
    return runFourStages(u, part, c, ladderStates);
}

float VoiceFilter::processDiode(float x, const Coefficients& c) noexcept
{
    // Asymmetric saturation in the loop: negative feedback clips a little later than positive.
    const auto part = statesPart(diodeStates, c);
    const float estimate = part.y4;
    constexpr float knee = 0.85f;
    const float saturated = estimate >= 0.0f ? fast::tanh(estimate) : knee * fast::tanh(estimate * (1.0f / knee));
    const float y4 = runFourStages(x - c.diodeFeedback * saturated, part, c, diodeStates);
    // 60 per cent of the content below about 30 Hz is taken out, which keeps the resonant low end
    // from swelling.
    diodeLowpassState += (y4 - diodeLowpassState) * c.diodeLowpass;
    return (y4 - 0.6f * diodeLowpassState) * 0.95f;
}

float VoiceFilter::processState(float x, const Coefficients& c) noexcept
{
    // The last stage's state itself stands in for the feedback estimate.
    const float u = x - c.stateFeedback * fast::tanh(stateStates[3]);
    return 0.85f * runFourStages(u, statesPart(stateStates, c), c, stateStates);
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
