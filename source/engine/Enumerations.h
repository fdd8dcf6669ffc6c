#pragma once

// The voice works with the choice parameters as plain ints: a choice's index in its list is the
// number stored in the parameter, in presets and in the modulation slots. Each enumeration below
// follows the order of its choice list (source/processor/ChoiceLists.cpp); `count` is the list's
// length. Values outside 0 ... count - 1 can still arrive (a raw value read by truncation), so every
// consumer treats them as "none" rather than trusting the range.
namespace vastrel
{
namespace Wave
{
enum : int
{
    saw = 0,
    square,
    pulse,
    sinePulse,
    halfSine,
    resSaw,
    resTriangle,
    resTrapezoid,
    pwm,
    resPulse,
    count
};
} // namespace Wave

namespace DriveMode
{
enum : int
{
    soft = 0,
    diode,
    fold,
    count
};
} // namespace DriveMode

namespace FilterModel
{
enum : int
{
    ladder = 0,
    diode,
    state,
    phase,
    count
};
} // namespace FilterModel

namespace NoiseColour
{
enum : int
{
    white = 0,
    pink,
    brown,
    count
};
} // namespace NoiseColour

namespace LfoShape
{
enum : int
{
    sine = 0,
    triangle,
    square,
    sampleAndHold,
    count
};
} // namespace LfoShape

namespace PhaseMode
{
enum : int
{
    free = 0, // phases never reset
    first,    // reset when a note starts from silence
    perNote,  // reset at every non-legato note
    count
};
} // namespace PhaseMode

namespace ModSource
{
enum : int
{
    off = 0,
    velocity,
    key,
    modWheel,
    aftertouch,
    lfo1,
    dcwEnvOsc1,
    dcwEnvOsc2,
    count
};
} // namespace ModSource

namespace ModDestination
{
enum : int
{
    off = 0,
    cutoff,
    drive,
    amp,
    osc1Dcw,
    osc2Dcw,
    subLevel,
    pitch,
    osc1Level,
    osc2Level,
    osc2Detune,
    osc2DetuneHz,
    osc2Phase,
    subDcw,
    resonance,
    filterEnv,
    drift,
    lfo1Rate,
    lfo1Depth,
    output,
    noiseLevel,
    osc1PulseWidth,
    osc2PulseWidth,
    count
};
} // namespace ModDestination
} // namespace vastrel
