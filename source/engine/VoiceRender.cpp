// The voice's render loop, on three time scales: once per sub-block it reads the parameters into
// smoothers and applies mode changes; once per host sample it advances envelopes, smoothers,
// glide, LFO, drift and the modulation matrix and sets pitches, gains and filter coefficients;
// twice per host sample it runs oscillators, sub and noise through drive and filter.
#include "engine/EngineMath.h"
#include "engine/FastMath.h"
#include "engine/OscillatorQuad.h"
#include "engine/Voice.h"

#include <cstring>

namespace vastrel
{
namespace
{
// 2^(x/12) with the exact 1 that an unmodulated, untransposed pitch must keep.
float semitonesToRatio(float semitones) noexcept
{
    return semitones == 0.0f ? 1.0f : std::exp2(semitones / 12.0f);
}

// Where the sub joins the chain: routing 0 ("pre drive") at the chain input, 1 ("post filter")
// at its output; anything else mutes it.
void subRoutingWeights(int routing, float& input, float& output) noexcept
{
    input = routing == 0 ? 1.0f : 0.0f;
    output = routing == 1 ? 1.0f : 0.0f;
}
} // namespace

void Voice::renderBlock(juce::AudioBuffer<float>& buffer, int startSample, int numSamples)
{
    if (! ampEnvelope.isActive() || numSamples <= 0 || preparedBlockSize <= 0)
        return;

    for (int done = 0; done < numSamples;)
    {
        const int length = std::min(preparedBlockSize, numSamples - done);
        render(buffer, startSample + done, length);
        done += length;
    }
}

void Voice::render(juce::AudioBuffer<float>& buffer, int startSample, int numSamples)
{
    const int n = numSamples;
    if (! ampEnvelope.isActive() || n <= 0)
        return;

    updateSmoothedTargets();
    readModSlots();
    updateEnvelopes();

    if (currentNote >= 0)
    {
        const int target = targetNoteFor(currentNote);
        glide.glideTo((float)target);
        keyValue = (float)target / 127.0f;
        updateGlideTime(); // an octave change glides the held note
    }

    updateModes();

    lfo.setTempo(hostBpm > 0.0f ? hostBpm : 120.0f);
    setLfoRate(smoothers[lfoRate].getCurrentValue(), smoothers[lfoRate].getCurrentValue(),
               smoothers[lfoPhase].getCurrentValue());

    BlockSettings block;
    block.ringMode = params.mode.readInt() == 1;
    block.detuneInHz = params.detuneMode.readInt() != 0;
    block.autoMakeup = params.driveAutoMakeup.readSwitch();
    // Model fades only end within a block (they start at its beginning), so the models running now
    // are all the filters can need until its end.
    block.filterModels = mainChain.filters[0].activeModels() | mainChain.filters[1].activeModels();
    if (drivePosition.isFading())
        block.filterModels |= secondChain.filters[0].activeModels() | secondChain.filters[1].activeModels();

    // The sub's pitch parameters are not smoothed and cannot change within a render call.
    block.subPitchRatio =
        SubOscillator::pitchRatio(params.subSemitone.read(), params.subOctave.readInt(), params.subFine.read());

    // Three passes over the block, each a tight loop of its own: the controls of every host sample,
    // then the sources (oscillators, sub, noise) at the oversampled rate, then drive and filter.
    // Nothing in an earlier pass depends on a later one, and every generator sees its calls in the
    // order it always did.
    startSmoothersForBlock();
    settleControlGroups(block);
    block.lfoAhead = block.lfoAhead && renderLfoAhead(n);
    coefficientSets[0] = coefficientSets[(size_t)latestCoefficientSet];
    latestCoefficientSet = 0;
    for (int s = 0; s < n; ++s)
        advanceHostSample(s, block);
    applyCutoffModulation(n);
    // The coefficients in a loop of their own: its samples do not wait for one another, so the
    // long chain from cutoff to coefficients of one sample overlaps that of the next.
    for (int s = 0; s < n; ++s)
    {
        const float cutoff = clampOrLow(cutoffs[(size_t)s], 20.0f, 20000.0f);
        coefficientsOf[(size_t)s] = filterCoefficientsFor(cutoff, resonances[(size_t)s], block.filterModels);
    }

    for (size_t slot = 0; slot < slotValues.size(); ++slot)
        modSlotOutputs[slot].store(slotValues[slot], std::memory_order_relaxed);

    renderSources(n, block.ringMode);
    renderChains(n);

    downsampler.process(oversampledLeft.data(), oversampledRight.data(), scratch.getWritePointer(0),
                        scratch.getWritePointer(1), n);
    addToOutput(buffer, startSample, n);

    for (auto which : {filterAttack, filterDecay, filterSustain, filterRelease})
        smoothers[(size_t)which].skip(n);
}

void Voice::advanceHostSample(int s, const BlockSettings& block)
{
    advanceSmoothers();
    glide.next();
    const float filterEnvelopeLevel = filterEnvelope.getNextSample();
    const float wheel = smoothed[modWheelValue];
    const float pressure = smoothed[aftertouchValue];
    const float dcwSource1 = dcwSourceEnvelopes[0].getNextSample();
    const float dcwSource2 = dcwSourceEnvelopes[1].getNextSample();

    // The LFO runs before the matrix, so its own rate and depth modulation act one sample late.
    float lfoValue;
    if (block.lfoAhead)
    {
        lfoValue = lfoValues[(size_t)s];
    }
    else
    {
        const float rate = smoothed[lfoRate];
        followLfoRate(clampOrLow(rate + lfoRateModulation, 0.001f, 200.0f), rate, smoothed[lfoPhase]);
        lfoValue = lfo.next();
    }
    const float lfoSource = lfoValue * clampOrLow(smoothed[lfoDepth] + lfoDepthModulation, 0.0f, 1.0f);

    const ModSourceValues sources{0.0f, velocity, keyValue, wheel, pressure, lfoSource, dcwSource1, dcwSource2};
    const auto mod = evaluateModMatrix(modSlots, sources, slotValues);
    osc2PhaseModulation = mod.osc2PhaseDegrees;
    lfoRateModulation = mod.lfoRateHz;
    lfoDepthModulation = mod.lfoDepth;

    // Groups that hold through the block keep the values of its first host sample.
    auto& out = controls[(size_t)s];
    const auto* held = s > 0 ? &controls[(size_t)s - 1] : nullptr;
    if (held == nullptr || block.pitchMoves)
        updateFrequencies(out, mod, block);
    else
        out.frequency = held->frequency;
    if (held == nullptr || block.timbreMoves)
        updateTimbre(out, mod);
    else
        out.timbre = held->timbre;
    if (held == nullptr || block.gainsMove)
        updateGains(out, mod);
    else
        out.gain = held->gain;
    if (held == nullptr || block.driveMoves)
        updateDrive(out, mod, block);
    else
        out.drive = held->drive;
    if (held == nullptr || block.noiseMoves)
        updateNoise(out, mod);
    else
        out.noise = held->noise;

    // Filter: one set of coefficients for every filter that runs in this sample.
    const float baseCutoff = cutoffSmoother.getNextValue();
    const float envelopeAmount = smoothed[filterEnvAmount];
    cutoffs[(size_t)s] = baseCutoff;
    cutoffSemitones[(size_t)s] =
        (envelopeAmount * filterEnvVelocityScale + mod.filterEnvSemitones) * filterEnvelopeLevel + mod.cutoffSemitones;
    resonances[(size_t)s] = clampOrLow(smoothed[resonance] + mod.resonance, 0.0f, 1.0f);

    // Amplitude.
    const float outputLevel = smoothed[outputGain] * memos.outputLevel.get(modLevelFactor, mod.outputDb);
    amplitudeGain[(size_t)s] = ampEnvelope.getNextSample() * outputLevel * mod.amp;
}

// The cutoffs' exponentials after the host-sample loop, four at a time: none waits for another,
// where inside the loop each would wait for the envelope and LFO steps before it.
void Voice::applyCutoffModulation(int n)
{
    int s = 0;
    for (; s + 4 <= n; s += 4)
    {
        fast::Float4 base, semitones;
        std::memcpy(&base, &cutoffs[(size_t)s], sizeof(base));
        std::memcpy(&semitones, &cutoffSemitones[(size_t)s], sizeof(semitones));
        const fast::Float4 modulated = base * fast::exp2(semitones / 12.0f);
        std::memcpy(&cutoffs[(size_t)s], &modulated, sizeof(modulated));
    }
    for (; s < n; ++s)
        cutoffs[(size_t)s] *= fast::exp2(cutoffSemitones[(size_t)s] / 12.0f);
}

void Voice::updateFrequencies(HostSampleControls& out, const ModOffsets& mod, const BlockSettings& block)
{
    const float bend = smoothed[pitchBendSemitones];
    const float f0 = memos.glidePitch.get([](float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); },
                                          glide.getCurrent()) *
                     memos.pitchModulation.get(semitonesToRatio, mod.pitchSemitones + bend);

