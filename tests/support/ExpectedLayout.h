/*
 * Spells out the expected parameter layout entry by entry: ID, display name, kind, default in real
 * units and range, in layout order. Small constexpr helpers fill in an ExpectedRange so that each
 * entry fits on one line: linear, logarithmic, skewed and items, plus the shared onOff and seconds
 * ranges. The entry count is derived from the array, so adding or removing an entry updates it.
 */
#pragma once

// The parameter contract that hosts and stored states rely on: every parameter in layout order
// with its display name, default in real units and range. Reordering, renaming or changing a
// default or a range breaks automation and sessions saved by hosts (a stored value means another
// setting once its range moves), so this list is kept by hand, not derived.
namespace vastrel::test
{
// The class of parameter expected, which also decides how defaultValue is read: a real value, a
// choice index or 0/1.
enum class Kind
{
    floating,
    // Choice ranges are written with items(count), so the range holds an index, not a value.
    choice,
    toggle
};

// How a range travels from its start to its end while the normalised value goes from 0 to 1.
enum class Travel
{
    // Normalised 0.5 lands halfway: linear(-60, 6) reads -27 at mid-travel.
    linear,
    // For example, logarithmic(20, 20000) reads sqrt(20 × 20000) ≈ 632.5 at mid-travel.
    logarithmic, // the geometric mean of start and end at mid-travel
    skewed       // by a stated skew: a logarithmic range that starts at 0, where the mean means nothing
};

// All the facts about a range that an entry pins down. Which fields matter depends on travel: skew
// is ignored unless travel is skewed.
struct ExpectedRange
{
    float start;
    float end;
    float interval; // 0: continuous
    // The start and end alone cannot tell a linear range from a logarithmic one, so the shape is
    // stated separately.
    Travel travel;
    float skew; // for Travel::skewed only
};

// Skew 1 is the neutral factor for a straight range, and interval defaults to 0, meaning
// continuous.
constexpr ExpectedRange linear(float start, float end, float interval = 0)
{
    return {start, end, interval, Travel::linear, 1};
}

// A logarithmic range is always continuous, and its skew field is left at 0 because travel alone
// describes it.
constexpr ExpectedRange logarithmic(float start, float end)
{
    return {start, end, 0, Travel::logarithmic, 0};
}

// Always continuous; only the skew differs from a plain linear range.
constexpr ExpectedRange skewed(float start, float end, float skew)
{
    return {start, end, 0, Travel::skewed, skew};
}

// A choice of `count` items: its index.
constexpr ExpectedRange items(int count)
{
    // Indices 0 to count − 1 in steps of 1: items(10) gives 0 ... 9 and items(2) gives 0 ... 1.
    return linear(0, static_cast<float>(count - 1), 1);
}

// Toggles share this stepped 0 ... 1 range, so their default is 0 or 1.
inline constexpr ExpectedRange onOff = linear(0, 1, 1);
// Envelope stage times, in seconds.
inline constexpr ExpectedRange seconds = logarithmic(0.001f, 4);

// One expected parameter: its ID, display name, kind, default and range.
struct ExpectedParameter
{
    // The parameter ID, the key under which hosts store automation and saved values.
    const char* id;
    const char* name; // UTF-8
    Kind kind;
    float defaultValue; // real units; the index for choices, 0 or 1 for toggles
    ExpectedRange range;
};

// Array position is the parameter's layout index, so entries must stay in the processor's order.
// Choice defaults are indices within their items range: subOctave's 1 is the second of five. Names
// containing a hex escape end the literal right after it, because a hex escape swallows every
// following hex digit, and a letter such as d would otherwise be read into the escape.
inline constexpr ExpectedParameter expectedLayout[] = {
    {"osc1Wave", "osc 1 wave", Kind::choice, 0, items(10)},
    {"osc1DcwDepth", "osc 1 dcw", Kind::floating, 0, linear(0, 1)},
    {"osc1DcwAttack", "osc 1 dcw attack", Kind::floating, 0.005f, seconds},
    {"osc1DcwDecay", "osc 1 dcw decay", Kind::floating, 0.5f, seconds},
    {"osc1DcwSustain", "osc 1 dcw sustain", Kind::floating, 0.8f, linear(0, 1)},
    {"osc1DcwRelease", "osc 1 dcw release", Kind::floating, 0.3f, seconds},
    {"osc1Level", "osc 1 level", Kind::floating, 0, linear(-60, 6)},
    {"osc1PulseWidth", "osc 1 pw", Kind::floating, 0.5f, linear(0.05f, 0.95f)},
    {"osc1Semitone", "osc 1 semitone", Kind::floating, 0, linear(-12, 12, 1)},
    {"osc1Fine", "osc 1 fine", Kind::floating, 0, linear(-50, 50, 1)},
    {"syncOsc1", "osc 1 sync", Kind::toggle, 0, onOff},
    {"osc2Wave", "osc 2 wave", Kind::choice, 0, items(10)},
    {"osc2DcwDepth", "osc 2 dcw", Kind::floating, 0, linear(0, 1)},
    {"osc2DcwAttack", "osc 2 dcw attack", Kind::floating, 0.005f, seconds},
    {"osc2DcwDecay", "osc 2 dcw decay", Kind::floating, 0.5f, seconds},
    {"osc2DcwSustain", "osc 2 dcw sustain", Kind::floating, 0.8f, linear(0, 1)},
    {"osc2DcwRelease", "osc 2 dcw release", Kind::floating, 0.3f, seconds},
    {"osc2Level", "osc 2 level", Kind::floating, -60, linear(-60, 6)},
    {"osc2Detune", "osc 2 detune", Kind::floating, 0, linear(-100, 100)},
    {"osc2DetuneHz", "osc 2 detune hz", Kind::floating, 0, linear(-20, 20)},
    {"detuneMode", "detune mode", Kind::choice, 0, items(2)},
    {"osc2PhaseOffset", "osc 2 phase", Kind::floating, 0, linear(-180, 180)},
    {"osc2PulseWidth", "osc 2 pw", Kind::floating, 0.5f, linear(0.05f, 0.95f)},
    {"osc2Semitone", "osc 2 semitone", Kind::floating, 0, linear(-12, 12, 1)},
    {"osc2Fine", "osc 2 fine", Kind::floating, 0, linear(-50, 50, 1)},
    {"syncOsc2", "osc 2 sync", Kind::toggle, 0, onOff},
    {"oscDrift", "drift", Kind::floating, 0, linear(0, 1)},
    {"subMode", "sub mode", Kind::choice, 0, items(2)},
    {"subWave", "sub wave", Kind::choice, 0, items(10)},
    {"subOctave", "sub octave", Kind::choice, 1, items(5)},
    {"subSemitone", "sub semitone", Kind::floating, 0, linear(-12, 12, 1)},
    {"subFine", "sub fine", Kind::floating, 0, linear(-50, 50, 1)},
    {"subDcwDepth", "sub dcw", Kind::floating, 0, linear(0, 1)},
    {"subLevel", "sub", Kind::floating, -90, linear(-120, 0)},
    {"subRouting", "sub routing", Kind::choice, 0, items(2)},
    {"noiseLevel", "noise level", Kind::floating, -90, linear(-90, 0)},
    {"noiseColour", "noise colour", Kind::choice, 0, items(3)},
    {"noiseRouting", "noise routing", Kind::floating, 0, linear(0, 1)},
    {"mode", "mode", Kind::choice, 0, items(2)},
    {"driveMix", "drive mix", Kind::floating, 1, linear(0, 1)},
    {"drive", "drive", Kind::floating, 0, linear(0, 24)},
    {"velToDrive",
     "vel\xe2\x86\x92"
     "drive",
     Kind::floating, 0, linear(0, 1)},
    {"driveGain", "drive makeup", Kind::floating, 0, linear(-12, 24)},
    {"driveAutoMakeup", "auto makeup", Kind::toggle, 0, onOff},
    {"driveMode", "drive mode", Kind::choice, 0, items(3)},
    {"drivePosition", "drive position", Kind::choice, 0, items(2)},
    {"filterEnabled", "filter enabled", Kind::toggle, 1, onOff},
    {"filterCutoff", "cutoff", Kind::floating, 20000, logarithmic(20, 20000)},
    {"filterReso", "resonance", Kind::floating, 0, linear(0, 1)},
    {"filterEnvAmount", "env amount", Kind::floating, 0, linear(-48, 48)},
    {"velToFilterEnv",
     "vel\xe2\x86\x92"
     "filter",
     Kind::floating, 0, linear(0, 1)},
    {"filterModel", "filter model", Kind::choice, 0, items(4)},
    {"filterAttack", "filter attack", Kind::floating, 0.005f, seconds},
    {"filterDecay", "filter decay", Kind::floating, 0.5f, seconds},
    {"filterSustain", "filter sustain", Kind::floating, 0.6f, linear(0, 1)},
    {"filterRelease", "filter release", Kind::floating, 0.3f, seconds},
    {"ampAttack", "amp attack", Kind::floating, 0.005f, seconds},
    {"ampDecay", "amp decay", Kind::floating, 0.1f, seconds},
    {"ampSustain", "amp sustain", Kind::floating, 1, linear(0, 1)},
    {"ampRelease", "amp release", Kind::floating, 0.2f, seconds},
    {"glideTime", "glide", Kind::floating, 0, skewed(0, 2, 0.4f)},
    {"legato", "legato", Kind::toggle, 0, onOff},
    {"phaseMode", "phase", Kind::choice, 2, items(3)},
    {"stereoMode", "stereo", Kind::choice, 1, items(2)},
    {"stereoWidth", "stereo width", Kind::floating, 0, linear(0, 1)},
    {"octave", "octave", Kind::choice, 2, items(5)},
    {"outputGain", "output", Kind::floating, -6, linear(-60, 6)},
    {"lfo1Rate", "lfo 1 rate", Kind::floating, 1, logarithmic(0.05f, 20)},
    {"lfo1Depth", "lfo 1 depth", Kind::floating, 0, linear(0, 1)},
    {"lfo1Shape", "lfo 1 shape", Kind::choice, 0, items(4)},
    {"lfo1Sync", "lfo 1 sync", Kind::choice, 0, items(2)},
    {"lfoSyncBpm", "sync bpm", Kind::floating, 120, linear(40, 240)},
    {"lfo1Phase", "lfo 1 phase", Kind::floating, 0, linear(-180, 180)},
    {"lfo1Retrig", "lfo 1 retrig", Kind::choice, 0, items(2)},
    {"mod1Source", "mod 1 src", Kind::choice, 1, items(8)},
    {"mod1Dest", "mod 1 dst", Kind::choice, 3, items(23)},
    {"mod1Amount", "mod 1 amt", Kind::floating, 0.5f, linear(-1, 1)},
    {"matrix1Curve", "mod 1 curve", Kind::choice, 0, items(2)},
    {"mod2Source", "mod 2 src", Kind::choice, 0, items(8)},
    {"mod2Dest", "mod 2 dst", Kind::choice, 0, items(23)},
    {"mod2Amount", "mod 2 amt", Kind::floating, 0, linear(-1, 1)},
    {"matrix2Curve", "mod 2 curve", Kind::choice, 0, items(2)},
    {"mod3Source", "mod 3 src", Kind::choice, 0, items(8)},
    {"mod3Dest", "mod 3 dst", Kind::choice, 0, items(23)},
    {"mod3Amount", "mod 3 amt", Kind::floating, 0, linear(-1, 1)},
    {"matrix3Curve", "mod 3 curve", Kind::choice, 0, items(2)},
    {"mod4Source", "mod 4 src", Kind::choice, 0, items(8)},
    {"mod4Dest", "mod 4 dst", Kind::choice, 0, items(23)},
    {"mod4Amount", "mod 4 amt", Kind::floating, 0, linear(-1, 1)},
    {"matrix4Curve", "mod 4 curve", Kind::choice, 0, items(2)},
};

// Derived from the array length, so it always matches the number of entries above.
inline constexpr int expectedParameterCount = static_cast<int>(sizeof(expectedLayout) / sizeof(expectedLayout[0]));
} // namespace vastrel::test
