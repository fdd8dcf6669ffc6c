#pragma once

#include "engine/EqualPowerCrossfade.h"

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
        // Ladder, diode and state: the trapezoidal one-pole gain g = tan(pi*f/sr) and its derived
        // forms: the stage gain G = g/(1+g), its powers G^2 ... G^4 and 1 - G = 1/(1+g).
        float g = 0.0f, stageGain = 0.0f, stageGain2 = 0.0f, stageGain3 = 0.0f, stageGain4 = 0.0f, oneMinusG = 1.0f;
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
    int getModel() const noexcept { return model; }
    bool isCrossfading() const noexcept { return crossfade.isRunning(); }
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

    int model = 0;
    int previousModel = 0;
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

    EqualPowerCrossfade crossfade;
};
} // namespace vastrel
