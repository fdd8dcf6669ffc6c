#pragma once

#include "processor/VastrelAudioProcessor.h"

#include <string>
#include <vector>

// The named patches of the voice benchmark and a player that renders one of them through the real
// processor the way a host does: prepareToPlay once, then processBlock block by block, with a held
// note that is retriggered now and then so that the voice never falls idle. VoiceBench.cpp times
// it; bench/callgrind/VoiceInstructions.cpp counts its instructions.
namespace vastrel::bench
{
struct ParameterSetting
{
    const char* id;
    float value; // in the parameter's own units (dB, Hz, choice index ...)
};

struct BenchPatch
{
    const char* name;
    std::vector<ParameterSetting> settings; // on top of every parameter's default
    // A switch parameter flipped between 0 and 1 every `toggleEveryBlocks` blocks, so that the
    // crossfade it starts is nearly always in flight (none when null).
    const char* toggledParameter = nullptr;
    int toggleEveryBlocks = 0;
};

const std::vector<BenchPatch>& benchPatches();
const BenchPatch* findBenchPatch(const std::string& name);

class PatchPlayer
{
public:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 256;
    static constexpr int retriggerEveryBlocks = 375; // two seconds

    explicit PatchPlayer(const BenchPatch& patch);

    // One block of 256 samples: automation, MIDI, processBlock.
    void renderBlock();

    const juce::AudioBuffer<float>& lastBlock() const noexcept { return buffer; }

private:
    void setParameter(const char* id, float value);
    void applyAutomation();
    void addNoteEvents();

    const BenchPatch& patch;
    VastrelAudioProcessor processor;
    juce::AudioBuffer<float> buffer{2, blockSize};
    juce::MidiBuffer midi;
    juce::RangedAudioParameter* toggled = nullptr;
    long long blockIndex = 0;
    int sounding = -1;
};
} // namespace vastrel::bench
