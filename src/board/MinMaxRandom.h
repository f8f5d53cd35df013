// MinMaxRandom: the general (unseeded) random source that MinMaxFloat and MinMaxInt draw from, kept
// apart from the seeded line generator so that drawing a range never disturbs the board's lines.
// By default it is a std::mt19937 seeded from std::random_device; the engine replaces it with the
// platform's general random at start-up (SetSource). Pure C++, main thread only.
#pragma once

#include <cstdint>
#include <functional>

namespace Nuvik::Math {

// The two draws a range needs; both bounds are included and the lower bound comes first.
struct RandomSource {
    std::function<float(float min, float max)> floatRange;
    std::function<int32_t(int32_t min, int32_t max)> intRange;
};

// Holder of the process-wide general random source of the range helpers.
class MinMaxRandom {
public:
    MinMaxRandom() = delete;

    // Replaces the source; a source missing either draw puts the built-in generator back for that draw.
    static void SetSource(RandomSource source);
    // Puts the built-in generator back for both draws.
    static void ResetSource();

    // Uniform between the two bounds, both included, whichever order they come in.
    static float Range(float min, float max);
    static int32_t Range(int32_t min, int32_t max);
};

}  // namespace Nuvik::Math
