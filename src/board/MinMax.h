// MinMaxFloat and MinMaxInt: ranges set as data on scene components (the automatic player's timings,
// for one); reading the value makes a fresh uniform draw, both bounds included, from the general random
// source (MinMaxRandom), never from the seeded line generator.
#pragma once

#include <cstdint>

#include "board/MinMaxRandom.h"

namespace Nuvik::Math {

// A range whose value is drawn anew at every read.
template <class T>
struct MinMax {
    T min{};
    T max{};

    // Uniform between min and max, both included.
    [[nodiscard]] T Value() const { return MinMaxRandom::Range(min, max); }
    operator T() const { return Value(); }
};

using MinMaxFloat = MinMax<float>;
using MinMaxInt = MinMax<int32_t>;

}  // namespace Nuvik::Math
