// Nuvik::Math::Random: the process-wide seeded generator behind the board's lines (a linear congruential
// generator with exact unsigned 64-bit arithmetic). The line generator is its only user, so that every
// line stays a fixed function of the seed. Pure C++, main thread only.
#pragma once

#include <cstdint>

namespace Nuvik::Math {

// The seeded generator; one state for the whole process.
class Random {
public:
    static constexpr uint64_t m = 0x7fffffff;  // modulus
    static constexpr uint64_t a = 1103515245;  // multiplier
    static constexpr uint64_t c = 12345;       // increment

    Random() = delete;

    // The state becomes the seed widened with sign extension (a negative seed gives 2^64 + seed).
    static void InitState(int32_t seed);
    // Advances the state and returns it: always 0 to 2147483646.
    static int32_t Next();
    // Steps the state back approximately (not an exact inverse of Next); no game rule uses it.
    static int32_t Prev();
    // The state that count calls of Next() would leave, reached in O(log count) steps.
    static void Advance(uint64_t count);
    // start + (Next() rem (stop - start)) in 32-bit arithmetic; for stop = start, start + Next().
    static int32_t Range(int32_t start, int32_t stop);

private:
    static inline uint64_t _last = 0;  // the generator state
};

}  // namespace Nuvik::Math
