// The allocator's policy for big blocks: a full-screen picture's pixels come from the heap (no mapping
// of their own to unmap) and releasing them keeps the pages for the next picture, while more free
// memory than the slack at the heap's top is still given back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/sdl/HeapPolicy.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

#if defined(__GLIBC__)
constexpr std::size_t FullScreenPicture = 720 * 1280 * 4;

// A block the compiler cannot leave out: its first byte is written.
void* Picture() {
    void* block = std::malloc(FullScreenPicture);
    if (block != nullptr) *static_cast<volatile char*>(block) = 1;
    return block;
}

TEST(HeapPolicy, PicturesComeFromTheHeapAndTheirReleaseKeepsItsPagesUpToTheSlack) {
    if (!Platform::Sdl::ApplyHeapPolicy()) GTEST_SKIP() << "an allocator of its own (a sanitizer's)";
    static_assert(FullScreenPicture < Platform::Sdl::LargestHeapBlock);
    const std::size_t mappings = mallinfo2().hblks;
    void* one = Picture();
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(mallinfo2().hblks, mappings) << "a full-screen picture is no mapping of its own";
    const std::size_t heap = mallinfo2().arena;
    std::free(one);
    EXPECT_EQ(mallinfo2().arena, heap) << "its pages stay in the heap for the next picture";

    // Three pictures together exceed the slack: released, the heap's top goes back to the system.
    static_assert(3 * FullScreenPicture > Platform::Sdl::HeapSlack);
    std::vector<void*> pictures{Picture(), Picture(), Picture()};
    const std::size_t grown = mallinfo2().arena;
    for (void* picture : pictures) std::free(picture);
    EXPECT_LT(mallinfo2().arena, grown) << "more than the slack free at the top is returned";
}
#endif

}  // namespace