    // Osc 2 detune, spread across the sides by the stereo width: at 0 both sides are detuned
    // alike, at 0.5 the right side is not detuned, at 1 it is detuned the opposite way.
    const float width = clampOrLow(smoothed[stereoWidth], 0.0f, 1.0f);
    const float detuneHz = smoothed[osc2DetuneHz] + mod.osc2DetuneHz;
    const float detuneCents = smoothed[osc2DetuneCents] + mod.osc2DetuneCents;
    float osc2Left, osc2Right;
    if (block.detuneInHz)
    {
        osc2Left = f0 + detuneHz;
        osc2Right = f0 + (1.0f - 2.0f * width) * detuneHz;
    }
    else
    {
        const float ratio = memos.detuneRatio.get([](float cents) { return std::exp2(cents / 1200.0f); }, detuneCents);
        osc2Left = f0 * ratio;
        osc2Right = f0 * memos.detuneRightRatio.get([](float r, float w) { return std::pow(r, 1.0f - 2.0f * w); },
                                                    ratio, width);
    }

    const float drift = nextDriftFactor(smoothed[driftAmount] + mod.drift);
    const float osc1Ratio = memos.osc1Ratio.get(semitonesToRatio, smoothed[osc1PitchOffset]);
    const float osc2Ratio = memos.osc2Ratio.get(semitonesToRatio, smoothed[osc2PitchOffset]);
    out.frequency.osc1 = osc1Ratio * f0 / drift;
    out.frequency.osc2Left = osc2Ratio * osc2Left * drift;
    out.frequency.osc2Right = osc2Ratio * osc2Right * drift;
    out.frequency.sub = block.subPitchRatio * f0;
}

