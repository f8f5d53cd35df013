// RoundingUtils: halves-to-even rounding through std::nearbyint (the game never leaves the default
// round-to-nearest mode).
#include "game/RoundingUtils.h"

#include <cmath>
#include <limits>

namespace Stackrise {

int32_t RoundingUtils::RoundToInt(float value) {
    if (std::isnan(value)) return 0;
    const float rounded = std::nearbyint(value);
    if (rounded >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (rounded <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(rounded);
}

float RoundingUtils::RoundToHundredths(float value) {
    const float hundredths = value * 100.0f;
    if (!std::isfinite(hundredths)) return value;
    return std::nearbyint(hundredths) / 100.0f;
}

}  // namespace Stackrise
