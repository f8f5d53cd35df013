// The in-place shuffle: a permutation, uniform over all orders, reproducible from a seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <vector>

#include "scene/ListExtensions.h"

namespace SceneTest {
namespace {

using Stackrise::ListExtensions;

TEST(ListExtensions, ShuffleOfZeroOrOneElementChangesNothing) {
    std::vector<int> none;
    std::vector<int> one{7};
    ListExtensions::Shuffle(none);
    ListExtensions::Shuffle(one);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(one, std::vector<int>{7});
}

TEST(ListExtensions, ShuffleIsAPermutationReproducibleFromASeed) {
    std::deque<int> first{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::array<int, 10> second{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    ListExtensions::Seed(42);
    ListExtensions::Shuffle(first);
    ListExtensions::Seed(42);
    ListExtensions::Shuffle(second);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), second.begin()));
    std::sort(first.begin(), first.end());
    EXPECT_TRUE(
        std::equal(first.begin(), first.end(), std::array<int, 10>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}.begin()));
}

TEST(ListExtensions, EveryOrderOfThreeElementsComesUpAboutEquallyOften) {
    constexpr int Rounds = 6000;      // shuffles
    constexpr int MinimumEach = 800;  // of the 1000 expected per order
    ListExtensions::Seed(7);
    std::map<std::vector<int>, int> seen;
    for (int i = 0; i < Rounds; ++i) {
        std::vector<int> list{0, 1, 2};
        ListExtensions::Shuffle(list);
        ++seen[list];
    }
    ASSERT_EQ(seen.size(), 6u);  // a draw that never keeps an element in place would give only 2
    for (const auto& [order, count] : seen) EXPECT_GE(count, MinimumEach);
}

}  // namespace
}  // namespace SceneTest
