#pragma once

#include "support/OfflineRender.h"

#include <vector>

namespace vastrel::test
{
// A parameter set at the start of one block (in the parameter's own units), as host automation
// would.
struct ParameterChange
{
    int block;
    const char* id;
    float value;
};

// One golden render: fixed settings on top of every parameter's default, MIDI and automation.
// Together the patches touch every wave, drive mode, filter model, sync, noise colour, LFO shape
// (free and synced), sub mode and routing, ring mode, both detune modes, drift, glide, every
// modulation destination, the order, routing, model and mode crossfades and both velocity scales.
struct GoldenPatch
{
    const char* name; // also the file name: tests/golden/data/<name>.f32
    double sampleRate = 48000.0;
    int blockSize = 256;
    int numSamples = 19200;
    std::vector<ParameterChange> settings; // before prepare (block is ignored)
    std::vector<TimedMidi> events;
    std::vector<ParameterChange> automation;
};

const std::vector<GoldenPatch>& goldenPatches();
} // namespace vastrel::test
