// Per-sample cost of the voice's building blocks. The voice calls the oscillators, shapers and
// filters twice per host sample, so these numbers times two (four oscillators, two chains) bound
// the engine's share of a host sample.
#include "engine/DriveShaper.h"
#include "engine/Enumerations.h"
#include "engine/NoiseSource.h"
#include "engine/Oscillator.h"
#include "engine/SubOscillator.h"
#include "engine/VoiceFilter.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
using namespace vastrel;

constexpr double oversampledRate = 96000.0;
constexpr int blockSize = 512;

// Each run times one wave, chosen by the benchmark argument. Setup happens once outside the timed
// loop, and DoNotOptimize keeps every rendered sample from being discarded.
void oscillator(benchmark::State& state)
{
    Oscillator osc;
    osc.prepare(oversampledRate);
    osc.setWave((int)state.range(0));
    osc.setFrequency(110.0f);
    osc.setDcwDepth(0.7f);
    osc.dcwEnvelope().setParameters({0.005f, 0.5f, 0.8f, 0.3f});
    osc.dcwEnvelope().noteOn();
    for (auto _ : state)
        for (int n = 0; n < blockSize; ++n)
            benchmark::DoNotOptimize(osc.renderSample());
    // Items are samples, so the reported items per second reads as oversampled samples per second.
    state.SetItemsProcessed(state.iterations() * blockSize);
}
// DenseRange registers one run for each wave index, from 0 to Wave::count - 1.
BENCHMARK(oscillator)->DenseRange(0, Wave::count - 1);

void hardSyncedOscillator(benchmark::State& state)
{
    // The master is rendered first in every step so that the slave's sync sees this sample's
    // master state. The figure covers the pair, though only the slave's output is kept.
    Oscillator master, slave;
    for (auto* osc : {&master, &slave})
    {
        osc->prepare(oversampledRate);
        osc->dcwEnvelope().noteOn();
    }
    master.setFrequency(110.0f);
    slave.setFrequency(347.0f);
    slave.setSyncMaster(&master);
    slave.setSyncEnabled(true);
    for (auto _ : state)
        for (int n = 0; n < blockSize; ++n)
        {
            master.renderSample();
            benchmark::DoNotOptimize(slave.renderSample());
        }
    state.SetItemsProcessed(state.iterations() * blockSize);
}
BENCHMARK(hardSyncedOscillator);

void driveShaper(benchmark::State& state)
{
    DriveShaper shaper;
    shaper.prepare(oversampledRate);
    shaper.snapMode((int)state.range(0));
    shaper.setPreGain(DriveShaper::preGainForDrive(12.0f));
    float x = 0.0f;
    for (auto _ : state)
        for (int n = 0; n < blockSize; ++n)
        {
            // A ramp input that climbs by 0.01 from 0 to just past 0.9, then jumps to -0.9. The
            // shaper therefore sees a spread of levels on both sides of zero.
            x = x > 0.9f ? -0.9f : x + 0.01f;
            benchmark::DoNotOptimize(shaper.process(x));
        }
    state.SetItemsProcessed(state.iterations() * blockSize);
}
BENCHMARK(driveShaper)->DenseRange(0, DriveMode::count - 1);

// One host sample of the voice's filter work: new coefficients, then four filters (two chains,
// left and right) through two oversampled samples. Argument 0 is the model; argument 1 chooses
// one shared record for the active model (1) or a per-filter setCutoff on each filter (0).
void fourFiltersPerHostSample(benchmark::State& state)
{
    const int model = (int)state.range(0);
    const bool shared = state.range(1) != 0;
    VoiceFilter filters[4];
    for (auto& f : filters)
    {
        f.prepare(oversampledRate);
        f.snapModel(model);
    }
    float cutoff = 200.0f, x = 0.0f;
    for (auto _ : state)
        for (int n = 0; n < blockSize; ++n)
        {
            // Cutoff grows 0.1 % per sample: 200 × 1.001^n passes 8000 after about 3690 samples,
            // then restarts at 200. Coefficients therefore change on every sample, as they would
            // under modulation.
            cutoff = cutoff > 8000.0f ? 200.0f : cutoff * 1.001f;
            x = x > 0.9f ? -0.9f : x + 0.01f;
            if (shared)
            {
                // One record, built from filter 0's active models, serves all four filters for
                // both oversampled steps. This holds because every filter was snapped to the same
                // model.
                const auto c =
                    VoiceFilter::computeCoefficients(cutoff, 0.5f, oversampledRate, filters[0].activeModels());
                for (int step = 0; step < 2; ++step)
                    for (auto& f : filters)
                        benchmark::DoNotOptimize(f.process(x, c));
            }
            else
            {
                // The per-filter path hands each filter the cutoff and resonance to turn into its
                // own coefficients. It is the baseline the shared path is compared with.
                for (auto& f : filters)
                {
                    f.setCutoff(cutoff);
                    f.setResonance(0.5f);
                }
                for (int step = 0; step < 2; ++step)
                    for (auto& f : filters)
                        benchmark::DoNotOptimize(f.process(x));
            }
        }
    state.SetItemsProcessed(state.iterations() * blockSize);
}
// Four models times two modes gives eight runs.
BENCHMARK(fourFiltersPerHostSample)->ArgsProduct({{0, 1, 2, 3}, {0, 1}});

void noiseAndSub(benchmark::State& state)
{
    NoiseSource noise;
    // The noise is prepared at the host rate, while the sub runs at the oversampled rate. Both are
    // drawn once per loop step.
    noise.prepare(48000.0, NoiseSource::leftChannelSeed);
    noise.setColour(NoiseColour::pink);
    SubOscillator sub;
    sub.prepare(oversampledRate);
    sub.setMode(SubOscillator::phaseDistortion);
    sub.setWave(Wave::saw);
    sub.setDcwAmount(0.5f);
    sub.setFrequency(55.0f);
    for (auto _ : state)
        for (int n = 0; n < blockSize; ++n)
        {
            benchmark::DoNotOptimize(noise.next());
            benchmark::DoNotOptimize(sub.renderSample());
        }
    state.SetItemsProcessed(state.iterations() * blockSize);
}
BENCHMARK(noiseAndSub);
} // namespace
