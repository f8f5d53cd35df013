// The tile block allocator: blocks are reused, any thread may free any block, and large requests go
// to the heap.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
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

// Under AddressSanitizer the pool is off (every tile comes from the checked heap) and the sanitizer
// owns operator new, so the heap counting below is left out there.
#if defined(__SANITIZE_ADDRESS__)
#define TILE_POOL_ON 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TILE_POOL_ON 0
#endif
#endif
#ifndef TILE_POOL_ON
#define TILE_POOL_ON 1
#endif

#if TILE_POOL_ON
// This program's global operator new counts the requests that reach the general heap, so the tests can
// tell pooled tiles from heap allocations.
namespace {
std::atomic<int> heapRequests{0};
std::atomic<std::size_t> largestHeapRequest{0};  // bytes

void* CountedAllocate(std::size_t bytes, std::size_t alignment) {
    heapRequests.fetch_add(1);
    std::size_t largest = largestHeapRequest.load();
    while (bytes > largest && !largestHeapRequest.compare_exchange_weak(largest, bytes)) {
    }
    const std::size_t rounded = (std::max<std::size_t>(bytes, 1) + alignment - 1) / alignment * alignment;
    void* block =
        alignment > alignof(std::max_align_t) ? std::aligned_alloc(alignment, rounded) : std::malloc(rounded);
    if (!block) throw std::bad_alloc();
    return block;
}
}  // namespace

void* operator new(std::size_t bytes) {
    return CountedAllocate(bytes, alignof(std::max_align_t));
}
void* operator new(std::size_t bytes, std::align_val_t alignment) {
    return CountedAllocate(bytes, std::size_t(alignment));
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
    std::free(block);
}

TEST(TileAllocator, TilesComeFromThePoolAndLargeRequestsFromTheHeap) {
    constexpr int kTiles = 1000;
    std::vector<Stackrise::TilePtr> tiles;
    tiles.reserve(kTiles);  // the list itself is allocated before counting starts

    const int before = heapRequests.load();
    for (int32_t i = 0; i < kTiles; ++i) tiles.push_back(MakeTile(1, i, 0));
    // A chunk serves many tiles: a few heap requests for the chunks and their registry, not one a tile.
    EXPECT_LT(heapRequests.load() - before, kTiles / 20);

    tiles.clear();
    const int afterFree = heapRequests.load();
    for (int32_t i = 0; i < kTiles; ++i) tiles.push_back(MakeTile(2, i, 0));
    EXPECT_EQ(heapRequests.load(), afterFree) << "freed blocks are handed out again";

    using Big = std::array<char, 500>;
    largestHeapRequest = 0;
    const int beforeBig = heapRequests.load();
    auto big = std::allocate_shared<Big>(Stackrise::TileAllocator<Big>{});
    EXPECT_EQ(heapRequests.load() - beforeBig, 1);
    EXPECT_GE(largestHeapRequest.load(), sizeof(Big));
    (*big)[499] = 'x';
    EXPECT_EQ((*big)[499], 'x');
}
#else
TEST(TileAllocator, TilesComeFromThePoolAndLargeRequestsFromTheHeap) {
    GTEST_SKIP() << "the pool is off under AddressSanitizer, which checks every tile on the heap instead";
}
#endif
