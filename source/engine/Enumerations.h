#pragma once

// The voice works with the choice parameters as plain ints: a choice's index in its list is the
// number stored in the parameter, in presets and in the modulation slots. Each enumeration below
// follows the order of its choice list (source/processor/ChoiceLists.cpp); `count` is the list's
// length. Values outside 0 ... count - 1 can still arrive (a raw value read by truncation), so no
// consumer indexes a table with one unchecked.
namespace vastrel
{
namespace Wave
{
constexpr int saw = 0;
constexpr int square = 1;
constexpr int pulse = 2;
constexpr int sinePulse = 3;
constexpr int halfSine = 4;
constexpr int resSaw = 5;
constexpr int resTriangle = 6;
constexpr int resTrapezoid = 7;
constexpr int pwm = 8;
constexpr int resPulse = 9;
constexpr int count = 10;
} // namespace Wave

namespace DriveMode
{
constexpr int soft = 0;
constexpr int diode = 1;
constexpr int fold = 2;
constexpr int count = 3;
} // namespace DriveMode

namespace FilterModel
{
constexpr int ladder = 0;
constexpr int diode = 1;
constexpr int state = 2;
constexpr int phase = 3;
constexpr int count = 4;
} // namespace FilterModel

namespace NoiseColour
{
constexpr int white = 0;
constexpr int pink = 1;
constexpr int brown = 2;
constexpr int count = 3;
} // namespace NoiseColour

namespace LfoShape
{
constexpr int sine = 0;
constexpr int triangle = 1;
constexpr int square = 2;
constexpr int sampleAndHold = 3;
constexpr int count = 4;
} // namespace LfoShape

namespace PhaseMode
{
constexpr int free = 0;    // phases never reset
constexpr int first = 1;   // reset when a note starts from silence
constexpr int perNote = 2; // reset at every non-legato note
constexpr int count = 3;
} // namespace PhaseMode

namespace ModSource
{
constexpr int off = 0;
constexpr int velocity = 1;
constexpr int key = 2;
constexpr int modWheel = 3;
constexpr int aftertouch = 4;
constexpr int lfo1 = 5;
constexpr int dcwEnvOsc1 = 6;
constexpr int dcwEnvOsc2 = 7;
constexpr int count = 8;
} // namespace ModSource

namespace ModDestination
{
constexpr int off = 0;
constexpr int cutoff = 1;
constexpr int drive = 2;
constexpr int amp = 3;
constexpr int osc1Dcw = 4;
constexpr int osc2Dcw = 5;
constexpr int subLevel = 6;
constexpr int pitch = 7;
constexpr int osc1Level = 8;
constexpr int osc2Level = 9;
constexpr int osc2Detune = 10;
constexpr int osc2DetuneHz = 11;
constexpr int osc2Phase = 12;
constexpr int subDcw = 13;
constexpr int resonance = 14;
constexpr int filterEnv = 15;
constexpr int drift = 16;
constexpr int lfo1Rate = 17;
constexpr int lfo1Depth = 18;
constexpr int output = 19;
constexpr int noiseLevel = 20;
constexpr int osc1PulseWidth = 21;
constexpr int osc2PulseWidth = 22;
constexpr int count = 23;
} // namespace ModDestination
} // namespace vastrel
