// Fixed-size block pool: per-thread free lists, then the unused rest of the thread's newest chunk. Chunks
// live until the process ends (kept in a registry that is never destroyed, so a tile released during
// static destruction, or on another thread than the one that made it, still returns its block to valid
// memory).
#include "board/TileAllocator.h"

#include <memory>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define STACKRISE_TILE_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define STACKRISE_TILE_POOL 0
#endif
#endif
#ifndef STACKRISE_TILE_POOL
#define STACKRISE_TILE_POOL 1
#endif

namespace Stackrise::TileMemory {

namespace {

constexpr std::size_t kBlockSize = 64;  // bytes: a tile with its shared_ptr control block takes about 32
constexpr std::size_t kBlockAlignment = alignof(std::max_align_t);  // bytes
constexpr std::size_t kBlocksPerChunk = 256;  // blocks fetched at once when a thread's blocks run out

struct FreeBlock {
    FreeBlock* next;
};

struct alignas(kBlockAlignment) Block {
    std::byte bytes[kBlockSize];
};

// Owner of every chunk. Deliberately immortal (never destroyed): blocks can be freed until the very
// end of the process.
struct ChunkRegistry {
    std::mutex mutex;
    std::vector<std::unique_ptr<Block[]>> chunks;
};

ChunkRegistry& Registry() {
    static ChunkRegistry& registry = *new ChunkRegistry;
    return registry;
}

thread_local FreeBlock* freeList = nullptr;
// The part of this thread's newest chunk never handed out yet: blocks are taken from it one by one,
// so a fresh chunk is neither cleared nor linked up front and its memory is touched only as it is used.
thread_local Block* unusedBegin = nullptr;
thread_local Block* unusedEnd = nullptr;

void FreshChunk() {
    // Uninitialised on purpose: every block is written by its tile before it is read.
    auto chunk = std::make_unique_for_overwrite<Block[]>(kBlocksPerChunk);
    Block* blocks = chunk.get();
    {
        std::lock_guard lock(Registry().mutex);
        Registry().chunks.push_back(std::move(chunk));
    }
    unusedBegin = blocks;
    unusedEnd = blocks + kBlocksPerChunk;
}

bool Pooled(std::size_t bytes, std::size_t alignment) {
    return STACKRISE_TILE_POOL && bytes <= kBlockSize && alignment <= kBlockAlignment;
}

}  // namespace

void* Allocate(std::size_t bytes, std::size_t alignment) {
    if (!Pooled(bytes, alignment)) return ::operator new(bytes, std::align_val_t(alignment));
    if (FreeBlock* block = freeList) {
        freeList = block->next;
        return block;
    }
    if (unusedBegin == unusedEnd) FreshChunk();
    return unusedBegin++;
}

void Deallocate(void* block, std::size_t bytes, std::size_t alignment) noexcept {
    if (!Pooled(bytes, alignment)) {
        ::operator delete(block, std::align_val_t(alignment));
        return;
    }
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = freeList;
    freeList = freed;
}

}  // namespace Stackrise::TileMemory
