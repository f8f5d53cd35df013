// MinMaxFloat: a float range set as data on scene components (the automatic player's timings); its value
// is a fresh uniform draw from the general random source (MinMaxRandom), never the seeded generator.
#pragma once

#include "board/MinMaxRandom.h"

namespace Nuvik::Math {

// A range of floats whose value is drawn anew at every read.
struct MinMaxFloat {
    float min = 0.0f;
    float max = 0.0f;

    // Uniform between min and max, both included.
    [[nodiscard]] float Value() const { return MinMaxRandom::Range(min, max); }
    operator float() const { return Value(); }
};

}  // namespace Nuvik::Math
