/*
 * Converts a modulation dB offset into a linear gain factor.
 */
#include "engine/ModMatrix.h"

#include "engine/Enumerations.h"

#include <cmath>

namespace vastrel
{
float modLevelFactor(float offsetDb) noexcept
{
    if (offsetDb == 0.0f)
        return 1.0f;
    // For example, -6 dB gives 10^(-0.3), about 0.501; a NaN offset fails the test and gives 0.
    return offsetDb > -90.0f ? std::pow(10.0f, offsetDb / 20.0f) : 0.0f;
}
} // namespace vastrel
