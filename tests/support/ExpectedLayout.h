#pragma once

// The parameter contract that hosts and stored states rely on: every parameter in layout order
// with its display name and default in real units. Reordering, renaming or changing a default
// breaks automation and sessions saved by hosts, so this list is kept by hand, not derived.
namespace vastrel::test
{
enum class Kind
{
    floating,
    choice,
    toggle
};

struct ExpectedParameter
{
    const char* id;
    const char* name; // UTF-8
    Kind kind;
    float defaultValue; // real units; the index for choices, 0 or 1 for toggles
};

inline constexpr ExpectedParameter expectedLayout[] = {
    {"osc1Wave", "osc 1 wave", Kind::choice, 0},
    {"osc1DcwDepth", "osc 1 dcw", Kind::floating, 0},
    {"osc1DcwAttack", "osc 1 dcw attack", Kind::floating, 0.005f},
    {"osc1DcwDecay", "osc 1 dcw decay", Kind::floating, 0.5f},
    {"osc1DcwSustain", "osc 1 dcw sustain", Kind::floating, 0.8f},
    {"osc1DcwRelease", "osc 1 dcw release", Kind::floating, 0.3f},
    {"osc1Level", "osc 1 level", Kind::floating, 0},
    {"osc1PulseWidth", "osc 1 pw", Kind::floating, 0.5f},
    {"osc1Semitone", "osc 1 semitone", Kind::floating, 0},
    {"osc1Fine", "osc 1 fine", Kind::floating, 0},
    {"syncOsc1", "osc 1 sync", Kind::toggle, 0},
    {"osc2Wave", "osc 2 wave", Kind::choice, 0},
    {"osc2DcwDepth", "osc 2 dcw", Kind::floating, 0},
    {"osc2DcwAttack", "osc 2 dcw attack", Kind::floating, 0.005f},
    {"osc2DcwDecay", "osc 2 dcw decay", Kind::floating, 0.5f},
    {"osc2DcwSustain", "osc 2 dcw sustain", Kind::floating, 0.8f},
    {"osc2DcwRelease", "osc 2 dcw release", Kind::floating, 0.3f},
    {"osc2Level", "osc 2 level", Kind::floating, -60},
    {"osc2Detune", "osc 2 detune", Kind::floating, 0},
    {"osc2DetuneHz", "osc 2 detune hz", Kind::floating, 0},
    {"detuneMode", "detune mode", Kind::choice, 0},
    {"osc2PhaseOffset", "osc 2 phase", Kind::floating, 0},
    {"osc2PulseWidth", "osc 2 pw", Kind::floating, 0.5f},
    {"osc2Semitone", "osc 2 semitone", Kind::floating, 0},
    {"osc2Fine", "osc 2 fine", Kind::floating, 0},
    {"syncOsc2", "osc 2 sync", Kind::toggle, 0},
    {"oscDrift", "drift", Kind::floating, 0},
    {"subMode", "sub mode", Kind::choice, 0},
    {"subWave", "sub wave", Kind::choice, 0},
    {"subOctave", "sub octave", Kind::choice, 1},
    {"subSemitone", "sub semitone", Kind::floating, 0},
    {"subFine", "sub fine", Kind::floating, 0},
    {"subDcwDepth", "sub dcw", Kind::floating, 0},
    {"subLevel", "sub", Kind::floating, -90},
    {"subRouting", "sub routing", Kind::choice, 0},
    {"noiseLevel", "noise level", Kind::floating, -90},
    {"noiseColour", "noise colour", Kind::choice, 0},
    {"noiseRouting", "noise routing", Kind::floating, 0},
    {"mode", "mode", Kind::choice, 0},
    {"driveMix", "drive mix", Kind::floating, 1},
    {"drive", "drive", Kind::floating, 0},
    {"velToDrive",
     "vel\xe2\x86\x92"
     "drive",
     Kind::floating, 0},
    {"driveGain", "drive makeup", Kind::floating, 0},
    {"driveAutoMakeup", "auto makeup", Kind::toggle, 0},
    {"driveMode", "drive mode", Kind::choice, 0},
    {"drivePosition", "drive position", Kind::choice, 0},
    {"filterEnabled", "filter enabled", Kind::toggle, 1},
    {"filterCutoff", "cutoff", Kind::floating, 20000},
    {"filterReso", "resonance", Kind::floating, 0},
    {"filterEnvAmount", "env amount", Kind::floating, 0},
    {"velToFilterEnv",
     "vel\xe2\x86\x92"
     "filter",
     Kind::floating, 0},
    {"filterModel", "filter model", Kind::choice, 0},
    {"filterAttack", "filter attack", Kind::floating, 0.005f},
    {"filterDecay", "filter decay", Kind::floating, 0.5f},
    {"filterSustain", "filter sustain", Kind::floating, 0.6f},
    {"filterRelease", "filter release", Kind::floating, 0.3f},
    {"ampAttack", "amp attack", Kind::floating, 0.005f},
    {"ampDecay", "amp decay", Kind::floating, 0.1f},
    {"ampSustain", "amp sustain", Kind::floating, 1},
    {"ampRelease", "amp release", Kind::floating, 0.2f},
    {"glideTime", "glide", Kind::floating, 0},
    {"legato", "legato", Kind::toggle, 0},
    {"phaseMode", "phase", Kind::choice, 2},
    {"stereoMode", "stereo", Kind::choice, 1},
    {"stereoWidth", "stereo width", Kind::floating, 0},
    {"octave", "octave", Kind::choice, 2},
    {"outputGain", "output", Kind::floating, -6},
    {"lfo1Rate", "lfo 1 rate", Kind::floating, 1},
    {"lfo1Depth", "lfo 1 depth", Kind::floating, 0},
    {"lfo1Shape", "lfo 1 shape", Kind::choice, 0},
    {"lfo1Sync", "lfo 1 sync", Kind::choice, 0},
    {"lfoSyncBpm", "sync bpm", Kind::floating, 120},
    {"lfo1Phase", "lfo 1 phase", Kind::floating, 0},
    {"lfo1Retrig", "lfo 1 retrig", Kind::choice, 0},
    {"mod1Source", "mod 1 src", Kind::choice, 1},
    {"mod1Dest", "mod 1 dst", Kind::choice, 3},
    {"mod1Amount", "mod 1 amt", Kind::floating, 0.5f},
    {"matrix1Curve", "mod 1 curve", Kind::choice, 0},
    {"mod2Source", "mod 2 src", Kind::choice, 0},
    {"mod2Dest", "mod 2 dst", Kind::choice, 0},
    {"mod2Amount", "mod 2 amt", Kind::floating, 0},
    {"matrix2Curve", "mod 2 curve", Kind::choice, 0},
    {"mod3Source", "mod 3 src", Kind::choice, 0},
    {"mod3Dest", "mod 3 dst", Kind::choice, 0},
    {"mod3Amount", "mod 3 amt", Kind::floating, 0},
    {"matrix3Curve", "mod 3 curve", Kind::choice, 0},
    {"mod4Source", "mod 4 src", Kind::choice, 0},
    {"mod4Dest", "mod 4 dst", Kind::choice, 0},
    {"mod4Amount", "mod 4 amt", Kind::floating, 0},
    {"matrix4Curve", "mod 4 curve", Kind::choice, 0},
};

inline constexpr int expectedParameterCount = static_cast<int>(sizeof(expectedLayout) / sizeof(expectedLayout[0]));
} // namespace vastrel::test
