// MinMaxInt: an integer range set as data on scene components; its value is a fresh uniform draw from
// the general random source (MinMaxRandom), never the seeded generator.
#pragma once

#include <cstdint>

#include "board/MinMaxRandom.h"

namespace Nuvik::Math {

// A range of integers whose value is drawn anew at every read.
struct MinMaxInt {
    int32_t min = 0;
    int32_t max = 0;

    // Uniform over min to max, both included.
    [[nodiscard]] int32_t Value() const { return MinMaxRandom::Range(min, max); }
    operator int32_t() const { return Value(); }
};

}  // namespace Nuvik::Math
