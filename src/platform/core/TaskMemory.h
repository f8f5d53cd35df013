// TaskMemory: the blocks that frame tasks live in — coroutine frames, task states and their waiter
// lists. A turn of the board starts a dozen tasks and each lasts a fraction of a second, so the blocks
// are kept for reuse instead of going back to the general heap: once a game has warmed up, starting and
// ending a task allocates nothing. Blocks are grouped by size in 64-byte steps up to kLargestPooled;
// larger requests go to the heap. Each thread keeps its own free blocks (frames are normally made and
// ended on the main thread; a block freed on another thread simply joins that thread's lists). Under
// AddressSanitizer every request goes to the heap, so a frame used after its end is still reported.
// Depends on the standard library only.
#pragma once

#include <cstddef>
#include <new>

namespace Platform::Detail {

class TaskMemory {
public:
    static constexpr std::size_t kStep = 64;            // bytes between size classes
    static constexpr std::size_t kLargestPooled = 4096;  // bytes; larger blocks are not kept

    // A block of at least size bytes, aligned for any ordinary type.
    [[nodiscard]] static void* Allocate(std::size_t size);
    // Gives back a block from Allocate of the same size.
    static void Release(void* block, std::size_t size) noexcept;
    // Free blocks this thread keeps (tests, benchmarks).
    [[nodiscard]] static std::size_t KeptBlocks() noexcept;
    // False in an AddressSanitizer build, where nothing is kept.
    [[nodiscard]] static bool Pooling() noexcept;
};

// A standard allocator over TaskMemory, for the task states (std::allocate_shared) and their lists.
template <class T>
struct TaskAllocator {
    using value_type = T;

    TaskAllocator() noexcept = default;
    template <class U>
    TaskAllocator(const TaskAllocator<U>&) noexcept {}  // NOLINT: rebinding is implicit by design

    [[nodiscard]] T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(TaskMemory::Allocate(n * sizeof(T)));
    }
    void deallocate(T* block, std::size_t n) noexcept { TaskMemory::Release(block, n * sizeof(T)); }

    template <class U>
    bool operator==(const TaskAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace Platform::Detail
