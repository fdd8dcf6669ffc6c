/*
 * Runs one synth voice. prepare sets the rates and sizes every buffer, pairs the oscillators for
 * hard sync and clears all state, so it must run before any note or render. noteOn and noteOff
 * drive glide, phase resets and the envelopes. The per-block updates read the parameters into
 * smoothers, envelopes and mode choices, while a note-on snaps at once what a block would
 * otherwise crossfade. appliedEnvelopes remembers the values each envelope group last got, so that
 * only changed groups are set again.
 */
#include "engine/Voice.h"

#include "engine/EngineMath.h"
#include "engine/Enumerations.h"
#include "engine/EqualPowerCrossfade.h"
#include "engine/TempoDivisions.h"

namespace vastrel
{
namespace
{
// Indexes appliedEnvelopes and selects the case in applyEnvelopeGroup; updateEnvelopes builds its
// wanted[] in this same order.
enum EnvelopeGroupIndex
{
    ampGroup,
    filterGroup,
    osc1DcwGroup,
    osc2DcwGroup
};

constexpr double smoothingSeconds = 0.005;
constexpr double declickSeconds = 0.003;
// Drift holds each random target this long before drawing the next.
constexpr double driftHoldSeconds = 0.22;
// Time constant of the one-pole glide from the drift value towards its target.
constexpr double driftTimeConstantSeconds = 0.035;
constexpr float mixDcCutoffHz = 15.0f;
constexpr float outputDcCutoffHz = 10.0f;
// Buffers are never sized for fewer host samples than this.
constexpr int minimumBlockSize = 64;
} // namespace

void Voice::Chain::reset() noexcept
{
    for (auto& shaper : shapers)
        shaper.reset();
    for (auto& filter : filters)
        filter.reset();
}

// Two channels, one half-band polyphase IIR stage (so twice the rate), maximum quality, latency
// not rounded to whole samples.
Voice::Voice(const VoiceParameters& parameters)
    : params(parameters)
    , oversampler(std::make_unique<juce::dsp::Oversampling<float>>(
          2, 1, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, false))
{
}

Voice::~Voice() = default;

int Voice::getLatencySamples() const
{
    // The oversampler's latency can be fractional; the cast drops the fraction.
    return (int)oversampler->getLatencyInSamples();
}

//==============================================================================
void Voice::prepare(double sampleRate, int maximumBlockSize)
{
    const double sr = sampleRate;
    const double oversampledRate = 2.0 * sr;
    // Buffers hold m host samples, or 2·m where they run at the oversampled rate.
    const int m = std::max(minimumBlockSize, maximumBlockSize);
    hostSampleRate = sr;

    for (auto& oscillator : oscillators)
        oscillator.prepare(oversampledRate);
    sub.prepare(oversampledRate);

    driftRandom.setSeed(driftSeed);
    driftValue = driftTarget = 0.0f;
    driftCountdown = 0;
    // At 44100 Hz: round(0.22 × 44100) = 9702 samples per held drift target, never below 1.
    driftHoldSamples = std::max(1, (int)std::lround(driftHoldSeconds * sr));
    // One-pole coefficient 1 - e^(-1/(τ·sr)); at 44100 Hz that is about 0.00065 per sample. A rate
    // of 0 or less gives 1, so the value jumps straight to its target.
    driftSmoothing = sr > 0.0 ? (float)(1.0 - std::exp(-1.0 / (driftTimeConstantSeconds * sr))) : 1.0f;

    // Shapers and filters run on oversampled audio, so they get the doubled rate.
    for (auto* chain : {&mainChain, &secondChain})
    {
        for (auto& shaper : chain->shapers)
            shaper.prepare(oversampledRate);
        for (auto& filter : chain->filters)
            filter.prepare(oversampledRate);
    }
    for (auto* choice : {&drivePosition, &subRouting})
    {
        // The crossfade length is worked out for the oversampled rate; settle leaves no fade
        // running at the start.
        choice->setLength(EqualPowerCrossfade::lengthForRate(oversampledRate));
        choice->settle();
    }

    // Each channel gets its own seed, so the two noise channels differ.
    noiseSources[0].prepare(sr, NoiseSource::leftChannelSeed);
    noiseSources[1].prepare(sr, NoiseSource::rightChannelSeed);
    lfo.prepare(sr);
    for (auto& blocker : mixDcBlockers)
        blocker.prepare(oversampledRate, mixDcCutoffHz);
    for (auto& blocker : outputDcBlockers)
        blocker.prepare(sr, outputDcCutoffHz);

    // Hard-sync partners: each side's osc 1 and osc 2 are each other's master.
    oscillators[0].setSyncMaster(&oscillators[2]);
    // In lane order 0 to 3, osc 2 finds osc 1's wrap from the same oversampled sample, while osc 1
    // sees osc 2's wrap one sample late.
    oscillators[2].setSyncMaster(&oscillators[0]);
    oscillators[1].setSyncMaster(&oscillators[3]);
    oscillators[3].setSyncMaster(&oscillators[1]);

    // A new prepare starts from silence: nothing carries over from what played before.
    ampEnvelope.setSampleRate(sr);
    filterEnvelope.setSampleRate(sr);
    for (auto& envelope : dcwSourceEnvelopes)
        envelope.setSampleRate(sr);
    // reset comes after setSampleRate, so each envelope starts idle at the new rate.
    ampEnvelope.reset();
    filterEnvelope.reset();
    for (auto& envelope : dcwSourceEnvelopes)
        envelope.reset();
    for (auto& envelope : oscDcwEnvelopes)
    {
        // These step once per oversampled sample alongside the oscillators, unlike the host-rate
        // source envelopes.
        envelope.setSampleRate(oversampledRate);
        envelope.reset();
    }
    // -1 means no note held; noteOff sets the same.
    currentNote = -1;
    glide.jumpTo(0.0f);
    lfoRateModulation = lfoDepthModulation = osc2PhaseModulation = 0.0f;
    slotValues = {};
    for (auto& output : modSlotOutputs)
        output.store(0.0f, std::memory_order_relaxed);

    downsampler.reset();
    // Oversampled buffers hold two steps per host sample.
    oversampledLeft.assign(2 * (size_t)m, 0.0f);
    oversampledRight.assign(2 * (size_t)m, 0.0f);
    subAfterChain.assign(2 * (size_t)m, 0.0f);
    subSamples.assign(2 * (size_t)m, 0.0f);
    lfoValues.assign((size_t)m, 0.0f);
    controls.assign((size_t)m, {});
    cutoffs.assign((size_t)m, 0.0f);
    cutoffSemitones.assign((size_t)m, 0.0f);
    resonances.assign((size_t)m, 0.0f);
    // Room for four oscillator lanes over 2·m oversampled steps.
    oscillatorOutputs.assign(8 * (size_t)m, 0.0f);
    coefficientSets.assign((size_t)m + 1, {});
    coefficientsOf.assign((size_t)m, 0);
    memos = {};
    latestCoefficientInputs = {};
    latestCoefficientSet = 0;
    // Reserved here, so that filling it up to numLinearSmoothers entries later does not allocate.
    rampingSmoothers.reserve(numLinearSmoothers);

    amplitudeGain.assign((size_t)m, 0.0f);
    postNoiseLeft.assign((size_t)m, 0.0f);
    postNoiseRight.assign((size_t)m, 0.0f);
    // At 44100 Hz: round(0.003 × 44100) = 132 samples of declick, never below 1.
    declickLength = std::max(1, (int)std::lround(declickSeconds * sr));
    declickRemaining = 0;
    // Resizes only when the shape differs, so a repeated prepare with the same size keeps the
    // buffer.
    if (scratch.getNumChannels() != 2 || scratch.getNumSamples() != m)
        scratch.setSize(2, m);
    preparedBlockSize = m;

    // -1 makes the next setLfoRate work out the division again.
    lastDivisionIndex = -1;
    // Marks every group as unapplied, so the next updateEnvelopes sets all four.
    for (auto& applied : appliedEnvelopes)
        applied.valid = false;

    // Ramp length in host samples: floor(0.005 × 44100) = 220.
    const int rampSteps = (int)std::floor(smoothingSeconds * sr);
    for (auto& smoother : smoothers)
        smoother.reset(rampSteps);
    cutoffSmoother.reset(rampSteps);
    // Targets first, then the jump, so the smoothers start at the current parameter values with no
    // ramp.
    updateSmoothedTargets();
    readModSlots();
    jumpSmoothersToTargets();

    // The smoothed rate is passed both as the free rate and as the value that picks the sync
    // division.
    setLfoRate(smoothers[lfoRate].getCurrentValue(), smoothers[lfoRate].getCurrentValue(),
               smoothers[lfoPhase].getCurrentValue());
}

//==============================================================================
int Voice::targetNoteFor(int note) const noexcept
{
    // Octave choice 2 leaves the note; each step shifts it 12 semitones. Example: note 60 at
    // choice 3 becomes 72, and results are clamped to 0 … 127.
    return juce::jlimit(0, 127, note + (params.octave.readInt() - 2) * 12);
}

void Voice::noteOn(int note, float newVelocity, bool legato)
{
    // Taken before the envelopes restart; it decides glide against jump, the "first" phase reset
    // and the smoother jump below.
    const bool wasActive = ampEnvelope.isActive();
    currentNote = note;

    const int target = targetNoteFor(note);
    if (wasActive)
        glide.glideTo((float)target);
    else
        glide.jumpTo((float)target); // no glide from silence

    velocity = juce::jlimit(0.0f, 1.0f, newVelocity);
    keyValue = (float)target / 127.0f;

    snapSettings();

    // Scale = 1 + (velocity - 1) × amount. Example: velocity 0.5 at amount 1 gives 0.5; at amount
    // 0 the scale stays 1 whatever the velocity.
    driveVelocityScale = 1.0f + (velocity - 1.0f) * params.velToDrive.read();
    filterEnvVelocityScale = 1.0f + (velocity - 1.0f) * params.velToFilterEnv.read();

    updateGlideTime();

    if (! legato)
    {
        // Degrees to cycles, modulation included; a legato note keeps the previous offset.
        osc2PhaseOffsetCycles = (params.osc2PhaseOffset.read() + osc2PhaseModulation) / 360.0f;
        const int phaseMode = params.phaseMode.readInt();
        // perNote resets on every non-legato note, first only when the voice was silent.
        if (phaseMode == PhaseMode::perNote || (phaseMode == PhaseMode::first && ! wasActive))
            resetPhases();
        if (params.lfo1Retrig.readInt() == 1)
            lfo.resetPhase(0.0f);
    }

    // Starting from silence, the smoothers jump instead of ramping from stale values, and a
    // declick begins.
    if (! wasActive)
    {
        updateSmoothedTargets();
        jumpSmoothersToTargets();
        declickRemaining = declickLength;
    }

    // Legato notes leave the envelopes running through the note change.
    if (! legato)
    {
        for (auto& envelope : oscDcwEnvelopes)
            envelope.noteOn();
        ampEnvelope.noteOn();
        filterEnvelope.noteOn();
        for (auto& envelope : dcwSourceEnvelopes)
            envelope.noteOn();
    }
}

void Voice::noteOff()
{
    // Every envelope enters its release together.
    for (auto& envelope : oscDcwEnvelopes)
        envelope.noteOff();
    ampEnvelope.noteOff();
    filterEnvelope.noteOff();
    for (auto& envelope : dcwSourceEnvelopes)
        envelope.noteOff();
    currentNote = -1;
}

void Voice::resetPhases()
{
    oscillators[0].setPhase(0.0f);
    oscillators[1].setPhase(0.0f);
    // Example: a 450° offset is 1.25 cycles, so osc 2 starts at phase 0.25.
    const float osc2Phase = fractionalPart(osc2PhaseOffsetCycles);
    oscillators[2].setPhase(osc2Phase);
    oscillators[3].setPhase(osc2Phase);
    sub.setPhase(0.0f);
    lfo.resetPhase(0.0f);
    // Phase jumps start a declick ramp.
    declickRemaining = declickLength;
}

void Voice::updateGlideTime()
{
    const float seconds = params.glideTime.read();
    // Glide time is counted at the host rate.
    glide.setTime(seconds, hostSampleRate);
}

// A note-on applies at once what the per-block update would otherwise apply or crossfade.
void Voice::snapSettings()
{
    // Drive mode and filter model switch at once rather than crossfading.
    applyChoices(true);

    applyEnvelopeGroup(osc1DcwGroup, rawEnvelopeValues(params.osc1Dcw));
    applyEnvelopeGroup(osc2DcwGroup, rawEnvelopeValues(params.osc2Dcw));
    applyEnvelopeGroup(ampGroup, rawEnvelopeValues(params.amp));
    // The filter group takes the smoothed values, the same source updateEnvelopes compares, so the
    // next block finds it unchanged.
    applyEnvelopeGroup(filterGroup, smoothedFilterEnvelopeValues());

    // Left and right oscillators of each pair share the switch.
    const bool sync1 = params.syncOsc1.readSwitch();
    const bool sync2 = params.syncOsc2.readSwitch();
    oscillators[0].setSyncEnabled(sync1);
    oscillators[1].setSyncEnabled(sync1);
    oscillators[2].setSyncEnabled(sync2);
    oscillators[3].setSyncEnabled(sync2);

    // Snaps the crossfaded choices to their new positions with no fade.
    drivePosition.snap(params.drivePosition.readInt());
    subRouting.snap(params.subRouting.readInt());
}

//==============================================================================
Envelope::Parameters Voice::rawEnvelopeValues(const VoiceParameters::EnvelopeGroup& group) const
{
    return {group.attack.read(), group.decay.read(), group.sustain.read(), group.release.read()};
}

Envelope::Parameters Voice::smoothedFilterEnvelopeValues() const
{
    return {smoothers[filterAttack].getCurrentValue(), smoothers[filterDecay].getCurrentValue(),
            smoothers[filterSustain].getCurrentValue(), smoothers[filterRelease].getCurrentValue()};
}

void Voice::applyEnvelopeGroup(int group, const Envelope::Parameters& values)
{
    switch (group)
    {
    case ampGroup:
        ampEnvelope.setParameters(values);
        break;
    case filterGroup:
        filterEnvelope.setParameters(values);
        break;
    case osc1DcwGroup:
        oscDcwEnvelopes[0].setParameters(values);
        dcwSourceEnvelopes[0].setParameters(values);
        break;
    case osc2DcwGroup:
        oscDcwEnvelopes[1].setParameters(values);
        dcwSourceEnvelopes[1].setParameters(values);
        break;
    default:
        break;
    }
    // Recorded so that updateEnvelopes can skip groups whose values have not changed.
    appliedEnvelopes[(size_t)group] = {values, true};
}

void Voice::updateEnvelopes()
{
    const Envelope::Parameters wanted[] = {rawEnvelopeValues(params.amp), smoothedFilterEnvelopeValues(),
                                           rawEnvelopeValues(params.osc1Dcw), rawEnvelopeValues(params.osc2Dcw)};

    for (int group = 0; group < 4; ++group)
    {
        const auto& applied = appliedEnvelopes[(size_t)group];
        const auto& values = wanted[group];
        // Exact comparison: any change in any of the four values reapplies the whole group.
        const bool same = applied.valid && applied.values.attack == values.attack &&
                          applied.values.decay == values.decay && applied.values.sustain == values.sustain &&
                          applied.values.release == values.release;
        if (! same)
            applyEnvelopeGroup(group, values);
    }
}

//==============================================================================
namespace
{
float gainOf(float decibels, float floorDecibels)
{
    // At or below the floor the gain is exactly 0. Above it: -60 dB gives 0.001.
    return decibels > floorDecibels ? juce::Decibels::decibelsToGain(decibels, -1000.0f) : 0.0f;
}
} // namespace

void Voice::updateSmoothedTargets()
{
    auto target = [this](Smoother which, float value) { smoothers[(size_t)which].setTargetValue(value); };

    target(osc1LevelGain, gainOf(params.osc1Level.read(), -90.0f));
    target(osc2LevelGain, gainOf(params.osc2Level.read(), -90.0f));
    // The sub's level has a lower floor than the other levels.
    target(subLevelGain, gainOf(params.subLevel.read(), -110.0f));
    target(driveDb, params.drive.read());
    target(osc2DetuneCents, params.osc2Detune.read());
    target(osc2DetuneHz, params.osc2DetuneHz.read());
    target(stereoWidth, params.stereoWidth.read());
    target(osc1DcwDepth, params.osc1DcwDepth.read());
    target(osc2DcwDepth, params.osc2DcwDepth.read());
    target(driftAmount, params.oscDrift.read());
    target(subDcwDepth, params.subDcwDepth.read());
    // Cutoff has its own smoother, separate from the array.
    cutoffSmoother.setTargetValue(params.filterCutoff.read());
    target(resonance, params.filterReso.read());
    target(filterEnvAmount, params.filterEnvAmount.read());
    target(outputGain, gainOf(params.outputGain.read(), -90.0f));
    target(modWheelValue, modWheel.load(std::memory_order_relaxed));
    target(aftertouchValue, aftertouch.load(std::memory_order_relaxed));
    target(pitchBendSemitones, pitchBend);
    target(lfoRate, params.lfo1Rate.read());
    target(lfoDepth, params.lfo1Depth.read());
    target(lfoPhase, params.lfo1Phase.read());
    target(noiseLevelGain, gainOf(params.noiseLevel.read(), -90.0f));
    target(noiseRouting, params.noiseRouting.read());
    target(osc1PulseWidth, params.osc1PulseWidth.read());
    target(osc2PulseWidth, params.osc2PulseWidth.read());
    // Semitones plus fine in cents: 7 semitones and 50 cents give a target of 7.5.
    target(osc1PitchOffset, params.osc1Semitone.read() + 0.01f * params.osc1Fine.read());
    target(osc2PitchOffset, params.osc2Semitone.read() + 0.01f * params.osc2Fine.read());
    target(drivePostGain, gainOf(params.driveGain.read(), -90.0f));
    target(driveMix, params.driveMix.read());
    // The on/off switch becomes 0 or 1 so that it ramps like the other values.
    target(filterSwitch, params.filterEnabled.readSwitch() ? 1.0f : 0.0f);
    target(filterAttack, params.filter.attack.read());
    target(filterDecay, params.filter.decay.read());
    target(filterSustain, params.filter.sustain.read());
    target(filterRelease, params.filter.release.read());
}

void Voice::jumpSmoothersToTargets()
{
    for (auto& smoother : smoothers)
        smoother.setCurrentAndTargetValue(smoother.getTargetValue());
    cutoffSmoother.setCurrentAndTargetValue(cutoffSmoother.getTargetValue());
}

void Voice::readModSlots()
{
    for (size_t n = 0; n < modSlots.size(); ++n)
    {
        const auto& slot = params.slots[n];
        // A snapshot of each slot's source, destination, amount and curve.
        modSlots[n] = {slot.source.readInt(), slot.destination.readInt(), slot.amount.read(), slot.curve.readInt()};
    }
}

// The waves, the sub's mode and wave, the drive mode, the filter model and the noise colour: at
// once on a note-on (`snap`), else drive mode and filter model through their crossfades.
void Voice::applyChoices(bool snap)
{
    // Left and right lanes of each oscillator share its wave.
    const int osc1Wave = params.osc1Wave.readInt();
    const int osc2Wave = params.osc2Wave.readInt();
    oscillators[0].setWave(osc1Wave);
    oscillators[1].setWave(osc1Wave);
    oscillators[2].setWave(osc2Wave);
    oscillators[3].setWave(osc2Wave);

    sub.setMode(params.subMode.readInt());
    sub.setWave(params.subWave.readInt());

    const int driveMode = params.driveMode.readInt();
    const int filterModel = params.filterModel.readInt();
    for (auto* chain : {&mainChain, &secondChain})
    {
        for (auto& shaper : chain->shapers)
            snap ? shaper.snapMode(driveMode) : shaper.setMode(driveMode);
        for (auto& filter : chain->filters)
            snap ? filter.snapModel(filterModel) : filter.setModel(filterModel);
    }

    const int colour = params.noiseColour.readInt();
    // Both noise channels take the same colour.
    for (auto& noise : noiseSources)
        noise.setColour(colour);
}

void Voice::updateModes()
{
    // Outside a note-on, drive mode, filter model and the two routing choices change through their
    // crossfades.
    applyChoices(false);

    drivePosition.change(params.drivePosition.readInt());
    subRouting.change(params.subRouting.readInt());
}

// The LFO's setters give the same state for the same values, so calling this again with the inputs
// of the call before changes nothing (followLfoRate skips such calls).
void Voice::setLfoRate(float rate, float rateForDivision, float phaseDegrees)
{
    const int shape = params.lfo1Shape.readInt();
    const bool synced = params.lfo1Sync.readInt() == 1;
    // Recorded so that followLfoRate can tell a repeat call.
    lastLfoInputs = {rate, phaseDegrees};

    // Keeps the free rate within 0.001 … 200.
    lfo.setFreeRate(juce::jlimit(0.001f, 200.0f, rate));

    // In sync mode the rate knob's position along its range picks the division. The range
    // conversion costs a power, so it runs only when the smoothed rate moved.
    if (rateForDivision != lastRateForDivision || lastDivisionIndex < 0)
    {
        lastRateForDivision = rateForDivision;
        // The rate's position along its parameter range picks the division index.
        lastDivisionIndex = syncDivisionIndex(params.lfo1Rate.proportionOf(rateForDivision));
    }
    // Every table entry lies between 0.125 and 4 beats, so the clamp leaves them unchanged.
    lfo.setBeats(juce::jlimit(0.03125f, 16.0f, syncDivisions[(size_t)lastDivisionIndex].beats));

    lfo.setShape(shape);
    lfo.setSynced(synced);

    lfo.setPhaseOffsetDegrees(phaseDegrees);
}
} // namespace vastrel