void Voice::updateTimbre(HostSampleControls& out, const ModOffsets& mod) const
{
    out.timbre.osc1Dcw = clampOrLow(smoothed[osc1DcwDepth] + mod.osc1Dcw, 0.0f, 1.0f);
    out.timbre.osc2Dcw = clampOrLow(smoothed[osc2DcwDepth] + mod.osc2Dcw, 0.0f, 1.0f);
    out.timbre.subDcw = clampOrLow(smoothed[subDcwDepth] + mod.subDcw, 0.0f, 1.0f);
    out.timbre.osc1Width = clampOrLow(smoothed[osc1PulseWidth] + mod.osc1PulseWidth, 0.05f, 0.95f);
    out.timbre.osc2Width = clampOrLow(smoothed[osc2PulseWidth] + mod.osc2PulseWidth, 0.05f, 0.95f);
}

void Voice::updateGains(HostSampleControls& out, const ModOffsets& mod)
{
    out.gain.osc1 = smoothed[osc1LevelGain] * memos.osc1Level.get(modLevelFactor, mod.osc1LevelDb);
    out.gain.osc2 = smoothed[osc2LevelGain] * memos.osc2Level.get(modLevelFactor, mod.osc2LevelDb);
    out.gain.sub = smoothed[subLevelGain] * memos.subLevel.get(modLevelFactor, mod.subLevelDb);
}

