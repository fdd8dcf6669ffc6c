#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cstdlib>

namespace vastrel::test
{
// The largest difference of any channel, alpha included, between two images of one size.
inline int largestDifference(const juce::Image& a, const juce::Image& b)
{
    int largest = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt(x, y), q = b.getPixelAt(x, y);
            for (const int d : {p.getAlpha() - q.getAlpha(), p.getRed() - q.getRed(), p.getGreen() - q.getGreen(),
                                p.getBlue() - q.getBlue()})
                largest = std::max(largest, std::abs(d));
        }
    return largest;
}
} // namespace vastrel::test
