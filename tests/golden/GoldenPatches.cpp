#include "golden/GoldenPatches.h"

namespace vastrel::test
{
namespace
{
TimedMidi pressure(int sample, int value)
{
    return {sample, juce::MidiMessage::channelPressureChange(1, value)};
}

TimedMidi bend(int sample, int value)
{
    return {sample, juce::MidiMessage::pitchWheel(1, value)};
}

// Saw and square, cents detune across the full width, sine sub into the chain, soft drive, the
// ladder with a velocity-scaled envelope and a fade to the diode model and back; LFO (sine, free),
// velocity, mod wheel and aftertouch in the slots.
GoldenPatch sawSquareLadder()
{
    GoldenPatch p;
    p.name = "saw-square-ladder-soft";
    p.settings = {{0, "osc1Wave", 0},          {0, "osc2Wave", 1},
                  {0, "osc2Level", -4},        {0, "detuneMode", 0},
                  {0, "osc2Detune", 10},       {0, "stereoWidth", 1},
                  {0, "osc1DcwDepth", 0.8f},   {0, "osc2DcwDepth", 0.6f},
                  {0, "osc1DcwAttack", 0.01f}, {0, "osc1DcwDecay", 0.15f},
                  {0, "osc1DcwSustain", 0.4f}, {0, "osc2DcwAttack", 0.03f},
                  {0, "osc2DcwDecay", 0.2f},   {0, "osc2DcwSustain", 0.5f},
                  {0, "subMode", 0},           {0, "subOctave", 1},
                  {0, "subLevel", -8},         {0, "subRouting", 0},
                  {0, "driveMode", 0},         {0, "drive", 9},
                  {0, "driveMix", 0.8f},       {0, "filterModel", 0},
                  {0, "filterCutoff", 700},    {0, "filterReso", 0.5f},
                  {0, "filterEnvAmount", 36},  {0, "velToFilterEnv", 0.6f},
                  {0, "filterDecay", 0.15f},   {0, "filterSustain", 0.3f},
                  {0, "ampSustain", 0.8f},     {0, "ampRelease", 0.05f},
                  {0, "phaseMode", 2},         {0, "lfo1Rate", 4},
                  {0, "lfo1Depth", 0.7f},      {0, "lfo1Shape", 0},
                  {0, "mod1Source", 1},        {0, "mod1Dest", 3},
                  {0, "mod1Amount", 0.5f},     {0, "mod2Source", 5},
                  {0, "mod2Dest", 1},          {0, "mod2Amount", 0.15f},
                  {0, "mod3Source", 3},        {0, "mod3Dest", 4},
                  {0, "mod3Amount", 0.5f},     {0, "mod4Source", 4},
                  {0, "mod4Dest", 2},          {0, "mod4Amount", 0.4f},
                  {0, "matrix4Curve", 1}};
    p.events = {noteOn(0, 40, 90),     controller(3000, 1, 100), pressure(6000, 80),
                noteOn(9600, 47, 110), noteOff(12000, 40),       noteOff(15000, 47)};
    p.automation = {{20, "filterModel", 1}, {45, "filterModel", 0}};
    return p;
}

// Pulse and sine-pulse with Hz detune at half width, diode drive scaled by velocity with auto
// make-up, the diode filter, white noise into the chain, a half-sine sub; legato glide, pitch
// bend, a synced triangle LFO; order and drive-mode fades.
GoldenPatch pulseSinePulseDiode()
{
    GoldenPatch p;
    p.name = "pulse-sinepulse-diode";
    p.settings = {
        {0, "osc1Wave", 2},         {0, "osc2Wave", 3},       {0, "osc2Level", -2},      {0, "detuneMode", 1},
        {0, "osc2DetuneHz", 3},     {0, "stereoWidth", 0.5f}, {0, "osc1DcwDepth", 0.9f}, {0, "osc2DcwDepth", 0.7f},
        {0, "driveMode", 1},        {0, "drive", 12},         {0, "velToDrive", 0.7f},   {0, "driveAutoMakeup", 1},
        {0, "driveGain", -3},       {0, "filterModel", 1},    {0, "filterCutoff", 1500}, {0, "filterReso", 0.4f},
        {0, "filterEnvAmount", 12}, {0, "noiseLevel", -30},   {0, "noiseColour", 0},     {0, "noiseRouting", 0},
        {0, "subMode", 1},          {0, "subWave", 4},        {0, "subDcwDepth", 0.6f},  {0, "subLevel", -10},
        {0, "subOctave", 2},        {0, "subSemitone", 7},    {0, "subFine", 10},        {0, "glideTime", 0.08f},
        {0, "legato", 1},           {0, "phaseMode", 1},      {0, "lfo1Sync", 1},        {0, "lfo1Rate", 2},
        {0, "lfo1Shape", 1},        {0, "lfo1Depth", 0.8f},   {0, "mod1Source", 1},      {0, "mod1Dest", 3},
        {0, "mod1Amount", 0.5f},    {0, "mod2Source", 5},     {0, "mod2Dest", 5},        {0, "mod2Amount", 0.4f},
        {0, "mod3Source", 2},       {0, "mod3Dest", 6},       {0, "mod3Amount", -0.3f},  {0, "mod4Source", 5},
        {0, "mod4Dest", 7},         {0, "mod4Amount", 0.005f}};
    p.events = {noteOn(0, 45, 100), noteOn(6000, 52, 70), bend(8000, 12000), noteOff(11000, 52), noteOff(15000, 45)};
    p.automation = {{15, "drivePosition", 1}, {30, "driveMode", 0}, {37, "drivePosition", 0}, {50, "driveMode", 2}};
    return p;
}

// Resonant saw ringing against a hard-synced resonant triangle, fold drive, the state filter
// fading to the phase model, pink noise after the chain, a trapezoid sub after the filter that
// moves into the chain and back, full drift, square LFO free then synced; 100-sample blocks and
// events inside them.
GoldenPatch resonantRingState()
{
    GoldenPatch p;
    p.name = "res-ring-state-fold";
    p.blockSize = 100;
    p.settings = {{0, "osc1Wave", 5},          {0, "osc2Wave", 6},        {0, "mode", 1},
                  {0, "osc2Semitone", 5},      {0, "osc2Fine", 10},       {0, "osc1Fine", -7},
                  {0, "syncOsc2", 1},          {0, "osc1DcwDepth", 0.7f}, {0, "osc2DcwDepth", 0.9f},
                  {0, "osc2Level", 0},         {0, "driveMode", 2},       {0, "drive", 8},
                  {0, "filterModel", 2},       {0, "filterCutoff", 2500}, {0, "filterReso", 0.7f},
                  {0, "filterEnvAmount", -12}, {0, "noiseLevel", -24},    {0, "noiseColour", 1},
                  {0, "noiseRouting", 1},      {0, "subMode", 1},         {0, "subWave", 7},
                  {0, "subLevel", -6},         {0, "subRouting", 1},      {0, "subDcwDepth", 1},
                  {0, "oscDrift", 0.8f},       {0, "phaseMode", 2},       {0, "osc2PhaseOffset", 90},
                  {0, "lfo1Shape", 2},         {0, "lfo1Rate", 6},        {0, "lfo1Depth", 1},
                  {0, "mod1Source", 5},        {0, "mod1Dest", 8},        {0, "mod1Amount", 0.1f},
                  {0, "mod2Source", 7},        {0, "mod2Dest", 9},        {0, "mod2Amount", -0.3f},
                  {0, "mod3Source", 5},        {0, "mod3Dest", 10},       {0, "mod3Amount", 0.2f},
                  {0, "mod4Source", 1},        {0, "mod4Dest", 12},       {0, "mod4Amount", 0.5f}};
    p.events = {noteOn(50, 38, 127), noteOff(6950, 38), noteOn(7010, 43, 60), noteOff(16000, 43)};
    p.automation = {{60, "subRouting", 0}, {100, "filterModel", 3}, {120, "subRouting", 1}, {130, "lfo1Sync", 1}};
    return p;
}

// Pulse-width square hard-synced to a resonant pulse, an octave up, the phase filter fading to the
// ladder, brown noise on both sides of the chain, a pwm sub that turns into the sine, diode drive
// after the filter, a synced sample-and-hold LFO, free phases; 44.1 kHz.
GoldenPatch pwmResPulsePhase()
{
    GoldenPatch p;
    p.name = "pwm-respulse-phase";
    p.sampleRate = 44100.0;
    p.numSamples = 17640;
    p.settings = {{0, "osc1Wave", 8},
                  {0, "osc2Wave", 9},
                  {0, "syncOsc1", 1},
                  {0, "osc1PulseWidth", 0.3f},
                  {0, "osc2DcwDepth", 0.8f},
                  {0, "osc2Level", -3},
                  {0, "octave", 3},
                  {0, "filterModel", 3},
                  {0, "filterCutoff", 900},
                  {0, "filterReso", 0.6f},
                  {0, "filterEnvAmount", 20},
                  {0, "noiseLevel", -20},
                  {0, "noiseColour", 2},
                  {0, "noiseRouting", 0.5f},
                  {0, "subMode", 1},
                  {0, "subWave", 8},
                  {0, "subLevel", -12},
                  {0, "driveMode", 1},
                  {0, "drive", 4},
                  {0, "drivePosition", 1},
                  {0, "lfo1Sync", 1},
                  {0, "lfo1Shape", 3},
                  {0, "lfo1Rate", 10},
                  {0, "lfo1Depth", 1},
                  {0, "phaseMode", 0},
                  {0, "mod1Source", 5},
                  {0, "mod1Dest", 13},
                  {0, "mod1Amount", 0.8f},
                  {0, "mod2Source", 5},
                  {0, "mod2Dest", 14},
                  {0, "mod2Amount", 0.3f},
                  {0, "mod3Source", 6},
                  {0, "mod3Dest", 15},
                  {0, "mod3Amount", 0.5f},
                  {0, "mod4Source", 3},
                  {0, "mod4Dest", 16},
                  {0, "mod4Amount", 0.8f}};
    p.events = {noteOn(0, 33, 100), controller(2000, 1, 127), noteOff(14000, 33)};
    p.automation = {{30, "filterModel", 0}, {40, "subMode", 0}};
    return p;
}

// Half-sine and pwm, the LFO (sine, synced, retriggered, phase offset) modulating its own rate and
// the pulse width; slots re-routed mid-note to Hz detune, noise level and osc 1 pulse width; the
// filter switched off halfway.
GoldenPatch halfSineLfoDestinations()
{
    GoldenPatch p;
    p.name = "halfsine-pwm-lfo";
    p.settings = {
        {0, "osc1Wave", 4},        {0, "osc2Wave", 8},      {0, "osc1DcwDepth", 1},    {0, "osc2Level", -6},
        {0, "detuneMode", 0},      {0, "osc2Detune", -15},  {0, "stereoWidth", 0.25f}, {0, "filterModel", 0},
        {0, "filterCutoff", 3000}, {0, "filterReso", 0.2f}, {0, "noiseLevel", -36},    {0, "noiseColour", 0},
        {0, "noiseRouting", 0.3f}, {0, "driveMode", 0},     {0, "drive", 3},           {0, "lfo1Sync", 1},
        {0, "lfo1Rate", 5},        {0, "lfo1Phase", 90},    {0, "lfo1Retrig", 1},      {0, "lfo1Shape", 0},
        {0, "lfo1Depth", 0.5f},    {0, "phaseMode", 1},     {0, "mod1Source", 5},      {0, "mod1Dest", 17},
        {0, "mod1Amount", 0.1f},   {0, "mod2Source", 2},    {0, "mod2Dest", 18},       {0, "mod2Amount", 0.4f},
        {0, "mod3Source", 1},      {0, "mod3Dest", 19},     {0, "mod3Amount", -0.3f},  {0, "matrix3Curve", 1},
        {0, "mod4Source", 5},      {0, "mod4Dest", 22},     {0, "mod4Amount", 0.6f}};
    p.events = {noteOn(0, 60, 100), noteOff(8000, 60), noteOn(9000, 55, 64), noteOff(17000, 55)};
    p.automation = {{25, "mod2Source", 5}, {25, "mod2Dest", 20}, {30, "mod1Dest", 11},    {30, "detuneMode", 1},
                    {45, "osc1Wave", 8},   {45, "mod4Dest", 21}, {60, "filterEnabled", 0}};
    return p;
}

// Resonant trapezoid two octaves down with Hz detune at width 0 and full drift, glide between
// sounding notes (and back on release), the resonant diode filter opened by velocity, fold drive
// half mixed, a sine sub after the filter, sample-and-hold then triangle LFO, free running.
GoldenPatch trapezoidGlideDrift()
{
    GoldenPatch p;
    p.name = "trapezoid-glide-drift";
    p.settings = {
        {0, "osc1Wave", 7},       {0, "osc2Wave", 0},      {0, "osc1DcwDepth", 0.8f},  {0, "osc2DcwDepth", 0.5f},
        {0, "osc2Level", -5},     {0, "detuneMode", 1},    {0, "osc2DetuneHz", -4},    {0, "stereoWidth", 0},
        {0, "oscDrift", 1},       {0, "glideTime", 0.15f}, {0, "octave", 0},           {0, "filterModel", 1},
        {0, "filterCutoff", 400}, {0, "filterReso", 0.8f}, {0, "filterEnvAmount", 40}, {0, "velToFilterEnv", 1},
        {0, "driveMode", 2},      {0, "drive", 10},        {0, "driveMix", 0.5f},      {0, "subMode", 0},
        {0, "subLevel", -6},      {0, "subRouting", 1},    {0, "lfo1Shape", 3},        {0, "lfo1Rate", 8},
        {0, "lfo1Depth", 1},      {0, "mod2Source", 5},    {0, "mod2Dest", 1},         {0, "mod2Amount", 0.1f}};
    p.events = {noteOn(0, 50, 40), bend(3000, 4000), noteOn(6400, 62, 120), noteOff(12000, 62), noteOff(16000, 50)};
    p.automation = {{40, "lfo1Shape", 1}};
    return p;
}
} // namespace

const std::vector<GoldenPatch>& goldenPatches()
{
    static const std::vector<GoldenPatch> patches{sawSquareLadder(),  pulseSinePulseDiode(),     resonantRingState(),
                                                  pwmResPulsePhase(), halfSineLfoDestinations(), trapezoidGlideDrift()};
    return patches;
}
} // namespace vastrel::test
