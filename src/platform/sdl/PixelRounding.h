// PixelRounding: the nearest whole number of a float, halves away from zero, as std::lround answers it,
// without its library call: a frame rounds the four edges of a few hundred copies' source rectangles, and
// the call (with its argument checks) cost more than the rest of preparing the rectangle. Values beyond
// the int range and NaN go to std::lround itself, so every input gives std::lround's answer.
// Depends on nothing.
#pragma once

#include <cmath>

namespace Platform::Sdl {

[[nodiscard]] inline long RoundToNearest(float value) {
    // Below 2^31 in magnitude the truncation fits an int; NaN fails the test.
    if (!(std::fabs(value) < 2147483648.0f)) return std::lround(value);
    const int whole = static_cast<int>(value);  // towards zero
    // Exact: both are on the grid of value's last bit, and the difference is below 1.
    const float rest = value - static_cast<float>(whole);
    if (rest >= 0.5f) return static_cast<long>(whole) + 1;
    if (rest <= -0.5f) return static_cast<long>(whole) - 1;
    return whole;
}

}  // namespace Platform::Sdl