// The make-up follows the unclamped drive, the pre-gain stays within 0 ... 24 dB.
void Voice::updateDrive(HostSampleControls& out, const ModOffsets& mod, const BlockSettings& block)
{
    const float driveDecibels = smoothed[driveDb] * driveVelocityScale + mod.driveDb;
    const float makeup = block.autoMakeup ? memos.makeup.get([](float mode, float db)
                                                             { return DriveShaper::autoMakeupGain((int)mode, db); },
                                                             (float)mainChain.shapers[0].getMode(), driveDecibels)
                                          : 1.0f;
    out.drive.postGain = smoothed[drivePostGain] * makeup;
    out.drive.mix = clampOrLow(smoothed[driveMix], 0.0f, 1.0f);
    out.drive.filterMix = clampOrLow(smoothed[filterSwitch], 0.0f, 1.0f);
    out.drive.preGain = memos.preGain.get(DriveShaper::preGainForDrive, driveDecibels);
}

// Noise enters before the chain, after it, or both, by the routing amount.
void Voice::updateNoise(HostSampleControls& out, const ModOffsets& mod)
{
    const float routing = clampOrLow(smoothed[noiseRouting], 0.0f, 1.0f);
    const float noiseLevel = smoothed[noiseLevelGain] * memos.noiseLevel.get(modLevelFactor, mod.noiseLevelDb);
    out.noise.preFilter = (1.0f - routing) * noiseLevel;
    out.noise.postFilter = routing * noiseLevel;
}

// Which control groups can move within the block (see BlockSettings). Targets change only between
// blocks, so an idle smoother holds; a slot counts when it is on (source, destination and amount
// set), as the matrix evaluates it.
void Voice::settleControlGroups(BlockSettings& block) const
{
    std::array<bool, ModDestination::count> reached{};
    for (const auto& slot : modSlots)
        if (slot.source != 0 && slot.amount != 0.0f && slot.destination > 0 && slot.destination < ModDestination::count)
            reached[(size_t)slot.destination] = true;

    auto ramps = [this](std::initializer_list<Smoother> which)
    {
        for (auto w : which)
            if (smoothers[(size_t)w].isSmoothing())
                return true;
        return false;
    };
    auto reaches = [&reached](std::initializer_list<int> destinations)
    {
        for (auto d : destinations)
            if (reached[(size_t)d])
                return true;
        return false;
    };

    // Drift wanders whenever its amount is above 0; glide moves until the pitch reaches its target.
    const bool drifting = smoothed[driftAmount] > 0.0f;
    block.pitchMoves = glide.isMoving() || drifting ||
                       ramps({pitchBendSemitones, stereoWidth, osc2DetuneHz, osc2DetuneCents, driftAmount,
                              osc1PitchOffset, osc2PitchOffset}) ||
                       reaches({ModDestination::pitch, ModDestination::osc2Detune, ModDestination::osc2DetuneHz,
                                ModDestination::drift});
    block.timbreMoves = ramps({osc1DcwDepth, osc2DcwDepth, subDcwDepth, osc1PulseWidth, osc2PulseWidth}) ||
                        reaches({ModDestination::osc1Dcw, ModDestination::osc2Dcw, ModDestination::subDcw,
                                 ModDestination::osc1PulseWidth, ModDestination::osc2PulseWidth});
    block.gainsMove = ramps({osc1LevelGain, osc2LevelGain, subLevelGain}) ||
                      reaches({ModDestination::osc1Level, ModDestination::osc2Level, ModDestination::subLevel});
    block.driveMoves = ramps({driveDb, drivePostGain, driveMix, filterSwitch}) || reaches({ModDestination::drive});
    block.noiseMoves = ramps({noiseRouting, noiseLevelGain}) || reaches({ModDestination::noiseLevel});
    block.lfoAhead = ! (ramps({lfoRate, lfoPhase}) || reaches({ModDestination::lfo1Rate}) || lfoRateModulation != 0.0f);
}

