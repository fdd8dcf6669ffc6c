#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace vastrel::ui
{
// Equal within one epsilon absolutely or relatively to the larger magnitude: the default tolerance
// of later JUCE versions' approximatelyEqual (JUCE 7's version has no absolute part near zero and
// compares negative numbers wrongly).
template <typename Type> bool nearlyEqual(Type a, Type b) noexcept
{
    const Type difference = std::abs(a - b);
    const Type epsilon = std::numeric_limits<Type>::epsilon();
    return difference <= epsilon || difference <= epsilon * std::max(std::abs(a), std::abs(b));
}
} // namespace vastrel::ui
