// RoundingUtils: the game's one rounding rule — nearest integer, a value exactly halfway going to the
// even integer (2.5 -> 2, 3.5 -> 4, -2.5 -> -2) — in single precision, used wherever a time or a blend
// becomes a whole number (move times, time display, analytics seconds, reward crediting).
// Standard library only.
#pragma once

#include <cstdint>

namespace Stackrise {

// Halves-to-even rounding of floats.
class RoundingUtils {
public:
    // The nearest integer, halves to even. NaN gives 0; values beyond the 32-bit range saturate.
    [[nodiscard]] static int32_t RoundToInt(float value);
    // R(value x 100) / 100 in float arithmetic: seconds kept to hundredths (0.125 -> 0.12, 0.375 -> 0.38).
    [[nodiscard]] static float RoundToHundredths(float value);
};

}  // namespace Stackrise