// With its rate and phase offset holding, the sine LFO's read positions come first and their
// sines after, four at a time. The one rate update the host-sample loop would make (at its first
// sample; the others repeat its inputs) is made here. Returns false, having changed nothing else,
// when the LFO plays another shape.
bool Voice::renderLfoAhead(int n)
{
    const float rate = smoothed[lfoRate];
    followLfoRate(clampOrLow(rate + lfoRateModulation, 0.001f, 200.0f), rate, smoothed[lfoPhase]);
    if (lfo.getShape() != LfoShape::sine)
        return false;

    for (int s = 0; s < n; ++s)
        lfoValues[(size_t)s] = lfo.nextReadPosition();
    fast::replaceBySines(lfoValues.data(), n);
    return true;
}

// Targets change only between blocks, so a smoother that is not ramping now stays at its target
// for the whole block: its value is read once here, and only the ramping ones move per sample.
void Voice::startSmoothersForBlock()
{
    rampingSmoothers.clear();
    for (int which = 0; which < filterAttack; ++which) // the filter envelope's four skip per block
    {
        auto& smoother = smoothers[(size_t)which];
        if (smoother.isSmoothing())
            rampingSmoothers.push_back(which);
        else
            smoothed[(size_t)which] = smoother.getTargetValue();
    }
}

void Voice::advanceSmoothers()
{
    for (const int which : rampingSmoothers)
        smoothed[(size_t)which] = smoothers[(size_t)which].getNextValue();
}

// A held cutoff (no envelope, LFO or glide moving it) keeps its coefficients. Returns the index of
// the set in coefficientSets.
int Voice::filterCoefficientsFor(float cutoff, float reso, int models)
{
    auto& latest = latestCoefficientInputs;
    if (cutoff != latest.cutoff || reso != latest.resonance || models != latest.models)
    {
        latest = {cutoff, reso, models};
        ++latestCoefficientSet;
        VoiceFilter::computeCoefficients(coefficientSets[(size_t)latestCoefficientSet], cutoff, reso,
                                         2.0 * hostSampleRate, models);
    }
    return latestCoefficientSet;
}

float Voice::nextDriftFactor(float amount)
{
    const float depth = std::min(amount, 1.0f);
    if (! (depth > 0.0f))
        return 1.0f;

    if (driftCountdown < 1)
    {
        driftTarget = driftRandom.nextBipolar();
        driftCountdown = driftHoldSamples;
    }
    --driftCountdown;
    driftValue += (driftTarget - driftValue) * driftSmoothing;
    return std::exp2(depth * driftValue * 60.0f / 1200.0f);
}

// Oscillators, sub and noise, mixed and routed: the drive/filter chain's input at every
// oversampled step goes to the oversampled block, the sub's share after the chain to subAfterChain.
void Voice::renderSources(int n, bool ringMode)
{
    renderOscillators(n);
    renderSub(n);

    for (int s = 0; s < n; ++s)
    {
        const auto& c = controls[(size_t)s];
        // Each noise source gives the post-filter sample of a host sample before the two pre-filter
        // ones of its oversampled steps.
        postNoiseLeft[(size_t)s] = noiseSources[0].next() * c.noise.postFilter;
        postNoiseRight[(size_t)s] = noiseSources[1].next() * c.noise.postFilter;

        // The sub is the same on both sides.
        renderSourceStep(c, ringMode, 2 * s, subSamples[2 * (size_t)s] * c.gain.sub);
        renderSourceStep(c, ringMode, 2 * s + 1, subSamples[2 * (size_t)s + 1] * c.gain.sub);
    }
}

