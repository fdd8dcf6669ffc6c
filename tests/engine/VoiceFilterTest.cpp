#include "engine/VoiceFilter.h"
#include "engine/Enumerations.h"
#include "support/Fft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace vastrel
{
namespace
{
constexpr double rate = 96000.0; // the oversampled rate of a 48 kHz host
const int models[] = {FilterModel::ladder, FilterModel::diode, FilterModel::state, FilterModel::phase};

VoiceFilter makeFilter(int model, float cutoff, float resonance)
{
    VoiceFilter filter;
    filter.prepare(rate);
    filter.snapModel(model);
    filter.setCutoff(cutoff);
    filter.setResonance(resonance);
    return filter;
}

// Steady-state gain of a cosine at `hz`, from the RMS of the second half of half a second.
double gainDb(VoiceFilter filter, double hz, float amplitude = 0.1f)
{
    const int length = (int)(rate / 2);
    std::vector<float> in((size_t)length), out((size_t)length);
    for (int n = 0; n < length; ++n)
    {
        in[(size_t)n] = amplitude * (float)std::cos(2.0 * 3.141592653589793 * hz * n / rate);
        out[(size_t)n] = filter.process(in[(size_t)n]);
    }
    return test::toDb(test::rms(out, (size_t)length / 2) / test::rms(in, (size_t)length / 2));
}

TEST(VoiceFilter, MagnitudeAtTheCutoffWithoutResonance)
{
    // Four trapezoidal one-poles, each 3 dB down at the cutoff; state scales by 0.85, diode by 0.95
    // and takes a little more out below 30 Hz.
    struct Case
    {
        int model;
        double expectedDb, tolerance;
    };
    for (const Case c : {Case{FilterModel::ladder, -12.04, 0.05}, Case{FilterModel::state, -13.45, 0.05},
                         Case{FilterModel::diode, -12.49, 0.1}})
    {
        EXPECT_NEAR(gainDb(makeFilter(c.model, 440.0f, 0.0f), 440.0), c.expectedDb, c.tolerance) << c.model;
        EXPECT_NEAR(gainDb(makeFilter(c.model, 5000.0f, 0.0f), 440.0), c.expectedDb + 12.04, 0.25) << c.model;
        EXPECT_LT(gainDb(makeFilter(c.model, 440.0f, 0.0f), 3520.0), -70.0) << "24 dB per octave, " << c.model;
    }
}

TEST(VoiceFilter, PhaseModelNotchesAtTheCutoff)
{
    // Half dry, half through six all-passes: unity far below the cutoff, and a deep notch where
    // the chain turns the phase by an odd number of half cycles. Each section turns a quarter
    // cycle at its own frequency, and the six sit symmetrically (in log frequency) about the
    // cutoff, so there the chain turns by 6 quarter cycles, 3 half cycles: the notch is at the
    // cutoff itself.
    const float cutoff = 1000.0f;
    EXPECT_NEAR(gainDb(makeFilter(FilterModel::phase, cutoff, 0.0f), 30.0), 0.0, 0.25);
    EXPECT_LT(gainDb(makeFilter(FilterModel::phase, cutoff, 0.0f), cutoff), -40.0);
    double deepest = 0.0, deepestHz = 0.0;
    for (double hz = 250.0; hz <= 4000.0; hz *= 1.02)
    {
        const double db = gainDb(makeFilter(FilterModel::phase, cutoff, 0.0f), hz);
        if (db < deepest)
        {
            deepest = db;
            deepestHz = hz;
        }
    }
    EXPECT_NEAR(deepestHz, cutoff, 0.02 * cutoff);
}

TEST(VoiceFilter, ResonanceLiftsTheCutoffRegion)
{
    // Ladder and diode ring strongly near full resonance; the state model's feedback (at most
    // 0.95) only adds a gentle bump.
    struct Case
    {
        int model;
        double minimumLiftDb;
    };
    for (const Case c :
         {Case{FilterModel::ladder, 20.0}, Case{FilterModel::diode, 20.0}, Case{FilterModel::state, 1.5}})
    {
        const double flat = gainDb(makeFilter(c.model, 1000.0f, 0.0f), 1000.0, 0.01f);
        const double resonant = gainDb(makeFilter(c.model, 1000.0f, 0.9f), 1000.0, 0.01f);
        EXPECT_GT(resonant - flat, c.minimumLiftDb) << c.model;
    }
}

TEST(VoiceFilter, DcGainFollowsTheResonanceMapping)
{
    // At DC every one-pole stage passes its input and holds it as its state, the four-stage
    // models' feedback estimate reads the output (less a G^4 of about 1e-6 at 1 kHz) and the
    // all-passes pass DC unchanged. With a small input the tanh is linear, so the loops solve by
    // hand: ladder (1 + k/2)/(1 + k) with k = 3.95 r; diode 0.95 (1 - 0.6)/(1 + k), k = 4.2 r, its
    // low-pass taking 60 per cent of DC out; state 0.85/(1 + k), k = 0.95 r; phase, whose loop
    // feeds back its chain's output, (1 + 1/(1 + k))/2, k = 0.95 r.
    struct Case
    {
        int model;
        float resonance;
        double expectedGain;
    };
    const Case cases[] = {
        {FilterModel::ladder, 0.0f, 1.0},          {FilterModel::ladder, 0.5f, 1.9875 / 2.975},
        {FilterModel::diode, 0.0f, 0.38},          {FilterModel::diode, 0.5f, 0.38 / 3.1},
        {FilterModel::state, 0.0f, 0.85},          {FilterModel::state, 0.5f, 0.85 / 1.475},
        {FilterModel::phase, 0.0f, 1.0},           {FilterModel::phase, 0.5f, (1.0 + 1.0 / 1.475) / 2.0},
        {FilterModel::ladder, 4.0f, 2.975 / 4.95}, // resonance held at 1
    };
    constexpr float input = 1.0e-3f;
    for (const auto& c : cases)
    {
        auto filter = makeFilter(c.model, 1000.0f, c.resonance);
        float out = 0.0f;
        for (int n = 0; n < (int)rate; ++n)
            out = filter.process(input);
        EXPECT_NEAR(out / input, c.expectedGain, 1e-4 * c.expectedGain) << c.model << " at " << c.resonance;
    }
}

TEST(VoiceFilter, SharedCoefficientsGiveTheSameSamplesAsThePerFilterForm)
{
    std::mt19937 random(3);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    for (const int first : models)
        for (const int second : models)
        {
            VoiceFilter own, shared;
            for (auto* f : {&own, &shared})
            {
                f->prepare(rate);
                f->snapModel(first);
            }
            for (int n = 0; n < 4000; ++n)
            {
                if (n == 1000)
                {
                    own.setModel(second);
                    shared.setModel(second);
                }
                const float cutoff = 200.0f * std::pow(50.0f, (float)n / 4000.0f);
                const float resonance = 0.8f;
                own.setCutoff(cutoff);
                own.setResonance(resonance);
                const auto c = VoiceFilter::computeCoefficients(cutoff, resonance, rate, shared.activeModels());
                const float x = noise(random);
                ASSERT_EQ(shared.process(x, c), own.process(x)) << first << "->" << second << " sample " << n;
            }
        }
}

TEST(VoiceFilter, CoefficientsOnlyForTheRequestedModels)
{
    const auto phaseOnly =
        VoiceFilter::computeCoefficients(1000.0f, 0.5f, rate, VoiceFilter::modelBit(FilterModel::phase));
    EXPECT_EQ(phaseOnly.stageGain, 0.0f);
    EXPECT_NE(phaseOnly.allpass[0], 0.0f);
    EXPECT_EQ(phaseOnly.models, VoiceFilter::modelBit(FilterModel::phase));

    const auto ladderOnly =
        VoiceFilter::computeCoefficients(1000.0f, 0.5f, rate, VoiceFilter::modelBit(FilterModel::ladder));
    EXPECT_NE(ladderOnly.stageGain, 0.0f);
    EXPECT_EQ(ladderOnly.allpass[0], 0.0f);
    EXPECT_EQ(ladderOnly.diodeLowpass, 0.0f);
}

TEST(VoiceFilter, CutoffIsHeldWithinTwentyHertzAndNearNyquist)
{
    auto same = [](const VoiceFilter::Coefficients& a, const VoiceFilter::Coefficients& b)
    { return a.stageGain == b.stageGain && a.allpass == b.allpass; };
    auto at = [](float hz) { return VoiceFilter::computeCoefficients(hz, 0.0f, rate, VoiceFilter::allModels); };
    EXPECT_TRUE(same(at(5.0f), at(20.0f)));
    EXPECT_TRUE(same(at(-100.0f), at(20.0f)));
    EXPECT_TRUE(same(at(std::numeric_limits<float>::quiet_NaN()), at(20.0f)));
    EXPECT_TRUE(same(at(1.0e6f), at((float)(0.45 * rate))));
    EXPECT_FALSE(same(at(20000.0f), at((float)(0.45 * rate)))) << "the voice's 20 kHz stays below the limit";
    EXPECT_TRUE(std::isfinite(at(1.0e6f).stageGain));
}

TEST(VoiceFilter, ModelChangeCrossfadesAndAnEarlierModelResumesItsState)
{
    auto filter = makeFilter(FilterModel::ladder, 2000.0f, 0.0f);
    for (int n = 0; n < 2000; ++n)
        filter.process(1.0f);
    const float settledLadder = filter.process(1.0f);
    ASSERT_NEAR(settledLadder, 1.0f, 1e-3f);

    filter.setModel(FilterModel::state);
    EXPECT_EQ(filter.activeModels(),
              VoiceFilter::modelBit(FilterModel::ladder) | VoiceFilter::modelBit(FilterModel::state));
    EXPECT_NEAR(filter.process(1.0f), settledLadder, 1e-3f) << "the fade starts on the old model";
    for (int n = 1; n < 480; ++n) // 5 ms
        filter.process(1.0f);
    EXPECT_FALSE(filter.isCrossfading());
    EXPECT_EQ(filter.activeModels(), VoiceFilter::modelBit(FilterModel::state));

    // The ladder kept its settled state while the state model ran.
    EXPECT_NEAR(filter.processModel(FilterModel::ladder, 1.0f), 1.0f, 1e-3f);

    filter.reset();
    EXPECT_EQ(filter.processModel(FilterModel::ladder, 0.0f), 0.0f);
    EXPECT_EQ(filter.processModel(FilterModel::phase, 0.0f), 0.0f);
    EXPECT_EQ(filter.processModel(9, 0.3f), 0.3f) << "an unknown model passes the input";
}

TEST(VoiceFilter, OutputsStayFiniteAtFullResonance)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    for (const int model : models)
        for (const float cutoff : {20.0f, 1000.0f, 20000.0f})
        {
            auto filter = makeFilter(model, cutoff, 1.0f);
            for (int n = 0; n < 20000; ++n)
            {
                const float x = n < 100 ? 0.0f : (n % 5000 == 0 ? 1.0e6f : noise(random));
                ASSERT_TRUE(std::isfinite(filter.process(x))) << model << " " << cutoff << " sample " << n;
            }
        }
}
} // namespace
} // namespace vastrel
