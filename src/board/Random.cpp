// The seeded generator's arithmetic: unsigned 64-bit wrap-around for the state, 32-bit wrap-around for
// ranges, so results are the same on every platform.
#include "board/Random.h"

namespace Nuvik::Math {

void Random::InitState(int32_t seed) { _last = static_cast<uint64_t>(static_cast<int64_t>(seed)); }

int32_t Random::Next() {
    _last = _last * a + c;
    _last = _last % m;
    return static_cast<int32_t>(static_cast<uint32_t>(_last));
}

int32_t Random::Prev() {
    _last = (_last - c) / a;
    return static_cast<int32_t>(static_cast<uint32_t>(_last));
}

int32_t Random::Range(int32_t start, int32_t stop) {
    const int32_t d = static_cast<int32_t>(static_cast<uint32_t>(stop) - static_cast<uint32_t>(start));
    const int32_t r = Next();
    // An empty range has no remainder to take: the draw itself is added (r is never negative, so
    // r % -1 and the other negative ranges are well defined).
    const int32_t offset = d == 0 ? r : r % d;
    return static_cast<int32_t>(static_cast<uint32_t>(start) + static_cast<uint32_t>(offset));
}

}  // namespace Nuvik::Math
