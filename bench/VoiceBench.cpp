// One voice through the real processor (prepareToPlay, processBlock at 48 kHz stereo in blocks of
// 256 samples) for each named patch. The counter "realtime" is the real-time factor: seconds of
// audio rendered per second of CPU time. Run it on one core, for example
//   taskset -c 2 build/bench/VastrelBench --benchmark_filter=voice --benchmark_repetitions=5
#include "VoicePatches.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace vastrel::bench;

void voice(benchmark::State& state, const char* patchName)
{
    const auto* patch = findBenchPatch(patchName);
    if (patch == nullptr)
    {
        state.SkipWithError("unknown patch");
        return;
    }

    PatchPlayer player(*patch);
    player.renderBlock(); // the note starts

    for (auto _ : state)
    {
        player.renderBlock();
        benchmark::DoNotOptimize(player.lastBlock().getReadPointer(0));
    }

    const double audioSeconds = (double)state.iterations() * PatchPlayer::blockSize / PatchPlayer::sampleRate;
    state.counters["realtime"] = benchmark::Counter(audioSeconds, benchmark::Counter::kIsRate);
    state.SetItemsProcessed(state.iterations() * PatchPlayer::blockSize);
}
BENCHMARK_CAPTURE(voice, typical, "typical")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(voice, heavy, "heavy")->Unit(benchmark::kMicrosecond);
} // namespace
