// A fast 32-bit hash of short texts (keys of string tables), for the library's open-addressing indexes.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace Nuvik::Localization::Utils {

// A fast hash of short keys: 8 bytes at a time, multiplied and folded, then a 64-bit avalanche.
inline std::uint32_t FastHash(std::string_view key) {
    const auto* p = reinterpret_cast<const unsigned char*>(key.data());
    const std::size_t size = key.size();
    std::size_t n = size;
    std::uint64_t h = 0x9E3779B97F4A7C15ULL ^ (size * 0xC2B2AE3D27D4EB4FULL);
    while (n >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        h = (h ^ word) * 0xFF51AFD7ED558CCDULL;
        h ^= h >> 32;
        p += 8;
        n -= 8;
    }
    // The last bytes are read with fixed-size (overlapping) loads: a variable-length copy would stall
    // on store forwarding in this hot loop.
    std::uint64_t tail = 0;
    if (n > 0 && size >= 8) {
        std::memcpy(&tail, key.data() + size - 8, 8);
    } else if (n >= 4) {
        std::uint32_t first, last;
        std::memcpy(&first, p, 4);
        std::memcpy(&last, p + n - 4, 4);
        tail = first | (static_cast<std::uint64_t>(last) << 32);
    } else if (n > 0) {
        tail = p[0] | (static_cast<std::uint64_t>(p[n / 2]) << 8) | (static_cast<std::uint64_t>(p[n - 1]) << 16);
    }
    // Final avalanche, so the low bits used for the slot depend on every byte.
    h ^= tail;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ULL;
    h ^= h >> 33;
    return static_cast<std::uint32_t>(h);
}


}  // namespace Nuvik::Localization::Utils
