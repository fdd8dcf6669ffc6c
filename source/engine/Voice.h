#pragma once

#include "engine/DcBlocker.h"
#include "engine/DriveShaper.h"
#include "engine/Envelope.h"
#include "engine/EqualPowerCrossfade.h"
#include "engine/FastMath.h"
#include "engine/Glide.h"
#include "engine/HalfBandDownsampler.h"
#include "engine/Lfo.h"
#include "engine/Memo.h"
#include "engine/ModMatrix.h"
#include "engine/NoiseSource.h"
#include "engine/Oscillator.h"
#include "engine/Random.h"
#include "engine/SubOscillator.h"
#include "engine/VoiceFilter.h"
#include "engine/VoiceParameters.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace vastrel
{
// The synthesizer's one voice. The processor's note stack tells it which note sounds and whether a
// change is legato; it renders the spans between MIDI events into the output at twice the host
// rate internally: two stereo phase-distortion oscillators, sub and noise through drive and filter
// (in either order), shaped by envelopes, an LFO and a four-slot modulation matrix.
class Voice
{
public:
    // The processor binds the parameters (processor/VoiceParameterBinding.h).
    explicit Voice(const VoiceParameters& parameters);
    ~Voice();

    void prepare(double sampleRate, int maximumBlockSize);
    void noteOn(int note, float velocity, bool legato);
    void noteOff();
    // Adds the voice into buffer[startSample ... startSample + numSamples - 1]; never clears it.
    void renderBlock(juce::AudioBuffer<float>& buffer, int startSample, int numSamples);
    int getLatencySamples() const;
    bool isActive() const noexcept { return ampEnvelope.isActive(); }

    // Inputs that the processor's block processing sets, on the audio thread.
    void setModWheel(float amount) noexcept { modWheel.exchange(amount); }     // 0 ... 1
    void setAftertouch(float amount) noexcept { aftertouch.exchange(amount); } // 0 ... 1
    void setPitchBend(float semitones) noexcept { pitchBend = semitones; }
    void setHostTempo(float bpm) noexcept { hostBpm = bpm; } // 0 or less: no tempo known
    float getModWheel() const noexcept { return modWheel.load(std::memory_order_relaxed); }
    float getAftertouch() const noexcept { return aftertouch.load(std::memory_order_relaxed); }
    float getPitchBend() const noexcept { return pitchBend; }
    float getHostTempo() const noexcept { return hostBpm; }
    // The held note, -1 when none is.
    int getCurrentNote() const noexcept { return currentNote; }

    // The slot values of the last host sample; the editor's timer reads them.
    std::array<std::atomic<float>, numModSlots> modSlotOutputs{};

private:
    // The linear ramps; the cutoff has a multiplicative one of its own.
    enum Smoother
    {
        osc1LevelGain,
        osc2LevelGain,
        subLevelGain,
        driveDb,
        osc2DetuneCents,
        osc2DetuneHz,
        stereoWidth,
        osc1DcwDepth,
        osc2DcwDepth,
        driftAmount,
        subDcwDepth,
        resonance,
        filterEnvAmount,
        outputGain,
        modWheelValue,
        aftertouchValue,
        pitchBendSemitones,
        lfoRate,
        lfoDepth,
        lfoPhase,
        noiseLevelGain,
        noiseRouting,
        osc1PulseWidth,
        osc2PulseWidth,
        osc1PitchOffset,
        osc2PitchOffset,
        drivePostGain,
        driveMix,
        filterSwitch,
        filterAttack,
        filterDecay,
        filterSustain,
        filterRelease,
        numLinearSmoothers
    };

    // One drive shaper and one filter per side. The main chain always runs; the second only
    // while the drive/filter order crossfades.
    struct Chain
    {
        std::array<DriveShaper, 2> shapers;
        std::array<VoiceFilter, 2> filters;
        void reset() noexcept;
    };

    // The last envelope settings applied to a group, so that unchanged settings are not reapplied.
    struct AppliedEnvelope
    {
        Envelope::Parameters values{0.1f, 0.1f, 1.0f, 0.1f};
        bool valid = false;
    };

    // Values read once per sub-block.
    struct BlockSettings
    {
        bool ringMode = false;
        bool detuneInHz = false;
        bool autoMakeup = false;
        float subPitchRatio = 1.0f;
        int filterModels = 0; // the filter models whose coefficients the block needs
        // Whether a group of controls can change within the block: a smoother of theirs still
        // ramps, a modulation slot reaches them, glide or drift moves the pitch. A group that
        // cannot is worked out for the block's first host sample and holds for the others.
        bool pitchMoves = true, timbreMoves = true, gainsMove = true, driveMoves = true, noiseMoves = true;
        // The LFO plays the sine and its rate and phase offset hold (no ramp, no slot on its
        // rate): its values for the block are worked out ahead, in lfoValues.
        bool lfoAhead = false;
    };

    // Values worked out once per host sample for its two oversampled steps, in groups that often
    // stay the same through a whole block (see BlockSettings).
    struct HostSampleControls
    {
        struct Frequencies
        {
            float osc1 = 0.0f, osc2Left = 0.0f, osc2Right = 0.0f, sub = 0.0f;
        } frequency;
        struct Timbre
        {
            float osc1Dcw = 0.0f, osc2Dcw = 0.0f, subDcw = 0.0f, osc1Width = 0.5f, osc2Width = 0.5f;
        } timbre;
        struct Gains
        {
            float osc1 = 0.0f, osc2 = 0.0f, sub = 0.0f;
        } gain;
        struct Drive
        {
            float preGain = 1.0f, postGain = 1.0f, mix = 1.0f, filterMix = 1.0f;
        } drive;
        struct Noise
        {
            float preFilter = 0.0f, postFilter = 0.0f;
        } noise;
    };

    // Note handling.
    void snapSettings();
    void resetPhases();
    void updateGlideTime();
    int targetNoteFor(int note) const noexcept;

    // Once per sub-block.
    void render(juce::AudioBuffer<float>& buffer, int startSample, int numSamples);
    void updateSmoothedTargets();
    void jumpSmoothersToTargets();
    void readModSlots();
    void updateEnvelopes();
    void applyEnvelopeGroup(int group, const Envelope::Parameters& values);
    Envelope::Parameters rawEnvelopeValues(const VoiceParameters::EnvelopeGroup& group) const;
    Envelope::Parameters smoothedFilterEnvelopeValues() const;
    void applyChoices(bool snap);
    void updateModes();
    void setLfoRate(float rate, float rateForDivision, float phaseDegrees);
    // setLfoRate per host sample: nearly always the inputs of the sample before, and then the LFO
    // is set already (shape and sync are read by the call at the block's start).
    void followLfoRate(float rate, float rateForDivision, float phaseDegrees)
    {
        const auto& last = lastLfoInputs;
        if (lastDivisionIndex >= 0 && rate == last.rate && rateForDivision == lastRateForDivision &&
            phaseDegrees == last.phaseDegrees)
            return;
        setLfoRate(rate, rateForDivision, phaseDegrees);
    }

    // Once per host sample.
    void startSmoothersForBlock();
    void advanceSmoothers();
    void advanceHostSample(int s, const BlockSettings& block);
    bool renderLfoAhead(int n);
    void settleControlGroups(BlockSettings& block) const;
    void applyCutoffModulation(int n);
    void updateFrequencies(HostSampleControls& out, const ModOffsets& mod, const BlockSettings& block);
    void updateTimbre(HostSampleControls& out, const ModOffsets& mod) const;
    void updateGains(HostSampleControls& out, const ModOffsets& mod);
    void updateDrive(HostSampleControls& out, const ModOffsets& mod, const BlockSettings& block);
    void updateNoise(HostSampleControls& out, const ModOffsets& mod);
    float nextDriftFactor(float amount);
    int filterCoefficientsFor(float cutoff, float reso, int models);

    // Twice per host sample, in passes over the block.
    void renderSources(int n, bool ringMode);
    void renderOscillators(int n);
    void renderSub(int n);
    [[gnu::always_inline]] inline void renderSourceStep(const HostSampleControls& c, bool ringMode, int index,
                                                        float subSample);
    void renderChains(int n);
    float routeDriveFilter(Chain& chain, int side, float x, int position, const HostSampleControls& c,
                           const VoiceFilter::Coefficients& coefficients);
    void finishOrderCrossfade();
    void addToOutput(juce::AudioBuffer<float>& buffer, int startSample, int numSamples);

    const VoiceParameters params;

    std::atomic<float> modWheel{0.0f}, aftertouch{0.0f};
    float pitchBend = 0.0f; // semitones
    float hostBpm = 0.0f;
    int currentNote = -1;

    std::array<Oscillator, 4> oscillators; // osc 1 left, osc 1 right, osc 2 left, osc 2 right
    // The DCW envelopes of osc 1 and osc 2 at the oversampled rate, each shared by its left/right
    // pair: the two sides would run identical envelopes.
    std::array<Envelope, 2> oscDcwEnvelopes;
    // Left and right subs would be identical (same pitch, phase, wave and amount, no drift): one
    // feeds both sides.
    SubOscillator sub;
    std::array<DcBlocker, 2> mixDcBlockers;
    std::array<DcBlocker, 2> outputDcBlockers;
    Chain mainChain;
    Chain secondChain;
    std::array<NoiseSource, 2> noiseSources;

    Envelope ampEnvelope, filterEnvelope;
    std::array<Envelope, 2> dcwSourceEnvelopes;
    Lfo lfo;
    int lastDivisionIndex = -1;
    float lastRateForDivision = -1.0f;
    struct LfoInputs
    {
        float rate = -1.0f, phaseDegrees = 0.0f;
    };
    LfoInputs lastLfoInputs;

    // JUCE's oversampler tells the latency; its down stage runs in `downsampler` on the block the
    // voice renders (the up stage would only filter silence that the voice then overwrites).
    std::unique_ptr<juce::dsp::Oversampling<float>> oversampler;
    HalfBandDownsampler downsampler;

    std::array<juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>, numLinearSmoothers> smoothers;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Multiplicative> cutoffSmoother;
    // Each linear smoother's value at the current host sample, and the ones still ramping in this
    // block (a fixed-capacity list: reserved at prepare, never grown on the audio thread).
    std::array<float, numLinearSmoothers> smoothed{};
    std::vector<int> rampingSmoothers;

    double hostSampleRate = 44100.0;
    int preparedBlockSize = 0;

    // Glide and note.
    Glide glide;
    float velocity = 1.0f, keyValue = 0.5f;
    float filterEnvVelocityScale = 1.0f, driveVelocityScale = 1.0f;

    // Drift: a slow random walk of up to +-60 cents, osc 1 and osc 2 in opposite directions.
    Random48 driftRandom{driftSeed};
    float driftValue = 0.0f, driftTarget = 0.0f, driftSmoothing = 1.0f;
    int driftCountdown = 0, driftHoldSamples = 1;
    static constexpr uint64_t driftSeed = 0x5A0D1234;

    // Order, routing and declick fades.
    FadedChoice drivePosition, subRouting;
    int declickLength = 1, declickRemaining = 0;

    // Modulation.
    ModSlots modSlots{};
    ModSlotValues slotValues{};
    float lfoRateModulation = 0.0f, lfoDepthModulation = 0.0f;
    float osc2PhaseModulation = 0.0f;
    float osc2PhaseOffsetCycles = 0.0f;

    std::array<AppliedEnvelope, 4> appliedEnvelopes; // amp, filter, osc 1 DCW, osc 2 DCW

    juce::AudioBuffer<float> scratch;
    std::vector<float> amplitudeGain, postNoiseLeft, postNoiseRight;
    std::vector<float> oversampledLeft, oversampledRight, subAfterChain;
    std::vector<float> subSamples; // per oversampled step, before the sub level
    std::vector<float> lfoValues;  // per host sample, when the block worked them out ahead
    std::vector<HostSampleControls> controls;
    // Per host sample: the smoothed cutoff, then (after applyCutoffModulation) the modulated one.
    std::vector<float> cutoffs, cutoffSemitones, resonances;
    std::vector<float> oscillatorOutputs; // per step: osc 1 left, osc 1 right, osc 2 left, osc 2 right
    // The filter coefficients of the block: a new set only when cutoff, resonance or models moved,
    // and for every host sample the index of its set. Set 0 carries the last one of the block before.
    std::vector<VoiceFilter::Coefficients> coefficientSets;
    std::vector<int> coefficientsOf;
    int latestCoefficientSet = 0;

    // Results of exponentials and powers whose inputs mostly stay put from sample to sample.
    struct ControlMemos
    {
        Memo<1> glidePitch, pitchModulation, detuneRatio, osc1Ratio, osc2Ratio;
        Memo<2> detuneRightRatio;
        Memo<1> osc1Level, osc2Level, subLevel, outputLevel, noiseLevel;
        Memo<1> preGain;
        Memo<2> makeup;
    };
    ControlMemos memos;
    // What the latest coefficient set was worked out from.
    struct CoefficientInputs
    {
        float cutoff = -1.0f, resonance = -1.0f;
        int models = -1;
    };
    CoefficientInputs latestCoefficientInputs;
};
} // namespace vastrel
