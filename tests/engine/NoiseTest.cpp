#include "engine/Enumerations.h"
#include "engine/NoiseSource.h"
#include "support/Fft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vastrel
{
namespace
{
constexpr double hostRate = 48000.0;

std::vector<float> render(NoiseSource& source, int colour, int length)
{
    source.setColour(colour);
    std::vector<float> out((size_t)length);
    for (auto& s : out)
        s = source.next();
    return out;
}

std::vector<float> renderFresh(uint32_t seed, int colour, int length)
{
    NoiseSource source;
    source.prepare(hostRate, seed);
    return render(source, colour, length);
}

TEST(Noise, RepeatsFromItsSeedAndChannelsDiffer)
{
    for (const int colour : {NoiseColour::white, NoiseColour::pink, NoiseColour::brown})
    {
        const auto left = renderFresh(NoiseSource::leftChannelSeed, colour, 4096);
        EXPECT_EQ(left, renderFresh(NoiseSource::leftChannelSeed, colour, 4096)) << colour;
        EXPECT_NE(left, renderFresh(NoiseSource::rightChannelSeed, colour, 4096)) << colour;

        // prepare reseeds and clears the colour filters of a used source.
        NoiseSource used;
        render(used, colour, 1000);
        used.prepare(hostRate, NoiseSource::leftChannelSeed);
        EXPECT_EQ(render(used, colour, 4096), left) << colour;
    }

    // Before prepare both channels would start from the same construction seed.
    NoiseSource a, b;
    EXPECT_EQ(render(a, NoiseColour::white, 100), render(b, NoiseColour::white, 100));
}

TEST(Noise, StaysWithinUnitRangeAtTheLevelOfItsFilters)
{
    // White noise is uniform over [-1, 1): RMS 1/sqrt 3. The colours are linear filters of it, so
    // their RMS is 1/sqrt 3 times the root of their impulse responses' summed squares, in closed
    // form from the poles p and gains g: sum of g_i g_j / (1 - p_i p_j) over the pole pairs, plus
    // the direct terms. Brown at 48 kHz: one pole 1 - c with gain c + 0.02, c = 2 pi 16 / 48000.
    // Pink: Kellet's six poles, the direct 0.5362 w and the delayed 0.115926 w, all times 0.11.
    // With the slow poles the measured RMS wanders by a few per cent.
    struct Case
    {
        int colour;
        double bound, expectedRms, tolerance;
    };
    for (const Case c : {Case{NoiseColour::white, 1.0, 0.57735, 0.003}, Case{NoiseColour::pink, 1.5, 0.19386, 0.01},
                         Case{NoiseColour::brown, 1.0, 0.19720, 0.01}})
    {
        const auto out = renderFresh(NoiseSource::rightChannelSeed, c.colour, 1 << 20);
        EXPECT_LE(test::peak(out), c.bound) << c.colour;
        EXPECT_NEAR(test::rms(out), c.expectedRms, c.tolerance) << c.colour;
    }
}

TEST(Noise, ColoursHaveTheirSlopes)
{
    // Mean power in the octave above 200 Hz against the octave above 3200 Hz (four octaves up):
    // white is flat, pink falls 3 dB per octave, brown 6 dB per octave above its 16 Hz corner.
    auto bandPower = [](const test::Spectrum& spectrum, double lowHz)
    {
        double sum = 0.0;
        int bins = 0;
        for (auto k = (size_t)(lowHz / spectrum.binWidth()); k < (size_t)(2.0 * lowHz / spectrum.binWidth());
             ++k, ++bins)
            sum += spectrum.bins()[k] * spectrum.bins()[k];
        return sum / bins;
    };
    struct Case
    {
        int colour;
        double expectedDropDb, tolerance;
    };
    for (const Case c :
         {Case{NoiseColour::white, 0.0, 1.0}, Case{NoiseColour::pink, 12.0, 1.5}, Case{NoiseColour::brown, 24.0, 2.0}})
    {
        const test::Spectrum spectrum(renderFresh(NoiseSource::leftChannelSeed, c.colour, 1 << 16), hostRate);
        const double dropDb = 10.0 * std::log10(bandPower(spectrum, 200.0) / bandPower(spectrum, 3200.0));
        EXPECT_NEAR(dropDb, c.expectedDropDb, c.tolerance) << c.colour;
    }
}

TEST(Noise, UnknownColourIsSilentButTheGeneratorRuns)
{
    NoiseSource silent, reference;
    silent.prepare(hostRate, NoiseSource::leftChannelSeed);
    reference.prepare(hostRate, NoiseSource::leftChannelSeed);
    EXPECT_EQ(test::peak(render(silent, 3, 500)), 0.0);
    render(reference, NoiseColour::white, 500);
    EXPECT_EQ(render(silent, NoiseColour::white, 100), render(reference, NoiseColour::white, 100));
}
} // namespace
} // namespace vastrel
