#pragma once

#include <array>
#include <limits>

namespace vastrel
{
// The last result of a costly pure function of a few floats. Most control values repeat from one
// host sample to the next (a held pitch, a static drive), so the result is reused while the inputs
// are the same, bit for bit as if it were computed again. Starts empty: NaN inputs never match.
// The functions given must not tell -0 from +0, which compare equal.
template <size_t numInputs> class Memo
{
public:
    template <typename Function, typename... Inputs> float get(Function&& compute, Inputs... inputs) noexcept
    {
        static_assert(sizeof...(Inputs) == numInputs);
        const std::array<float, numInputs> now{(float)inputs...};
        if (now != last)
        {
            last = now;
            result = compute(inputs...);
        }
        return result;
    }

    void clear() noexcept { last.fill(std::numeric_limits<float>::quiet_NaN()); }

private:
    std::array<float, numInputs> last = filledWithNaN();
    float result = 0.0f;

    static std::array<float, numInputs> filledWithNaN() noexcept
    {
        std::array<float, numInputs> values{};
        values.fill(std::numeric_limits<float>::quiet_NaN());
        return values;
    }
};
} // namespace vastrel
