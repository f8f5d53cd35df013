// IntVector2: integer arithmetic with 32-bit wrap-around, float offsets truncated toward zero, hashing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <unordered_set>

#include "board/BoardFixture.h"
#include "board/IntVector2.h"

using Stackrise::IntVector2;

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// Any type with float x and y members will do for the vector overloads; this one spares the test a
// dependency on a real float vector type.
struct FloatVector {
    float x;
    float y;
};

// Not a float vector: integer members must not take the float overloads.
static_assert(!Stackrise::FloatVector2<IntVector2>);
static_assert(Stackrise::FloatVector2<FloatVector>);

}  // namespace

// The wrapped results are taken modulo 2^32: kMax * 2 is 4294967294, which reads as -2 in 32
// signed bits.
TEST(IntVector2, IntegerArithmeticWrapsAround) {
    struct Case {
        IntVector2 result;
        IntVector2 expected;
        const char* what;
    } cases[] = {
        {IntVector2(1, 2) + IntVector2(3, -5), {4, -3}, "sum"},
        {IntVector2(1, 2) - IntVector2(3, -5), {-2, 7}, "difference"},
        {IntVector2(3, -4) * 3, {9, -12}, "scaled"},
        {IntVector2(kMax, kMin) + IntVector2(1, -1), {kMin, kMax}, "sum wraps"},
        {IntVector2(kMin, kMax) - IntVector2(1, -1), {kMax, kMin}, "difference wraps"},
        {IntVector2(kMax, 1) * 2, {-2, 2}, "product wraps"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
}

// The offset is truncated before it is added or subtracted, not the result. With -1.9, 10 + (-1)
// gives 9, whereas truncating the sum 8.1 would give 8.
TEST(IntVector2, FloatOffsetsAreTruncatedTowardZero) {
    struct Case {
        FloatVector offset;
        IntVector2 plus;
        IntVector2 minus;
    } cases[] = {
        {{1.9f, -1.9f}, {11, 9}, {9, 11}},
        {{0.99f, -0.99f}, {10, 10}, {10, 10}},
        {{-2.5f, 2.5f}, {8, 12}, {12, 8}},
        {{std::nanf(""), 3.0f}, {10, 13}, {10, 7}},  // NaN converts to 0 rather than to garbage
    };
    const IntVector2 base(10, 10);
    for (const Case& c : cases) {
        EXPECT_EQ(base + c.offset, c.plus) << c.offset.x << ", " << c.offset.y;
        EXPECT_EQ(base - c.offset, c.minus) << c.offset.x << ", " << c.offset.y;
    }
    // Values beyond the 32-bit range clamp to the nearest limit; a plain cast of such a float to
    // int32_t would be undefined behaviour.
    EXPECT_EQ(IntVector2::Truncate(1e30f), kMax);
    EXPECT_EQ(IntVector2::Truncate(-1e30f), kMin);
}

TEST(IntVector2, EqualityAndHashFollowBothComponents) {
    EXPECT_TRUE(IntVector2(2, 3) == IntVector2(2, 3));
    EXPECT_TRUE(IntVector2(2, 3) != IntVector2(3, 2));
    EXPECT_TRUE(IntVector2(2, 3) != IntVector2(2, 4));
    EXPECT_EQ(IntVector2(), IntVector2(0, 0));

    // The grid of 7 x 7 cells includes negative and mirrored pairs such as (3, -3) and (-3, 3).
    // Hash collisions alone cannot lower the count, but an equality that confused two cells could.
    std::unordered_set<IntVector2> cells;
    for (int32_t x = -3; x < 4; ++x) {
        for (int32_t y = -3; y < 4; ++y) cells.insert({x, y});
    }
    EXPECT_EQ(cells.size(), 49u);
    EXPECT_EQ(cells.count({3, -3}), 1u);
    EXPECT_EQ(cells.count({4, 0}), 0u);
    // Equal vectors must hash alike, or a lookup in an unordered container could miss a stored
    // cell.
    EXPECT_EQ(std::hash<IntVector2>{}({5, 6}), std::hash<IntVector2>{}(IntVector2(5, 6)));
    EXPECT_EQ(IntVector2(-1, 7).ToString(), "(-1, 7)");
}
