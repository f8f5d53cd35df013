// TileAllocator: the allocator behind every tile the board makes (std::allocate_shared), handing out
// small fixed-size blocks from per-thread free lists. Copying a grid or building a command allocates a
// tile per cell, and the general-purpose heap made that most of a simulated turn's cost. Under
// AddressSanitizer it falls back to the ordinary heap so tile lifetimes stay checked.
#pragma once

#include <cstddef>

namespace Stackrise {

namespace TileMemory {

// A block of at least bytes with the given alignment; blocks too large for the pool come from the heap.
void* Allocate(std::size_t bytes, std::size_t alignment);
// Gives a block back. Any thread may free any block; pooled memory is kept for reuse, never unmapped.
void Deallocate(void* block, std::size_t bytes, std::size_t alignment) noexcept;

}  // namespace TileMemory

// A stateless allocator over TileMemory, for std::allocate_shared<Tile>.
template <class T>
struct TileAllocator {
    using value_type = T;

    TileAllocator() = default;
    template <class U>
    TileAllocator(const TileAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) { return static_cast<T*>(TileMemory::Allocate(n * sizeof(T), alignof(T))); }
    void deallocate(T* block, std::size_t n) noexcept {
        TileMemory::Deallocate(block, n * sizeof(T), alignof(T));
    }

    template <class U>
    friend bool operator==(const TileAllocator&, const TileAllocator<U>&) {
        return true;
    }
};

}  // namespace Stackrise
