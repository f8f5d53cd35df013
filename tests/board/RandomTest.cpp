// The seeded generator (exact test vectors, ranges) and the range helpers' separate random source.
#include <gtest/gtest.h>

#include <vector>

#include "board/MinMax.h"
#include "board/Random.h"

using Nuvik::Math::MinMaxFloat;
using Nuvik::Math::MinMaxInt;
using Nuvik::Math::MinMaxRandom;
using Nuvik::Math::Random;

namespace {

// Reseeds the one shared generator and leaves it `count` draws past the seed, so a caller that
// wants the sequence from its start must call InitState again.
std::vector<int32_t> Draws(int32_t seed, int count) {
    Random::InitState(seed);
    std::vector<int32_t> values;
    for (int i = 0; i < count; ++i) values.push_back(Random::Next());
    return values;
}

}  // namespace

TEST(Random, NextFollowsTheKnownSequences) {
    struct Case {
        int32_t seed;
        std::vector<int32_t> first;
    } cases[] = {
        {1, {1103527590, 944465040, 1695244727, 1008001095, 235077491}},
        {0, {12345, 1406938949, 178066070, 1543701248, 427461576}},
        {12345, {1406938949}},
        {-1, {1043980751}},  // the state starts at 2^64 - 1 and the multiply wraps
    };
    // The rows check each other: the first draw from seed 0 leaves the state at 12345, so seed
    // 12345 begins with what seed 0 yields second, 1406938949.
    for (const Case& c : cases) EXPECT_EQ(Draws(c.seed, int(c.first.size())), c.first) << "seed " << c.seed;
}

// Division undoes a step exactly only while the multiplication has not wrapped. One step from seed
// 1 is small enough, so Prev gets back to the seed and the following Next repeats the same draw.
TEST(Random, PrevDividesTheStateBack) {
    Random::InitState(1);
    ASSERT_EQ(Random::Next(), 1103527590);
    EXPECT_EQ(Random::Prev(), 1);  // (1103527590 - 12345) / 1103515245
    EXPECT_EQ(Random::Next(), 1103527590);
}

TEST(Random, AdvanceLandsWhereRepeatedNextWould) {
    for (const int32_t seed : {0, 1, -1, 12345, 2147483647, -2147483647 - 1}) {
        for (const uint64_t count : {0u, 1u, 2u, 3u, 7u, 64u, 1000u, 12347u}) {
            Random::InitState(seed);
            for (uint64_t i = 0; i < count; ++i) Random::Next();
            // The draw after the skipped ones is compared, which shows that both routes reach the
            // same state. A count of 0 must leave the seed's first draw in place.
            const int32_t stepped = Random::Next();
            Random::InitState(seed);
            Random::Advance(count);
            EXPECT_EQ(Random::Next(), stepped) << "seed " << seed << ", " << count << " draws";
        }
    }
}

// The divisor is stop - start and keeps its sign. For -10..-6 it is 4, the remainder is 2 and the
// result is -8; for the range ending at 2147483647 it is 647, the remainder is 508 and the sum
// still fits in 32 bits.
TEST(Random, RangeAddsTheTruncatedRemainder) {
    struct Case {
        int32_t start;
        int32_t stop;
        int32_t expected;  // after InitState(1), whose first draw is 1103527590
    } cases[] = {
        {0, 3, 1103527590 % 3},          {0, 4, 1103527590 % 4},
        {5, 2, 5 + 1103527590 % -3},  // a reversed range lies in start to start - d - 1
        {7, 7, 7 + 1103527590},       // an empty range adds the draw itself
        {-10, -6, -10 + 1103527590 % 4}, {2147483000, 2147483647, int32_t(2147483000 + 1103527590 % 647)},
    };
    for (const Case& c : cases) {
        Random::InitState(1);
        EXPECT_EQ(Random::Range(c.start, c.stop), c.expected) << c.start << ".." << c.stop;
    }
    Random::InitState(99);
    for (int i = 0; i < 200; ++i) {
        // The divisor is -3, and a non-negative draw leaves a remainder of 0, 1 or 2, so the
        // results are 5 to 7 and never reach down to stop.
        const int32_t value = Random::Range(5, 2);
        EXPECT_GE(value, 5);
        EXPECT_LE(value, 7);
    }
}

class MinMaxTest : public ::testing::Test {
protected:
    // The source is shared by the whole program, and an injected one may hold references to a
    // test's local variables, so it must not outlive the test.
    void TearDown() override { MinMaxRandom::ResetSource(); }
};

TEST_F(MinMaxTest, ValuesComeFromTheInjectedSourceWithOrderedBounds) {
    std::vector<std::pair<float, float>> floatCalls;
    std::vector<std::pair<int32_t, int32_t>> intCalls;
    // The float source returns its upper bound and the integer source its lower one, so each
    // result shows which bound arrived in which place.
    MinMaxRandom::SetSource({[&](float lo, float hi) {
                                 floatCalls.emplace_back(lo, hi);
                                 return hi;
                             },
                             [&](int32_t lo, int32_t hi) {
                                 intCalls.emplace_back(lo, hi);
                                 return lo;
                             }});
    const float f = MinMaxFloat{0.5f, 2.0f};
    EXPECT_EQ(f, 2.0f);
    EXPECT_EQ((MinMaxFloat{3.0f, 1.0f}).Value(), 3.0f);
    EXPECT_EQ((MinMaxFloat{1.5f, 1.5f}).Value(), 1.5f) << "an empty range needs no draw";
    const int32_t n = MinMaxInt{-2, 9};
    EXPECT_EQ(n, -2);
    EXPECT_EQ((MinMaxInt{9, -2}).Value(), -2);
    // Three float values were read but two calls recorded: {3, 1} arrives swapped as {1, 3}, and
    // {1.5, 1.5} never reaches the source.
    EXPECT_EQ(floatCalls, (std::vector<std::pair<float, float>>{{0.5f, 2.0f}, {1.0f, 3.0f}}));
    EXPECT_EQ(intCalls, (std::vector<std::pair<int32_t, int32_t>>{{-2, 9}, {-2, 9}}));
}

TEST_F(MinMaxTest, TheBuiltInSourceCoversTheInclusiveRange) {
    bool sawMin = false;
    bool sawMax = false;
    // Enough draws that missing either end of 1..3 by chance is practically impossible with an
    // even spread.
    for (int i = 0; i < 2000; ++i) {
        const int32_t n = MinMaxInt{1, 3};
        EXPECT_GE(n, 1);
        EXPECT_LE(n, 3);
        sawMin |= n == 1;
        sawMax |= n == 3;
        const float f = MinMaxFloat{-1.0f, 1.0f};
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawMin && sawMax);
}

TEST_F(MinMaxTest, DrawingARangeNeverDisturbsTheSeededSequence) {
    const std::vector<int32_t> expected = Draws(1, 5);
    // Draws left the generator five steps on, so it is seeded again before the interleaved run.
    Random::InitState(1);
    std::vector<int32_t> values;
    for (int i = 0; i < 5; ++i) {
        (void)MinMaxFloat{0.0f, 1.0f}.Value();
        (void)MinMaxInt{0, 100}.Value();
        values.push_back(Random::Next());
    }
    EXPECT_EQ(values, expected);
}