// The sub through the block. The sine's phases come first and their sines after, four at a time:
// no sine waits for the one before.
void Voice::renderSub(int n)
{
    const bool sine = sub.playsSine();
    for (int s = 0; s < n; ++s)
    {
        const auto& c = controls[(size_t)s];
        sub.setFrequency(c.frequency.sub);
        sub.setDcwAmount(c.timbre.subDcw);
        auto& first = subSamples[2 * (size_t)s];
        auto& second = subSamples[2 * (size_t)s + 1];
        if (sine)
            sub.takeSinePhases(first, second);
        else
            sub.renderPair(first, second);
    }
    if (! sine)
        return;

    fast::replaceBySines(subSamples.data(), 2 * n);
}

// The four oscillators through the block, together (see OscillatorQuad).
void Voice::renderOscillators(int n)
{
    OscillatorQuad quad(oscillators);
    for (int s = 0; s < n; ++s)
    {
        const auto& c = controls[(size_t)s];
        quad.setFrequencies(
            fast::Float4{c.frequency.osc1, c.frequency.osc1, c.frequency.osc2Left, c.frequency.osc2Right});
        quad.setDcwDepths(fast::Float4{c.timbre.osc1Dcw, c.timbre.osc1Dcw, c.timbre.osc2Dcw, c.timbre.osc2Dcw});
        quad.setPulseWidths(
            fast::Float4{c.timbre.osc1Width, c.timbre.osc1Width, c.timbre.osc2Width, c.timbre.osc2Width});
        for (int index = 2 * s; index < 2 * s + 2; ++index)
        {
            const float osc1Envelope = oscDcwEnvelopes[0].getNextSample();
            const float osc2Envelope = oscDcwEnvelopes[1].getNextSample();
            quad.step(osc1Envelope, osc2Envelope, &oscillatorOutputs[4 * (size_t)index]);
        }
    }
}

inline void Voice::renderSourceStep(const HostSampleControls& c, bool ringMode, int index, float subSample)
{
    const float* oscillator = &oscillatorOutputs[4 * (size_t)index];
    const float osc1Left = oscillator[0] * c.gain.osc1;
    const float osc1Right = oscillator[1] * c.gain.osc1;
    const float osc2Left = oscillator[2] * c.gain.osc2;
    const float osc2Right = oscillator[3] * c.gain.osc2;
    const float noiseLeft = noiseSources[0].next() * c.noise.preFilter;
    const float noiseRight = noiseSources[1].next() * c.noise.preFilter;

    // Note the ring-mode result (o1*g1)*(o2*g2) carries both gains.
    float mixLeft = ringMode ? osc1Left * osc2Left : osc1Left + osc2Left;
    float mixRight = ringMode ? osc1Right * osc2Right : osc1Right + osc2Right;
    mixLeft = mixDcBlockers[0].process(mixLeft + noiseLeft);
    mixRight = mixDcBlockers[1].process(mixRight + noiseRight);

    float subIn, subOut;
    subRoutingWeights(subRouting.getCurrent(), subIn, subOut);
    if (subRouting.isFading())
    {
        float previousIn, previousOut;
        subRoutingWeights(subRouting.getPrevious(), previousIn, previousOut);
        const auto weights = subRouting.nextWeights();
        subIn = previousIn * weights.previous + subIn * weights.current;
        subOut = previousOut * weights.previous + subOut * weights.current;
    }

    oversampledLeft[(size_t)index] = mixLeft + subIn * subSample;
    oversampledRight[(size_t)index] = mixRight + subIn * subSample;
    subAfterChain[(size_t)index] = subOut * subSample;
}

