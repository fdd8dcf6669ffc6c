#include "engine/FastMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
using namespace vastrel;

struct Accuracy
{
    const char* what;
    std::function<float(float)> fast;
    std::function<double(double)> exact;
    float from, to;
    double absolute, relative; // the error may reach either bound, whichever is larger
};

// The largest error over a dense sweep, in units of the allowed error.
double worstRatio(const Accuracy& c, float& worstAt)
{
    constexpr int points = 200001;
    double worst = 0.0;
    for (int i = 0; i < points; ++i)
    {
        const float x = c.from + (c.to - c.from) * (float)i / (float)(points - 1);
        const double exact = c.exact((double)x);
        const double allowed = std::max(c.absolute, c.relative * std::abs(exact));
        const double ratio = std::abs((double)c.fast(x) - exact) / allowed;
        if (! (ratio <= worst))
        {
            worst = ratio;
            worstAt = x;
        }
    }
    return worst;
}
} // namespace

// The engine's polynomial functions against double-precision references over the ranges the voice
// uses them in: a few float units in the last place, far below the 1e-4 the golden renders allow.
TEST(FastMath, StaysWithinAFewUnitsInTheLastPlace)
{
    constexpr double twoPi = 6.283185307179586;
    const Accuracy cases[] = {
        {"cosTurns", fast::cosTurns<float>, [](double x) { return std::cos(twoPi * x); }, -3.0f, 3.0f, 2.5e-7, 0.0},
        {"sinTurns", fast::sinTurns<float>, [](double x) { return std::sin(twoPi * x); }, -3.0f, 3.0f, 2.5e-7, 0.0},
        {"tanHalfTurns", fast::tanHalfTurns, [](double u) { return std::tan(3.141592653589793 * u); }, 0.0f, 0.45f,
         1e-9, 5e-7},
        {"exp2", fast::exp2<float>, [](double x) { return std::exp2(x); }, -30.0f, 30.0f, 0.0, 4e-7},
        {"exp", fast::exp, [](double x) { return std::exp(x); }, -30.0f, 30.0f, 0.0, 4e-7},
        {"tanh", fast::tanh, [](double x) { return std::tanh(x); }, -12.0f, 12.0f, 4e-7, 0.0},
        {"tanh near 0", fast::tanh, [](double x) { return std::tanh(x); }, -0.5f, 0.5f, 0.0, 3e-7},
    };
    for (const auto& c : cases)
    {
        float at = 0.0f;
        EXPECT_LE(worstRatio(c, at), 1.0) << c.what << " at " << at;
    }
}

TEST(FastMath, KeepsExactValuesWhereTheEngineReliesOnThem)
{
    EXPECT_EQ(fast::exp2(0.0f), 1.0f);
    EXPECT_EQ(fast::exp2(3.0f), 8.0f);
    EXPECT_EQ(fast::tanh(0.0f), 0.0f);
    EXPECT_EQ(fast::tanh(-2.0f), -fast::tanh(2.0f));
    EXPECT_EQ(fast::sinTurns(0.0f), 0.0f);
    EXPECT_EQ(fast::roundToInteger(2.5f), 2.0f);
    EXPECT_EQ(fast::roundToInteger(-1.5f), -2.0f);
    // Out-of-range inputs are held, not turned into infinities or NaNs.
    EXPECT_TRUE(std::isfinite(fast::exp(1000.0f)));
    EXPECT_TRUE(std::isfinite(fast::exp2(-1000.0f)));
    EXPECT_EQ(fast::tanh(1e30f), fast::tanh(9.0f));
    EXPECT_EQ(fast::tanh(-1e30f), -fast::tanh(9.0f));
    for (float x = 0.0f; x < 12.0f; x += 1.0e-4f)
        ASSERT_LE(fast::tanh(x), 1.0f + 3.0e-7f) << "hardly beyond 1, at " << x;
}

// The voice runs some of these on four lanes at once and promises the same samples as one at a
// time: every lane must equal the float result bit for bit, edge inputs included.
TEST(FastMath, FourLanesGiveTheFloatResultsBitForBit)
{
    const float inputs[] = {0.0f, -0.0f, 0.25f, -0.37f, 1.5f, -2.75f, 11.9f, 126.5f, -126.5f, 300.0f, -1000.0f, 1e-8f};
    for (size_t first = 0; first + 4 <= std::size(inputs); first += 4)
    {
        const fast::Float4 x{inputs[first], inputs[first + 1], inputs[first + 2], inputs[first + 3]};
        const fast::Float4 exp2s = fast::exp2(x), sines = fast::sinTurns(x), cosines = fast::cosTurns(x);
        for (size_t lane = 0; lane < 4; ++lane)
        {
            const float in = inputs[first + lane];
            EXPECT_EQ(exp2s[lane], fast::exp2(in)) << "exp2 of " << in;
            if (std::abs(in) < 4.0e6f)
            {
                EXPECT_EQ(sines[lane], fast::sinTurns(in)) << "sinTurns of " << in;
                EXPECT_EQ(cosines[lane], fast::cosTurns(in)) << "cosTurns of " << in;
            }
        }
    }
}
