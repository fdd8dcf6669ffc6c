// Renders a fixed number of host samples of one benchmark patch, for counting instructions with
// callgrind (bench/callgrind-voice.sh). Only measuredRender is counted: the script passes
// --toggle-collect for it, so start-up, parameter setup and prepareToPlay stay out of the figure.
//
//   VastrelVoiceInstructions <patch> [host samples, default 96000]
#include "VoicePatches.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
using namespace vastrel::bench;

// Not inlined, so that callgrind finds it by name.
__attribute__((noinline)) double measuredRender(PatchPlayer& player, int blocks)
{
    double sum = 0.0;
    for (int block = 0; block < blocks; ++block)
    {
        player.renderBlock();
        sum += player.lastBlock().getSample(0, 0);
    }
    return sum;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || findBenchPatch(argv[1]) == nullptr)
    {
        std::fprintf(stderr, "usage: %s <patch> [host samples]; patches:", argv[0]);
        for (const auto& patch : benchPatches())
            std::fprintf(stderr, " %s", patch.name);
        std::fprintf(stderr, "\n");
        return 2;
    }

    const int samples = argc > 2 ? std::atoi(argv[2]) : 96000;
    const int blocks = std::max(1, samples / PatchPlayer::blockSize);

    const juce::ScopedJuceInitialiser_GUI juce;
    PatchPlayer player(*findBenchPatch(argv[1]));
    player.renderBlock(); // the note starts

    const double sum = measuredRender(player, blocks);
    std::printf("patch %s: %d host samples rendered (checksum %g)\n", argv[1], blocks * PatchPlayer::blockSize, sum);
    return 0;
}