// Drive and filter in the current order (or both orders while they crossfade), in place on the
// oversampled block, then the sub's share after the chain.
void Voice::renderChains(int n)
{
    for (int s = 0; s < n; ++s)
    {
        const auto& c = controls[(size_t)s];
        const auto& coefficients = coefficientSets[(size_t)coefficientsOf[(size_t)s]];
        // The second chain runs only while the order fades (which starts at a block's beginning).
        for (auto& shaper : mainChain.shapers)
            shaper.setPreGain(c.drive.preGain);
        if (drivePosition.isFading())
            for (auto& shaper : secondChain.shapers)
                shaper.setPreGain(c.drive.preGain);

        for (int index = 2 * s; index < 2 * s + 2; ++index)
        {
            const float inLeft = oversampledLeft[(size_t)index];
            const float inRight = oversampledRight[(size_t)index];
            float outLeft, outRight;

            if (drivePosition.isFading())
            {
                // The main chain keeps the old order, the second chain runs the new one on the
                // same input.
                const int previous = drivePosition.getPrevious(), current = drivePosition.getCurrent();
                const auto weights = drivePosition.nextWeights();
                outLeft = weights.previous * routeDriveFilter(mainChain, 0, inLeft, previous, c, coefficients) +
                          weights.current * routeDriveFilter(secondChain, 0, inLeft, current, c, coefficients);
                outRight = weights.previous * routeDriveFilter(mainChain, 1, inRight, previous, c, coefficients) +
                           weights.current * routeDriveFilter(secondChain, 1, inRight, current, c, coefficients);
                if (! drivePosition.isFading())
                    finishOrderCrossfade();
            }
            else
            {
                const int position = drivePosition.getCurrent();
                outLeft = routeDriveFilter(mainChain, 0, inLeft, position, c, coefficients);
                outRight = routeDriveFilter(mainChain, 1, inRight, position, c, coefficients);
            }

            oversampledLeft[(size_t)index] = outLeft + subAfterChain[(size_t)index];
            oversampledRight[(size_t)index] = outRight + subAfterChain[(size_t)index];
        }
    }
}

float Voice::routeDriveFilter(Chain& chain, int side, float x, int position, const HostSampleControls& c,
                              const VoiceFilter::Coefficients& coefficients)
{
    auto& shaper = chain.shapers[(size_t)side];
    auto& filter = chain.filters[(size_t)side];
    auto driveStage = [&](float in) { return in + (shaper.process(in) * c.drive.postGain - in) * c.drive.mix; };
    auto filterStage = [&](float in) { return in + (filter.process(in, coefficients) - in) * c.drive.filterMix; };

    return position == 1 ? driveStage(filterStage(x)) : filterStage(driveStage(x));
}

// The second chain, which ran the new order, becomes the main chain; the old one is cleared so
// that the next order change starts from silence.
void Voice::finishOrderCrossfade()
{
    std::swap(mainChain, secondChain);
    secondChain.reset();
    drivePosition.settle();
}

void Voice::addToOutput(juce::AudioBuffer<float>& buffer, int startSample, int numSamples)
{
    const float* downLeft = scratch.getReadPointer(0);
    const float* downRight = scratch.getReadPointer(1);
    const bool stereo = buffer.getNumChannels() >= 2;
    float* outLeft = buffer.getWritePointer(0, startSample);
    float* outRight = stereo ? buffer.getWritePointer(1, startSample) : nullptr;

    for (int s = 0; s < numSamples; ++s)
    {
        float gain = amplitudeGain[(size_t)s];
        if (declickRemaining > 0)
        {
            // A 3 ms smoothstep from 0 after a phase reset or a start from silence.
            const float x = 1.0f - (float)declickRemaining / (float)declickLength;
            --declickRemaining;
            gain *= x * x * (3.0f - 2.0f * x);
        }

        const float left = outputDcBlockers[0].process((downLeft[s] + postNoiseLeft[(size_t)s]) * gain);
        const float right = outputDcBlockers[1].process((downRight[s] + postNoiseRight[(size_t)s]) * gain);

        if (stereo)
        {
            outLeft[s] += left;
            outRight[s] += right;
        }
        else
        {
            outLeft[s] += (left + right) * 0.7071068f;
        }
    }
}
} // namespace vastrel
