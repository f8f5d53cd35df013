// Nuvik::Math::Random: the process-wide seeded generator, a static front of one RandomGenerator. The
// board's lines do not use it: every LevelData owns a RandomGenerator, so boards never share a sequence.
// It stays for callers that want the raw sequence of a seed (the simulator's random command, tests).
// Pure C++, main thread only.
#pragma once

#include <cstdint>

#include "board/RandomGenerator.h"

namespace Nuvik::Math {

// The seeded generator; one state for the whole process.
class Random {
public:
    static constexpr uint64_t m = RandomGenerator::m;  // modulus
    static constexpr uint64_t a = RandomGenerator::a;  // multiplier
    static constexpr uint64_t c = RandomGenerator::c;  // increment

    Random() = delete;

    // The state becomes the seed widened with sign extension (a negative seed gives 2^64 + seed).
    static void InitState(int32_t seed) { _shared.InitState(seed); }
    // Advances the state and returns it: always 0 to 2147483646.
    static int32_t Next() { return _shared.Next(); }
    // Steps the state back approximately (not an exact inverse of Next); no game rule uses it.
    static int32_t Prev() { return _shared.Prev(); }
    // The state that count calls of Next() would leave, reached in O(log count) steps.
    static void Advance(uint64_t count) { _shared.Advance(count); }
    // start + (Next() rem (stop - start)) in 32-bit arithmetic; for stop = start, start + Next().
    static int32_t Range(int32_t start, int32_t stop) { return _shared.Range(start, stop); }

private:
    static inline RandomGenerator _shared;  // the generator state
};

}  // namespace Nuvik::Math
