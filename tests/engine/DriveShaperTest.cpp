#include "engine/DriveShaper.h"
#include "engine/Enumerations.h"
#include "support/Fft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace vastrel
{
namespace
{
constexpr double rate = 96000.0;
const int modes[] = {DriveMode::soft, DriveMode::diode, DriveMode::fold};

float dbToGain(float db)
{
    return std::pow(10.0f, db / 20.0f);
}

DriveShaper makeShaper(int mode, float driveDb)
{
    DriveShaper shaper;
    shaper.prepare(rate);
    shaper.snapMode(mode);
    shaper.setPreGain(DriveShaper::preGainForDrive(driveDb));
    return shaper;
}

TEST(DriveShaper, EveryCurveIsTheIdentityAtUnityGain)
{
    for (const int mode : {DriveMode::soft, DriveMode::diode, DriveMode::fold, 7})
        for (const float gain : {0.5f, 1.0f, 1.0000005f})
        {
            DriveShaper shaper;
            shaper.snapMode(mode);
            shaper.setPreGain(gain);
            for (const float x : {-3.0f, -0.5f, 0.0f, 0.25f, 1.0f, 40.0f})
                EXPECT_EQ(shaper.process(x), x) << "mode " << mode << " gain " << gain;
        }

    // A mode outside the list passes the signal through at any drive.
    auto unknown = makeShaper(5, 18.0f);
    EXPECT_EQ(unknown.process(0.7f), 0.7f);
}

TEST(DriveShaper, SymmetricCurvesAddOnlyOddHarmonics)
{
    // tanh and the folding sine are odd functions: a sine comes out with odd harmonics only.
    const double hz = rate / 65536.0 * 700.0; // on an FFT bin
    for (const int mode : {DriveMode::soft, DriveMode::fold})
    {
        auto shaper = makeShaper(mode, 12.0f);
        std::vector<float> out(65536 + 1024);
        for (size_t n = 0; n < out.size(); ++n)
            out[n] = shaper.process(0.5f * (float)std::sin(2.0 * 3.141592653589793 * hz * (double)n / rate));
        const auto levels = test::Spectrum(out, rate).harmonicLevels(hz, 5);
        const double fundamentalDb = test::toDb(levels[0]);
        EXPECT_GT(test::toDb(levels[2]) - fundamentalDb, -40.0) << "third, mode " << mode;
        EXPECT_GT(test::toDb(levels[4]) - fundamentalDb, -60.0) << "fifth, mode " << mode;
        EXPECT_LT(test::toDb(std::max(levels[1], levels[3])) - fundamentalDb, -100.0) << "even, mode " << mode;
    }
}

TEST(DriveShaper, SoftCurveKeepsSmallSignalsAndLimitsLargeOnes)
{
    for (const float driveDb : {6.0f, 12.0f, 24.0f})
    {
        auto shaper = makeShaper(DriveMode::soft, driveDb);
        const float a = dbToGain(driveDb);
        EXPECT_NEAR(shaper.process(1e-4f), 1e-4f, 1e-7f) << driveDb;
        EXPECT_LE(std::abs(shaper.process(1000.0f)), 1.0f / a * 1.000001f) << driveDb;
        EXPECT_LE(std::abs(shaper.process(-1000.0f)), 1.0f / a * 1.000001f) << driveDb;
    }
}

TEST(DriveShaper, DiodeCurveIsTwoNewtonStepsOnTheDiodeEquation)
{
    // y - u + 0.1 (e^(y/0.026) - 0.7 e^(-y/0.026)) = 0 with u = a x / 2, two Newton steps from
    // y = u, output 1.8 y / a; the values worked out in double precision. The unequal exponentials
    // put the curve's zero slightly below 0 (0.01 comes out negative) and bend the two polarities
    // differently; at 12 dB, from x of about 0.4 on, the exponent sits at its clamp of 30 and each
    // step moves y by 0.026.
    struct Case
    {
        float driveDb, x;
        double expected;
    };
    const Case cases[] = {
        {12.0f, 0.01f, -0.00058216}, {12.0f, 0.1f, 0.06649808}, {12.0f, -0.1f, -0.06650210}, {12.0f, 0.5f, 0.42648874},
        {12.0f, -0.5f, -0.42648874}, {12.0f, 2.0f, 1.77648874}, {6.0f, 0.1f, 0.04404008},    {6.0f, -0.3f, -0.22308943},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(makeShaper(DriveMode::diode, c.driveDb).process(c.x), c.expected, 5e-7)
            << c.driveDb << " dB, x " << c.x;
}

TEST(DriveShaper, OutputsStayFiniteAndBounded)
{
    // Soft stays within 1/a and the fold within 0.7. The diode's two Newton steps do not converge
    // far from zero, where the curve runs on nearly linearly (0.9 x): bounded by the input there,
    // and finite even for absurd inputs thanks to the exponent clamp.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> wide(-100.0f, 100.0f);
    for (const int mode : modes)
        for (const float driveDb : {0.5f, 12.0f, 24.0f})
        {
            auto shaper = makeShaper(mode, driveDb);
            auto bound = [&](float x)
            {
                return mode == DriveMode::soft ? 1.0f / dbToGain(driveDb) + 1e-6f
                                               : (mode == DriveMode::fold ? 0.7f + 1e-3f : std::abs(x) + 0.05f);
            };
            std::vector<float> inputs = {0.0f, 0.0f, 1e-30f, -1e-30f};
            for (int n = 0; n < 2000; ++n)
                inputs.push_back(wide(random));
            for (const float x : inputs)
                ASSERT_LE(std::abs(shaper.process(x)), bound(x))
                    << "mode " << mode << " drive " << driveDb << " x " << x;
            for (const float x : {1e30f, -1e30f, 1e30f, -1e30f})
                ASSERT_TRUE(std::isfinite(shaper.process(x))) << "mode " << mode << " drive " << driveDb << " x " << x;
        }
}

TEST(DriveShaper, FoldOfAConstantInputIsAPlainSine)
{
    for (const float x : {0.1f, 0.4f, -0.8f})
    {
        auto shaper = makeShaper(DriveMode::fold, 12.0f);
        const float g = (dbToGain(12.0f) - 1.0f) * 6.0f + 1.0f;
        shaper.process(x);
        EXPECT_NEAR(shaper.process(x), 0.7f * std::sin(g * x), 1e-6f) << x;
    }
}

TEST(DriveShaper, ModeChangeCrossfadesWithEqualPowerOverFiveMilliseconds)
{
    auto shaper = makeShaper(DriveMode::soft, 18.0f);
    const int length = 480; // 5 ms at 96 kHz
    const float x = 0.6f;
    const float softValue = shaper.shape(DriveMode::soft, x);
    shaper.process(x);
    const float foldValue = shaper.shape(DriveMode::fold, x); // previous input is now x
    ASSERT_GT(std::abs(foldValue - softValue), 0.1f);

    shaper.setMode(DriveMode::fold);
    EXPECT_FLOAT_EQ(shaper.process(x), softValue) << "starts fully on the old curve";
    for (int n = 1; n < length / 2; ++n)
        shaper.process(x);
    const float w = std::sqrt(0.5f);
    EXPECT_NEAR(shaper.process(x), w * softValue + w * foldValue, 1e-4f) << "half-way: equal power";

    // A change during the fade restarts it from the mode current at that moment (fold).
    shaper.setMode(DriveMode::diode);
    const float diodeValue = shaper.shape(DriveMode::diode, x);
    EXPECT_FLOAT_EQ(shaper.process(x), foldValue);
    for (int n = 1; n < length; ++n)
        shaper.process(x);
    EXPECT_FALSE(shaper.isCrossfading());
    EXPECT_FLOAT_EQ(shaper.process(x), diodeValue);

    // A snap takes the mode with no fade.
    shaper.snapMode(DriveMode::soft);
    EXPECT_FLOAT_EQ(shaper.process(x), softValue);
}

TEST(DriveShaper, PreGainAndAutoMakeup)
{
    struct Case
    {
        int mode;
        float driveDb, expectedPreGainDb, expectedMakeupDb;
    };
    const Case cases[] = {
        {DriveMode::soft, 12.0f, 12.0f, 6.0f},
        {DriveMode::diode, 12.0f, 12.0f, 6.6f},
        {DriveMode::fold, 12.0f, 12.0f, 4.8f},
        {DriveMode::soft, -6.0f, 0.0f, 0.0f},
        {DriveMode::soft, 0.005f, 0.005f, 0.0f},
        {DriveMode::soft, 36.0f, 24.0f, 18.0f}, // make-up follows D unclamped
        {9, 12.0f, 12.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        EXPECT_NEAR(test::toDb(DriveShaper::preGainForDrive(c.driveDb)), c.expectedPreGainDb, 1e-4) << c.driveDb;
        EXPECT_NEAR(test::toDb(DriveShaper::autoMakeupGain(c.mode, c.driveDb)), c.expectedMakeupDb, 1e-4)
            << c.mode << " " << c.driveDb;
    }
}

TEST(DriveShaper, ThumbnailTransferCurves)
{
    const float b = dbToGain(12.0f);
    for (const float x : {-1.0f, -0.3f, 0.0f, 0.5f, 1.0f})
    {
        EXPECT_NEAR(driveTransfer(DriveMode::soft, x, b), std::tanh(b * x) / std::tanh(b), 1e-6f);
        EXPECT_EQ(driveTransfer(DriveMode::soft, x, 1.0f), x);
        EXPECT_NEAR(driveTransfer(DriveMode::fold, x, b), 0.7f * std::sin(((b - 1.0f) * 6.0f + 1.0f) * x), 1e-6f);
        EXPECT_NEAR(driveTransfer(DriveMode::fold, x, 1.0f), 0.7f * std::sin(x), 1e-6f);
        EXPECT_EQ(driveTransfer(4, x, b), x);

        // The diode is the shaper's own curve, with no shortcut at 0 dB.
        auto shaper = makeShaper(DriveMode::diode, 12.0f);
        EXPECT_EQ(driveTransfer(DriveMode::diode, x, b), shaper.shape(DriveMode::diode, x));
    }
    EXPECT_FLOAT_EQ(driveTransfer(DriveMode::soft, 1.0f, b), 1.0f);
    EXPECT_NE(driveTransfer(DriveMode::diode, 0.5f, 1.0f), 0.5f);
}
} // namespace
} // namespace vastrel
