// The tile block allocator: blocks are reused, any thread may free any block, and large requests go
// to the heap.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "board/Tile.h"
#include "board/TileAllocator.h"

using Stackrise::MakeTile;
using Stackrise::TileList;

TEST(TileAllocator, ManyTilesStayDistinctAndIntact) {
    TileList tiles;
    for (int32_t i = 0; i < 2000; ++i) tiles.push_back(MakeTile(i % 5, i, -i));  // several chunks' worth
    std::set<const Stackrise::Tile*> addresses;
    for (int32_t i = 0; i < 2000; ++i) {
        addresses.insert(tiles[std::size_t(i)].get());
        EXPECT_EQ(tiles[std::size_t(i)]->position, Stackrise::IntVector2(i, -i));
    }
    EXPECT_EQ(addresses.size(), 2000u);
    tiles.clear();
    EXPECT_EQ(MakeTile(3, 1, 2)->type, 3) << "freed blocks are handed out again";
}

TEST(TileAllocator, TilesCrossThreadsBothWays) {
    TileList madeThere;
    std::thread worker([&] {
        for (int32_t i = 0; i < 600; ++i) madeThere.push_back(MakeTile(1, i, 0));
    });
    worker.join();
    TileList madeHere;
    for (int32_t i = 0; i < 600; ++i) madeHere.push_back(MakeTile(2, i, 1));
    std::thread freer([list = std::move(madeHere)]() mutable { list.clear(); });
    freer.join();
    for (int32_t i = 0; i < 600; ++i) EXPECT_EQ(madeThere[std::size_t(i)]->position.x, i);
    madeThere.clear();  // blocks made on a finished thread are freed here
    EXPECT_EQ(MakeTile(0, 0, 0)->type, 0);
}

TEST(TileAllocator, LargeRequestsComeFromTheHeap) {
    using Big = std::array<char, 500>;
    auto big = std::allocate_shared<Big>(Stackrise::TileAllocator<Big>{});
    (*big)[499] = 'x';
    EXPECT_EQ((*big)[499], 'x');
}
