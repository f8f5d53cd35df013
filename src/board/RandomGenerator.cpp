// The seeded generator's arithmetic: unsigned 64-bit wrap-around for the state, 32-bit wrap-around for
// ranges, so results are the same on every platform.
#include "board/RandomGenerator.h"

namespace Nuvik::Math {

void RandomGenerator::InitState(int32_t seed) {
    _last = static_cast<uint64_t>(static_cast<int64_t>(seed));
}

int32_t RandomGenerator::Next() {
    _last = _last * a + c;
    _last = _last % m;
    return static_cast<int32_t>(static_cast<uint32_t>(_last));
}

void RandomGenerator::Advance(uint64_t count) {
    if (count == 0) return;
    // The first step may start from any 64-bit state (a negative seed) and wrap around 2^64; after it
    // the state is below m, so a * state + c < 2^62 never wraps and each step is the affine map
    // state -> (a * state + c) mod m. Composing that map with itself by squaring jumps count - 1 steps.
    Next();
    uint64_t remaining = count - 1;
    uint64_t stepMul = a % m;  // the map for 2^k steps: state -> (stepMul * state + stepAdd) mod m
    uint64_t stepAdd = c % m;
    while (remaining > 0) {
        if (remaining & 1) _last = (stepMul * _last + stepAdd) % m;
        // Composing the 2^k map with itself; every factor is below m < 2^31, so products fit 64 bits.
        stepAdd = (stepMul * stepAdd + stepAdd) % m;
        stepMul = (stepMul * stepMul) % m;
        remaining >>= 1;
    }
}

int32_t RandomGenerator::Prev() {
    _last = (_last - c) / a;
    return static_cast<int32_t>(static_cast<uint32_t>(_last));
}

int32_t RandomGenerator::Range(int32_t start, int32_t stop) {
    const int32_t d = static_cast<int32_t>(static_cast<uint32_t>(stop) - static_cast<uint32_t>(start));
    const int32_t r = Next();
    // An empty range has no remainder to take: the draw itself is added (r is never negative, so
    // r % -1 and the other negative ranges are well defined).
    const int32_t offset = d == 0 ? r : r % d;
    return static_cast<int32_t>(static_cast<uint32_t>(start) + static_cast<uint32_t>(offset));
}

}  // namespace Nuvik::Math
