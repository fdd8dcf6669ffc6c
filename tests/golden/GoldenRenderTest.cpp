// Renders of whole patches against stored ones, so that work on the engine's speed cannot change
// what the voice sounds like. Regenerate the stored renders (only when a change of sound is
// intended) with
//   VASTREL_REGENERATE_GOLDEN=1 build/tests/VastrelTests --gtest_filter='GoldenRender*'
// VASTREL_GOLDEN_REPORT=1 prints the largest difference of every patch; VASTREL_GOLDEN_DUMP=<folder>
// writes this build's renders there as well (same format), for listening or a closer comparison.
#include "golden/GoldenAudio.h"
#include "support/Fft.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>

namespace
{
using namespace vastrel::test;

// Far below anything audible, far above the rounding of reordered float arithmetic.
constexpr float tolerance = 1.0e-4f;

bool environmentFlag(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && std::string(value) == "1";
}

struct Difference
{
    float largest = 0.0f;
    size_t at = 0;
};

Difference largestDifference(const std::vector<float>& a, const std::vector<float>& b)
{
    Difference d;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    {
        const float difference = std::abs(a[i] - b[i]);
        if (! (difference <= d.largest)) // a NaN counts as the largest
        {
            d.largest = std::isnan(difference) ? INFINITY : difference;
            d.at = i;
        }
    }
    return d;
}

class GoldenRender : public ::testing::TestWithParam<size_t>
{
};
} // namespace

TEST_P(GoldenRender, MatchesTheStoredRender)
{
    const auto& patch = goldenPatches()[GetParam()];
    const auto rendered = renderGolden(patch);
    // A golden silence would prove nothing.
    ASSERT_GT(peak(rendered.left), 0.01);
    ASSERT_GT(peak(rendered.right), 0.01);

    const auto file = goldenFileFor(patch);
    if (const char* folder = std::getenv("VASTREL_GOLDEN_DUMP"))
        writeGolden(juce::File(folder).getChildFile(file.getFileName()), rendered);
    if (environmentFlag("VASTREL_REGENERATE_GOLDEN"))
    {
        ASSERT_TRUE(writeGolden(file, rendered)) << file.getFullPathName();
        GTEST_SKIP() << "written " << file.getFullPathName();
    }

    const auto stored = readGolden(file);
    ASSERT_TRUE(stored.has_value()) << file.getFullPathName()
                                    << " is missing or damaged; VASTREL_REGENERATE_GOLDEN=1 writes it";
    EXPECT_EQ(rendered.latency, stored->latency);
    ASSERT_EQ(rendered.left.size(), stored->left.size());
    ASSERT_EQ(rendered.right.size(), stored->right.size());

    const auto left = largestDifference(rendered.left, stored->left);
    const auto right = largestDifference(rendered.right, stored->right);
    if (environmentFlag("VASTREL_GOLDEN_REPORT"))
        std::cout << patch.name << ": largest difference " << left.largest << " (left, sample " << left.at << "), "
                  << right.largest << " (right, sample " << right.at << ")\n";
    EXPECT_LT(left.largest, tolerance) << "left channel, sample " << left.at;
    EXPECT_LT(right.largest, tolerance) << "right channel, sample " << right.at;
}

INSTANTIATE_TEST_SUITE_P(Patches, GoldenRender, ::testing::Range<size_t>(0, goldenPatches().size()),
                         [](const ::testing::TestParamInfo<size_t>& paramInfo)
                         {
                             std::string name = goldenPatches()[paramInfo.param].name;
                             for (auto& c : name)
                                 if (! std::isalnum((unsigned char)c))
                                     c = '_';
                             return name;
                         });
