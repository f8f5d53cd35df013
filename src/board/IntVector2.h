// IntVector2: an integer cell position (column x, row y) with 32-bit wrap-around arithmetic, offsets by
// any 2D float vector (truncated toward zero), and a std::hash. Pure C++, no dependencies.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>

namespace Stackrise {

// Any 2D vector type with float members x and y (the engine's Vector2, for example).
// clang-format off
template <class V>
concept FloatVector2 = std::same_as<std::remove_cvref_t<decltype(std::declval<const V&>().x)>, float> &&
                       std::same_as<std::remove_cvref_t<decltype(std::declval<const V&>().y)>, float>;
// clang-format on

// A cell position on the board: column x (0 at the left), row y (0 at the bottom).
struct IntVector2 {
    int32_t x = 0;
    int32_t y = 0;

    constexpr IntVector2() = default;
    constexpr IntVector2(int32_t x, int32_t y) : x(x), y(y) {}

    // Truncates toward zero like a float-to-int cast; NaN gives 0 and values beyond int32 saturate, so an
    // odd float never makes the conversion undefined.
    static constexpr int32_t Truncate(float value) {
        if (value != value) return 0;
        if (value >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
        if (value <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
        return static_cast<int32_t>(value);
    }

    friend constexpr bool operator==(const IntVector2&, const IntVector2&) = default;

    friend constexpr IntVector2 operator+(IntVector2 a, IntVector2 b) {
        return {Wrap(uint32_t(a.x) + uint32_t(b.x)), Wrap(uint32_t(a.y) + uint32_t(b.y))};
    }
    friend constexpr IntVector2 operator-(IntVector2 a, IntVector2 b) {
        return {Wrap(uint32_t(a.x) - uint32_t(b.x)), Wrap(uint32_t(a.y) - uint32_t(b.y))};
    }
    friend constexpr IntVector2 operator*(IntVector2 a, int32_t n) {
        return {Wrap(uint32_t(a.x) * uint32_t(n)), Wrap(uint32_t(a.y) * uint32_t(n))};
    }

    template <FloatVector2 V>
    friend constexpr IntVector2 operator+(IntVector2 a, const V& v) {
        return a + IntVector2(Truncate(v.x), Truncate(v.y));
    }
    template <FloatVector2 V>
    friend constexpr IntVector2 operator-(IntVector2 a, const V& v) {
        return a - IntVector2(Truncate(v.x), Truncate(v.y));
    }

    // "(x, y)", for messages.
    [[nodiscard]] std::string ToString() const {
        return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    }

private:
    static constexpr int32_t Wrap(uint32_t bits) { return static_cast<int32_t>(bits); }
};

}  // namespace Stackrise

template <>
struct std::hash<Stackrise::IntVector2> {
    std::size_t operator()(const Stackrise::IntVector2& v) const noexcept {
        const uint64_t bits = (uint64_t(uint32_t(v.x)) << 32) | uint32_t(v.y);
        return std::hash<uint64_t>{}(bits);
    }
};
