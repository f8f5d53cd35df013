// Nuvik::Math::RandomGenerator: one seeded line generator's state and arithmetic (a linear congruential
// generator with exact unsigned 64-bit arithmetic). Every LevelData owns one, so two boards dealing
// lines at the same time (the running game and the automatic player's search, say) never draw from each
// other's sequence. Random is the process-wide instance behind the static calls. Pure C++.
#pragma once

#include <cstdint>

namespace Nuvik::Math {

// A seeded generator of its own; copying it copies its position in the sequence.
class RandomGenerator {
public:
    static constexpr uint64_t m = 0x7fffffff;  // modulus
    static constexpr uint64_t a = 1103515245;  // multiplier
    static constexpr uint64_t c = 12345;       // increment

    // The state becomes the seed widened with sign extension (a negative seed gives 2^64 + seed).
    void InitState(int32_t seed);
    // Advances the state and returns it: always 0 to 2147483646.
    int32_t Next();
    // Steps the state back approximately (not an exact inverse of Next); no game rule uses it.
    int32_t Prev();
    // The state that count calls of Next() would leave, reached in O(log count) steps.
    void Advance(uint64_t count);
    // start + (Next() rem (stop - start)) in 32-bit arithmetic; for stop = start, start + Next().
    int32_t Range(int32_t start, int32_t stop);

private:
    uint64_t _last = 0;  // the generator state; 0 until the first InitState
};

}  // namespace Nuvik::Math
