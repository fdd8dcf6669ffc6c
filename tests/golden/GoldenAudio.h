#pragma once

#include "golden/GoldenPatches.h"

#include <optional>

namespace vastrel::test
{
// A stereo render with the latency the processor reported for it.
struct GoldenAudio
{
    int latency = 0;
    std::vector<float> left, right;
};

// Renders a patch through a fresh processor as a host would: defaults, the patch's settings,
// prepareToPlay, then processBlock block by block with its automation and MIDI.
GoldenAudio renderGolden(const GoldenPatch& patch);

// The file format: the four bytes "VGLD", then as little-endian 32-bit integers the format version
// (1), the latency, the channel count (2) and the frame count, then the left channel and the right
// channel as little-endian 32-bit floats.
bool writeGolden(const juce::File& file, const GoldenAudio& audio);
std::optional<GoldenAudio> readGolden(const juce::File& file);

// tests/golden/data/<name>.f32 in the source tree.
juce::File goldenFileFor(const GoldenPatch& patch);
} // namespace vastrel::test
