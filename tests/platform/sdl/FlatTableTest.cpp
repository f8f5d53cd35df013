// The flat table against std::unordered_map: the same random additions, finds and erasures give the
// same contents, with hashes that collide on purpose (long runs that wrap round the end of the array,
// entries moved back when one before them goes) and through growth.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_map>

#include "platform/sdl/FlatTable.h"

namespace {

struct Key {
    std::uint32_t id = 0;
    bool operator==(const Key& other) const { return id == other.id; }
};

// Few distinct hashes, most of them near the array's end, so runs collide and wrap.
struct CollidingHash {
    std::size_t operator()(const Key& key) const { return 13 + key.id % 5; }
};
struct SpreadHash {
    std::size_t operator()(const Key& key) const { return key.id * 0x9E3779B97F4A7C15ull >> 7; }
};

template <class Hash>
void CompareWithUnorderedMap(std::size_t expected, std::uint32_t keys, int steps) {
    Platform::Sdl::FlatTable<Key, int, Hash> table(expected);
    std::unordered_map<std::uint32_t, int> reference;
    std::mt19937 random(7);
    for (int step = 0; step < steps; ++step) {
        const std::uint32_t id = random() % keys;
        if (random() % 5 == 0) {
            const int* found = table.Find(Key{id});
            const auto referenceFound = reference.find(id);
            ASSERT_EQ(found != nullptr, referenceFound != reference.end()) << "step " << step;
            if (found != nullptr) {
                ASSERT_EQ(*found, referenceFound->second) << "step " << step;
            }
        } else if (random() % 3 != 0) {
            auto [value, added] = table.TryEmplace(Key{id}, step);
            const auto [found, referenceAdded] = reference.try_emplace(id, step);
            ASSERT_EQ(added, referenceAdded) << "step " << step;
            ASSERT_EQ(*value, found->second) << "step " << step;
        } else {
            // Erase the keys of one residue, as a sweep erases what has grown old.
            const std::uint32_t residue = id % 4;
            int erased = 0;
            table.EraseIf([&](const Key& key, int&) {
                const bool goes = key.id % 4 == residue;
                erased += goes;
                return goes;
            });
            ASSERT_EQ(static_cast<std::size_t>(erased),
                      std::erase_if(reference, [&](const auto& entry) { return entry.first % 4 == residue; }))
                << "each erased entry is asked once";
        }
        ASSERT_EQ(table.Size(), reference.size());
    }
    std::size_t visited = 0;
    table.ForEach([&](const Key& key, int& value) {
        ++visited;
        const auto found = reference.find(key.id);
        ASSERT_NE(found, reference.end());
        EXPECT_EQ(value, found->second);
    });
    EXPECT_EQ(visited, reference.size());
    table.Clear();
    EXPECT_EQ(table.Size(), 0u);
    EXPECT_TRUE(table.TryEmplace(Key{1}, 5).second) << "empty after Clear";
}

TEST(FlatTable, AgreesWithUnorderedMapThroughAdditionsErasuresAndGrowth) {
    CompareWithUnorderedMap<CollidingHash>(4, 40, 3000);  // runs wrapping round a small table, growing
    CompareWithUnorderedMap<SpreadHash>(16, 600, 20000);  // the usual spread, grown several times
}

}  // namespace
