#pragma once

#include "engine/EqualPowerCrossfade.h"

#include "engine/Enumerations.h"
#include "engine/FastMath.h"

#include <juce_core/juce_core.h>

#include <array>

namespace vastrel
{
// The voice's filter: four models (ladder, diode, state, phase) in one object, each with its own
// state, so that a model change is a short equal-power crossfade and a model used earlier resumes
// where it stopped. Only the model being processed advances its state.
//
// Coefficients depend on cutoff, resonance and rate only. The voice runs four filters on the same
// cutoff and resonance, so it computes one Coefficients record per host sample (for just the models
// in use, see activeModels) and hands it to every filter's process(x, coefficients). setCutoff,
// setResonance and process(x) are the same thing with a record of the filter's own.
class VoiceFilter
{
public:
    struct Coefficients
    {
        // Ladder, diode and state: the stage gain G = g/(1+g) of the trapezoidal one-pole with
        // g = tan(pi*f/sr), and its powers G^2 ... G^4.
        float stageGain = 0.0f, stageGain2 = 0.0f, stageGain3 = 0.0f, stageGain4 = 0.0f;
        // (1 - G) G^i for i = 0 ... 3: the weights of the states in the stages' outputs.
        std::array<float, 4> stateWeights{1.0f, 0.0f, 0.0f, 0.0f};
        // Diode: the one-pole low-pass near 30 Hz whose content is partly removed from the output.
        float diodeLowpass = 0.0f;
        // Phase: six first-order all-pass coefficients spread from cutoff/2 to 2*cutoff.
        std::array<float, 6> allpass{};
        // Feedback per model, from the resonance; the ladder's input gain 1 + k/2.
        float ladderFeedback = 0.0f, ladderInputGain = 1.0f, diodeFeedback = 0.0f, stateFeedback = 0.0f,
              phaseFeedback = 0.0f;
        // The models (modelBit) whose terms this record holds.
        int models = 0;
    };

    static constexpr int modelBit(int model) noexcept { return (model >= 0 && model < 4) ? 1 << model : 0; }
    static constexpr int allModels = 0xF;

    // Cutoff in Hz (held within 20 Hz ... 0.45*sr), resonance 0 ... 1, the filter's (oversampled)
    // rate; only the models in `modelMask` get their cutoff terms (the feedbacks are always set).
    static Coefficients computeCoefficients(float cutoffHz, float resonance, double sampleRate, int modelMask) noexcept;
    // The same, written into `c` in place (its terms for other models stay as they were).
    static void computeCoefficients(Coefficients& c, float cutoffHz, float resonance, double sampleRate,
                                    int modelMask) noexcept;

    // Rate for the filter's own coefficients, crossfade length for that rate, all states cleared.
    void prepare(double sampleRate) noexcept;
    // Clears every model's state and stops a model crossfade; models and coefficients stay.
    void reset() noexcept;

    // Starts a crossfade from the current model when the model differs.
    void setModel(int newModel) noexcept;
    // Takes the model at once, cancelling any crossfade (note-on).
    void snapModel(int newModel) noexcept;
    int getModel() const noexcept { return models.getCurrent(); }
    bool isCrossfading() const noexcept { return models.isFading(); }
    // The models that process() will run: the current one, and the previous one while fading.
    int activeModels() const noexcept;

    // The per-filter form: own coefficients for all four models.
    void setCutoff(float cutoffHz) noexcept;
    void setResonance(float resonance) noexcept;
    float process(float x) noexcept { return process(x, ownCoefficients); }
    float processModel(int whichModel, float x) noexcept { return processModel(whichModel, x, ownCoefficients); }

    // The shared form: `coefficients` must hold the terms of activeModels().
    float process(float x, const Coefficients& coefficients) noexcept;
    float processModel(int whichModel, float x, const Coefficients& coefficients) noexcept;

private:
    using StageStates = std::array<float, 4>;

    float processLadder(float x, const Coefficients& c) noexcept;
    float processDiode(float x, const Coefficients& c) noexcept;
    float processState(float x, const Coefficients& c) noexcept;
    float processPhase(float x, const Coefficients& c) noexcept;

    FadedChoice models;
    double sampleRate = 44100.0;
    // Zero terms until the first setCutoff, valid for every model.
    static Coefficients zeroCoefficients() noexcept
    {
        Coefficients c;
        c.models = allModels;
        return c;
    }
    Coefficients ownCoefficients = zeroCoefficients();

    StageStates ladderStates{};
    StageStates diodeStates{};
    StageStates stateStates{};
    float diodeLowpassState = 0.0f;
    std::array<float, 6> allpassStates{};
    float phaseLastOutput = 0.0f;
};
// The per-sample paths, inline: the voice calls them at the oversampled rate for every side.
namespace voiceFilterDetail
{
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
inline StatesPart statesPart(const std::array<float, 4>& s, const VoiceFilter::Coefficients& c) noexcept
{
    const auto& w = c.stateWeights;
    return {w[0] * s[0], w[1] * s[0] + w[0] * s[1], w[2] * s[0] + w[1] * s[1] + w[0] * s[2],
            (w[3] * s[0] + w[2] * s[1]) + (w[1] * s[2] + w[0] * s[3])};
}

// The four stages driven by u; returns the fourth output.
inline float runFourStages(float u, const StatesPart& part, const VoiceFilter::Coefficients& c,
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
} // namespace voiceFilterDetail

[[gnu::always_inline]] inline float VoiceFilter::process(float x, const Coefficients& coefficients) noexcept
{
    jassert((coefficients.models & activeModels()) == activeModels());

    if (! models.isFading())
        return processModel(models.getCurrent(), x, coefficients);

    const float current = processModel(models.getCurrent(), x, coefficients);
    const float previous = processModel(models.getPrevious(), x, coefficients);
    const auto weights = models.nextWeights();
    return weights.previous * previous + weights.current * current;
}

[[gnu::always_inline]] inline float VoiceFilter::processModel(int whichModel, float x,
                                                              const Coefficients& coefficients) noexcept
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

inline float VoiceFilter::processLadder(float x, const Coefficients& c) noexcept
{
    const auto part = voiceFilterDetail::statesPart(ladderStates, c);
    const float u = c.ladderInputGain * x - c.ladderFeedback * fast::tanh(part.y4);
    return voiceFilterDetail::runFourStages(u, part, c, ladderStates);
}

inline float VoiceFilter::processDiode(float x, const Coefficients& c) noexcept
{
    // Asymmetric saturation in the loop: negative feedback clips a little later than positive.
    const auto part = voiceFilterDetail::statesPart(diodeStates, c);
    const float estimate = part.y4;
    constexpr float knee = 0.85f;
    const float saturated = estimate >= 0.0f ? fast::tanh(estimate) : knee * fast::tanh(estimate * (1.0f / knee));
    const float y4 = voiceFilterDetail::runFourStages(x - c.diodeFeedback * saturated, part, c, diodeStates);
    // 60 per cent of the content below about 30 Hz is taken out, which keeps the resonant low end
    // from swelling.
    diodeLowpassState += (y4 - diodeLowpassState) * c.diodeLowpass;
    return (y4 - 0.6f * diodeLowpassState) * 0.95f;
}

inline float VoiceFilter::processState(float x, const Coefficients& c) noexcept
{
    // The last stage's state itself stands in for the feedback estimate.
    const float u = x - c.stateFeedback * fast::tanh(stateStates[3]);
    return 0.85f * voiceFilterDetail::runFourStages(u, voiceFilterDetail::statesPart(stateStates, c), c, stateStates);
}

inline float VoiceFilter::processPhase(float x, const Coefficients& c) noexcept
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
