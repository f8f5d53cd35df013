// The shuffle generator of ListExtensions, seeded from the clock when first used.
#include "scene/ListExtensions.h"

#include <chrono>

namespace Stackrise {

std::mt19937& ListExtensions::Rng() {
    static std::mt19937 rng(
        static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    return rng;
}

}  // namespace Stackrise
