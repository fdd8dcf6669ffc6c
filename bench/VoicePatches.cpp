#include "VoicePatches.h"

namespace vastrel::bench
{
namespace
{
constexpr int heldNotes[] = {36, 43}; // C2 and G2 in turn, so that a retrigger changes the pitch
constexpr juce::uint8 noteVelocity = 100;

// Two saws 7 cents apart at full width with DCW envelopes, a sine sub, soft drive at 6 dB, the
// ladder with its envelope, an LFO on the cutoff: two slots in use.
BenchPatch typicalPatch()
{
    return {"typical",
            {{"osc1Wave", 0},          {"osc2Wave", 0},          {"osc1Level", 0},         {"osc2Level", 0},
             {"detuneMode", 0},        {"osc2Detune", 7},        {"stereoWidth", 1},       {"osc1DcwDepth", 0.8f},
             {"osc2DcwDepth", 0.7f},   {"osc1DcwAttack", 0.01f}, {"osc1DcwDecay", 0.4f},   {"osc1DcwSustain", 0.5f},
             {"osc2DcwAttack", 0.02f}, {"osc2DcwDecay", 0.6f},   {"osc2DcwSustain", 0.4f}, {"subMode", 0},
             {"subOctave", 1},         {"subLevel", -6},         {"driveMode", 0},         {"drive", 6},
             {"filterModel", 0},       {"filterCutoff", 600},    {"filterReso", 0.35f},    {"filterEnvAmount", 30},
             {"filterAttack", 0.005f}, {"filterDecay", 0.3f},    {"filterSustain", 0.3f},  {"ampSustain", 0.8f},
             {"lfo1Rate", 2},          {"lfo1Depth", 1},         {"lfo1Shape", 0},         {"mod1Source", 1},
             {"mod1Dest", 3},          {"mod1Amount", 0.5f},     {"mod2Source", 5},        {"mod2Dest", 1},
             {"mod2Amount", 0.1f}}};
}

// Resonant waves with hard sync, pink noise before and after the chain, a phase-distortion sub
// after the filter, fold drive, the phase filter, drift and four slots; the drive/filter order
// flips every second block, which keeps an order crossfade (both chains) running about half the
// time.
BenchPatch heavyPatch()
{
    return {"heavy",
            {{"osc1Wave", 5},      {"osc2Wave", 9},         {"osc1Level", 0},       {"osc2Level", -3},
             {"osc2Semitone", 7},  {"syncOsc2", 1},         {"osc1DcwDepth", 0.9f}, {"osc2DcwDepth", 1},
             {"osc2Detune", 12},   {"stereoWidth", 0.8f},   {"oscDrift", 0.5f},     {"subMode", 1},
             {"subWave", 1},       {"subLevel", -9},        {"subDcwDepth", 0.5f},  {"subRouting", 1},
             {"noiseLevel", -18},  {"noiseColour", 1},      {"noiseRouting", 0.5f}, {"driveMode", 2},
             {"drive", 12},        {"driveAutoMakeup", 1},  {"filterModel", 3},     {"filterCutoff", 1200},
             {"filterReso", 0.6f}, {"filterEnvAmount", 24}, {"ampSustain", 0.8f},   {"lfo1Rate", 5},
             {"lfo1Depth", 0.8f},  {"lfo1Shape", 1},        {"mod1Source", 1},      {"mod1Dest", 3},
             {"mod1Amount", 0.5f}, {"mod2Source", 5},       {"mod2Dest", 1},        {"mod2Amount", 0.2f},
             {"mod3Source", 6},    {"mod3Dest", 5},         {"mod3Amount", 0.5f},   {"mod4Source", 7},
             {"mod4Dest", 14},     {"mod4Amount", 0.3f}},
            "drivePosition",
            2};
}
} // namespace

const std::vector<BenchPatch>& benchPatches()
{
    static const std::vector<BenchPatch> patches{typicalPatch(), heavyPatch()};
    return patches;
}

const BenchPatch* findBenchPatch(const std::string& name)
{
    for (const auto& patch : benchPatches())
        if (name == patch.name)
            return &patch;
    return nullptr;
}

PatchPlayer::PatchPlayer(const BenchPatch& patchToPlay) : patch(patchToPlay)
{
    // Defaults first, so that the init preset's contents do not change what is measured.
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost(parameter->getDefaultValue());
    for (const auto& setting : patch.settings)
        setParameter(setting.id, setting.value);
    if (patch.toggledParameter != nullptr)
        toggled = processor.apvts.getParameter(patch.toggledParameter);

    processor.setPlayConfigDetails(0, 2, sampleRate, blockSize);
    processor.prepareToPlay(sampleRate, blockSize);
}

void PatchPlayer::setParameter(const char* id, float value)
{
    auto* parameter = processor.apvts.getParameter(id);
    jassert(parameter != nullptr);
    if (parameter != nullptr)
        parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
}

void PatchPlayer::applyAutomation()
{
    if (toggled != nullptr && blockIndex > 0 && blockIndex % patch.toggleEveryBlocks == 0)
        toggled->setValueNotifyingHost(toggled->getValue() > 0.5f ? 0.0f : 1.0f);
}

void PatchPlayer::addNoteEvents()
{
    midi.clear();
    if (blockIndex % retriggerEveryBlocks != 0)
        return;

    if (sounding >= 0)
        midi.addEvent(juce::MidiMessage::noteOff(1, sounding), 0);
    sounding = heldNotes[(blockIndex / retriggerEveryBlocks) % 2];
    midi.addEvent(juce::MidiMessage::noteOn(1, sounding, noteVelocity), 0);
}

void PatchPlayer::renderBlock()
{
    applyAutomation();
    addNoteEvents();
    processor.processBlock(buffer, midi);
    ++blockIndex;
}
} // namespace vastrel::bench
