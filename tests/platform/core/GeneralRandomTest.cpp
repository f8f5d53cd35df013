/*
 * Tests the general random generator, whose state is shared by all its static calls. Each test
 * therefore seeds it first, which also makes the statistical checks repeatable. They cover the
 * repeatable sequence, the bounds of integer and float ranges, and a hook object whose functions
 * must draw from the same state.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "platform/core/GeneralRandom.h"

using Platform::GeneralRandom;

TEST(GeneralRandom, SameSeedGivesTheSameSequence) {
    auto draw = [] {
        std::vector<float> values;
        for (int i = 0; i < 20; ++i) values.push_back(GeneralRandom::Range(-5.0f, 5.0f));
        // The integers 0 to 9 convert to float exactly, so one vector can compare both kinds of
        // draw.
        for (int i = 0; i < 20; ++i) values.push_back(static_cast<float>(GeneralRandom::Range(0, 9)));
        return values;
    };
    GeneralRandom::Seed(1234);
    const auto first = draw();
    GeneralRandom::Seed(1234);
    EXPECT_EQ(draw(), first);
    GeneralRandom::Seed(1235);
    EXPECT_NE(draw(), first);
}

TEST(GeneralRandom, IntegerRangeCoversBothBoundsInEitherOrder) {
    GeneralRandom::Seed(7);
    struct Case {
        int a, b;
    };
    for (const Case c : {Case{3, 5}, Case{5, 3}, Case{-2, -2}}) {
        std::set<int> seen;
        // With at most three possible values, 500 draws leave practically no chance of missing
        // one, so the set must equal the whole range, both bounds included.
        for (int i = 0; i < 500; ++i) seen.insert(GeneralRandom::Range(c.a, c.b));
        std::set<int> expected;
        for (int v = std::min(c.a, c.b); v <= std::max(c.a, c.b); ++v) expected.insert(v);
        EXPECT_EQ(seen, expected) << c.a << ".." << c.b;
    }
    // The widest range must neither overflow nor get stuck.
    for (int i = 0; i < 100; ++i) (void)GeneralRandom::Range(INT_MIN, INT_MAX);
}

TEST(GeneralRandom, FloatRangeStaysInsideAndIsRoughlyUniform) {
    GeneralRandom::Seed(99);
    constexpr int Draws = 20000;
    double sum = 0;
    for (int i = 0; i < Draws; ++i) {
        const float v = GeneralRandom::Range(0.25f, 0.75f);
        ASSERT_GE(v, 0.25f);
        ASSERT_LE(v, 0.75f);
        sum += v;
        // Bounds given in reverse must act as -1 to 1.
        const float r = GeneralRandom::Range(1.0f, -1.0f);
        ASSERT_GE(r, -1.0f);
        ASSERT_LE(r, 1.0f);
        const float u = GeneralRandom::Value01();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    // The mean of 20000 even draws strays by about 0.001, so a tolerance of 0.01 fails only on a
    // real skew.
    EXPECT_NEAR(sum / Draws, 0.5, 0.01);
    EXPECT_EQ(GeneralRandom::Range(2.5f, 2.5f), 2.5f);
}

namespace {

// The shape of the hook that range helpers take (the board library's Nuvik::Math::RandomSource).
struct RangeHook {
    std::function<float(float, float)> floatRange;
    std::function<std::int32_t(std::int32_t, std::int32_t)> intRange;
};

}  // namespace

TEST(GeneralRandom, AsSourceDrawsFromThisGenerator) {
    const auto hook = GeneralRandom::AsSource<RangeHook>();
    GeneralRandom::Seed(5);
    const float expectedFloat = GeneralRandom::Range(1.0f, 2.0f);
    const int expectedInt = GeneralRandom::Range(0, 1000);
    // Seeding again rewinds the generator, so the hook must repeat the direct draws, provided it
    // is called in the same order: float first, then integer.
    GeneralRandom::Seed(5);
    EXPECT_EQ(hook.floatRange(1.0f, 2.0f), expectedFloat);
    EXPECT_EQ(hook.intRange(0, 1000), expectedInt);
}
