// The platform's general random source: uniform floats and integers for timings, pitches and other
// cosmetic choices. Separate from the game's seeded line generator, so drawing here never changes the
// lines of a game. Standard library only (a 64-bit Mersenne Twister behind a mutex).
#pragma once

#include <cstdint>

namespace Platform {

// Process-wide uniform random numbers; seeded from the system's entropy on first use unless Seed is
// called (tests, reproducible headless runs). Thread-safe.
class GeneralRandom {
public:
    static void Seed(std::uint64_t seed);
    // Uniform in [min, max], both included; the bounds may come in either order.
    [[nodiscard]] static float Range(float min, float max);
    // Uniform over min .. maxInclusive, both included; the bounds may come in either order.
    [[nodiscard]] static int Range(int min, int maxInclusive);
    // Uniform in [0, 1], both included.
    [[nodiscard]] static float Value01();

    // This source as a hook record {floatRange, intRange} of two callables, such as the board library's
    // Nuvik::Math::RandomSource: MinMaxRandom::SetSource(GeneralRandom::AsSource<RandomSource>()).
    // A template, so the engine core needs neither the board's headers nor its library.
    template <class Source>
    [[nodiscard]] static Source AsSource() {
        return Source{
            [](float min, float max) { return Range(min, max); },
            [](std::int32_t min, std::int32_t max) { return static_cast<std::int32_t>(Range(min, max)); }};
    }
};

}  // namespace Platform
