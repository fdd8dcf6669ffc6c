/*
 * Builds the processor's parameter layout from one function per section, each adding float, choice
 * or switch parameters under IDs of version 1. The order of the add calls is the order of
 * parameters in the layout. Choice items come from the shared lists, so a default index means the
 * item at that position. makeLogRange skews a range so that the knob's midpoint lands on the
 * geometric mean of its bounds.
 */
#include "processor/ParameterLayout.h"

#include "engine/ModMatrix.h"
#include "processor/ChoiceLists.h"
#include "processor/SwitchParameter.h"
#include "processor/VastrelAudioProcessor.h"

#include <cmath>

namespace vastrel
{
namespace
{
using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;

// Every ID carries this version, so changing it changes the ParameterID of every parameter.
constexpr int parameterVersion = 1;

juce::ParameterID pid(const juce::String& id)
{
    return {id, parameterVersion};
}

juce::NormalisableRange<float> linearRange(float min, float max, float step = 0.0f)
{
    // A skew of 1 is linear; a step of 0 is continuous, and a step of 1 gives whole semitones or
    // cents.
    return {min, max, step, 1.0f};
}

void addFloat(Layout& layout, const juce::String& id, const juce::String& name, juce::NormalisableRange<float> range,
              float defaultValue)
{
    layout.add(std::make_unique<juce::AudioParameterFloat>(pid(id), name, range, defaultValue));
}

void addChoice(Layout& layout, const juce::String& id, const juce::String& name, const juce::StringArray& items,
               int defaultIndex)
{
    layout.add(std::make_unique<juce::AudioParameterChoice>(pid(id), name, items, defaultIndex));
}

void addBool(Layout& layout, const juce::String& id, const juce::String& name, bool defaultValue)
{
    layout.add(std::make_unique<SwitchParameter>(pid(id), name, defaultValue));
}

// Built explicitly from UTF-8: JUCE 7's String from a const char* is ASCII-only.
juce::String withArrow(const char* left, const char* right)
{
    // Joins the two words with a right arrow, as in "vel→drive".
    return juce::String(left) + juce::String::fromUTF8("\xe2\x86\x92") + right;
}

void addOscillatorOne(Layout& layout)
{
    addChoice(layout, "osc1Wave", "osc 1 wave", waveChoices, 0);
    addFloat(layout, "osc1DcwDepth", "osc 1 dcw", linearRange(0.0f, 1.0f), 0.0f);
    // Adds four parameters, osc1DcwAttack, osc1DcwDecay, osc1DcwSustain and osc1DcwRelease.
    addAdsrParameters(layout, "osc1Dcw", "osc 1 dcw", 0.005f, 0.5f, 0.8f, 0.3f);
    addFloat(layout, "osc1Level", "osc 1 level", linearRange(-60.0f, 6.0f), 0.0f);
    addFloat(layout, "osc1PulseWidth", "osc 1 pw", linearRange(0.05f, 0.95f), 0.5f);
    addFloat(layout, "osc1Semitone", "osc 1 semitone", linearRange(-12.0f, 12.0f, 1.0f), 0.0f);
    addFloat(layout, "osc1Fine", "osc 1 fine", linearRange(-50.0f, 50.0f, 1.0f), 0.0f);
    addBool(layout, "syncOsc1", "osc 1 sync", false);
}

void addOscillatorTwo(Layout& layout)
{
    addChoice(layout, "osc2Wave", "osc 2 wave", waveChoices, 0);
    addFloat(layout, "osc2DcwDepth", "osc 2 dcw", linearRange(0.0f, 1.0f), 0.0f);
    addAdsrParameters(layout, "osc2Dcw", "osc 2 dcw", 0.005f, 0.5f, 0.8f, 0.3f);
    addFloat(layout, "osc2Level", "osc 2 level", linearRange(-60.0f, 6.0f), -60.0f);
    addFloat(layout, "osc2Detune", "osc 2 detune", linearRange(-100.0f, 100.0f), 0.0f);
    addFloat(layout, "osc2DetuneHz", "osc 2 detune hz", linearRange(-20.0f, 20.0f), 0.0f);
    addChoice(layout, "detuneMode", "detune mode", detuneModeChoices, 0);
    addFloat(layout, "osc2PhaseOffset", "osc 2 phase", linearRange(-180.0f, 180.0f), 0.0f);
    addFloat(layout, "osc2PulseWidth", "osc 2 pw", linearRange(0.05f, 0.95f), 0.5f);
    addFloat(layout, "osc2Semitone", "osc 2 semitone", linearRange(-12.0f, 12.0f, 1.0f), 0.0f);
    addFloat(layout, "osc2Fine", "osc 2 fine", linearRange(-50.0f, 50.0f, 1.0f), 0.0f);
    addBool(layout, "syncOsc2", "osc 2 sync", false);
    addFloat(layout, "oscDrift", "drift", linearRange(0.0f, 1.0f), 0.0f);
}

void addSubAndNoise(Layout& layout)
{
    addChoice(layout, "subMode", "sub mode", subModeChoices, 0);
    addChoice(layout, "subWave", "sub wave", waveChoices, 0);
    addChoice(layout, "subOctave", "sub octave", subOctaveChoices, 1);
    addFloat(layout, "subSemitone", "sub semitone", linearRange(-12.0f, 12.0f, 1.0f), 0.0f);
    addFloat(layout, "subFine", "sub fine", linearRange(-50.0f, 50.0f, 1.0f), 0.0f);
    addFloat(layout, "subDcwDepth", "sub dcw", linearRange(0.0f, 1.0f), 0.0f);
    // The default of -90 lies inside the range of -120 to 0.
    addFloat(layout, "subLevel", "sub", linearRange(-120.0f, 0.0f), -90.0f);
    addChoice(layout, "subRouting", "sub routing", subRoutingChoices, 0);
    addFloat(layout, "noiseLevel", "noise level", linearRange(-90.0f, 0.0f), -90.0f);
    addChoice(layout, "noiseColour", "noise colour", noiseColourChoices, 0);
    addFloat(layout, "noiseRouting", "noise routing", linearRange(0.0f, 1.0f), 0.0f);
    addChoice(layout, "mode", "mode", oscMixChoices, 0);
}

void addDriveAndFilter(Layout& layout)
{
    addFloat(layout, "driveMix", "drive mix", linearRange(0.0f, 1.0f), 1.0f);
    addFloat(layout, "drive", "drive", linearRange(0.0f, 24.0f), 0.0f);
    addFloat(layout, "velToDrive", withArrow("vel", "drive"), linearRange(0.0f, 1.0f), 0.0f);
    addFloat(layout, "driveGain", "drive makeup", linearRange(-12.0f, 24.0f), 0.0f);
    addBool(layout, "driveAutoMakeup", "auto makeup", false);
    addChoice(layout, "driveMode", "drive mode", driveModeChoices, 0);
    addChoice(layout, "drivePosition", "drive position", drivePositionChoices, 0);
    addBool(layout, "filterEnabled", "filter enabled", true);
    // The midpoint of this range falls at sqrt(20 × 20000), which is about 632 Hz.
    addFloat(layout, "filterCutoff", "cutoff", makeLogRange(20.0f, 20000.0f), 20000.0f);
    addFloat(layout, "filterReso", "resonance", linearRange(0.0f, 1.0f), 0.0f);
    addFloat(layout, "filterEnvAmount", "env amount", linearRange(-48.0f, 48.0f), 0.0f);
    addFloat(layout, "velToFilterEnv", withArrow("vel", "filter"), linearRange(0.0f, 1.0f), 0.0f);
    addChoice(layout, "filterModel", "filter model", filterModelChoices, 0);
    addAdsrParameters(layout, "filter", "filter", 0.005f, 0.5f, 0.6f, 0.3f);
}

void addAmplitudeAndGlobal(Layout& layout)
{
    addAdsrParameters(layout, "amp", "amp", 0.005f, 0.1f, 1.0f, 0.2f);
    // A minimum of 0 takes the fixed-skew branch of makeLogRange: the midpoint gives 2 × 0.5^2.5,
    // which is about 0.354 s.
    addFloat(layout, "glideTime", "glide", makeLogRange(0.0f, 2.0f), 0.0f);
    addBool(layout, "legato", "legato", false);
    // Default indices select by position in the choice lists.
    addChoice(layout, "phaseMode", "phase", phaseModeChoices, 2);
    addChoice(layout, "stereoMode", "stereo", stereoModeChoices, 1);
    addFloat(layout, "stereoWidth", "stereo width", linearRange(0.0f, 1.0f), 0.0f);
    addChoice(layout, "octave", "octave", octaveChoices, 2);
    addFloat(layout, "outputGain", "output", linearRange(-60.0f, 6.0f), -6.0f);
}

void addLfo(Layout& layout)
{
    // The geometric mean of 0.05 and 20 is exactly 1, so the default of 1 Hz sits at the knob's
    // midpoint.
    addFloat(layout, "lfo1Rate", "lfo 1 rate", makeLogRange(0.05f, 20.0f), 1.0f);
    addFloat(layout, "lfo1Depth", "lfo 1 depth", linearRange(0.0f, 1.0f), 0.0f);
    addChoice(layout, "lfo1Shape", "lfo 1 shape", lfoShapeChoices, 0);
    addChoice(layout, "lfo1Sync", "lfo 1 sync", lfoSyncChoices, 0);
    addFloat(layout, "lfoSyncBpm", "sync bpm", linearRange(40.0f, 240.0f), 120.0f);
    addFloat(layout, "lfo1Phase", "lfo 1 phase", linearRange(-180.0f, 180.0f), 0.0f);
    addChoice(layout, "lfo1Retrig", "lfo 1 retrig", lfoRetrigChoices, 0);
}

void addModulationSlots(Layout& layout)
{
    for (int n = 1; n <= numModSlots; ++n)
    {
        const auto number = juce::String(n);
        const bool first = n == 1;
        // Only slot 1 defaults to a source and destination above 0, so countActiveModulations
        // reports one active slot by default.
        addChoice(layout, "mod" + number + "Source", "mod " + number + " src", modSourceChoices, first ? 1 : 0);
        addChoice(layout, "mod" + number + "Dest", "mod " + number + " dst", modDestinationChoices, first ? 3 : 0);
        addFloat(layout, "mod" + number + "Amount", "mod " + number + " amt", linearRange(-1.0f, 1.0f),
                 first ? 0.5f : 0.0f);
        // The curve IDs use the prefix "matrix", not "mod" like the other three.
        addChoice(layout, "matrix" + number + "Curve", "mod " + number + " curve", curveChoices, 0);
    }
}
} // namespace

juce::NormalisableRange<float> makeLogRange(float min, float max)
{
    // A bound at or below 0 has no logarithm, so a fixed skew of 0.4 is used instead.
    if (min <= 0.0f || max <= 0.0f)
        return {min, max, 0.0f, 0.4f};

    const float geometricMean = std::sqrt(min * max);
    // NormalisableRange maps 0.5 to min + (max - min) × 0.5^(1/skew), and this skew makes that
    // equal the geometric mean. For 0.001..4 the mean is 0.0632, the proportion is 0.01557 and the
    // skew is 0.1665.
    const float skew = std::log(0.5f) / std::log((geometricMean - min) / (max - min));
    return {min, max, 0.0f, skew};
}

void addAdsrParameters(Layout& layout, const juce::String& idPrefix, const juce::String& namePrefix, float attack,
                       float decay, float sustain, float release)
{
    // All three time stages share the 0.001..4 range, so each knob's midpoint is about 63 ms.
    addFloat(layout, idPrefix + "Attack", namePrefix + " attack", makeLogRange(0.001f, 4.0f), attack);
    addFloat(layout, idPrefix + "Decay", namePrefix + " decay", makeLogRange(0.001f, 4.0f), decay);
    addFloat(layout, idPrefix + "Sustain", namePrefix + " sustain", linearRange(0.0f, 1.0f), sustain);
    addFloat(layout, idPrefix + "Release", namePrefix + " release", makeLogRange(0.001f, 4.0f), release);
}

} // namespace vastrel

// Section order fixes parameter order; the modulation slots come last.
juce::AudioProcessorValueTreeState::ParameterLayout vastrel::VastrelAudioProcessor::createParameterLayout()
{
    using namespace vastrel;

    Layout layout;
    addOscillatorOne(layout);
    addOscillatorTwo(layout);
    addSubAndNoise(layout);
    addDriveAndFilter(layout);
    addAmplitudeAndGlobal(layout);
    addLfo(layout);
    addModulationSlots(layout);
    return layout;
}
