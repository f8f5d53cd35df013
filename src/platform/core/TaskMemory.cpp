// The size-class free lists of TaskMemory; see TaskMemory.h.
#include "platform/core/TaskMemory.h"

#include <array>

namespace Platform::Detail {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooling = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooling = false;
#else
constexpr bool kPooling = true;
#endif
#else
constexpr bool kPooling = true;
#endif

// Every pooled block is a multiple of kStep, so the heap's alignment for new is kept.
static_assert(TaskMemory::kStep % alignof(std::max_align_t) == 0);

struct FreeBlock {
    FreeBlock* next;
};

constexpr std::size_t kClasses = TaskMemory::kLargestPooled / TaskMemory::kStep;

// One thread's free blocks. Plain thread-local values (nothing to destroy), so a frame ended while the
// thread's other objects are being destroyed can still be given back: once the reaper has returned the
// kept blocks to the heap, every later block goes straight to the heap too.
thread_local std::array<FreeBlock*, kClasses> t_heads{};
thread_local std::size_t t_kept = 0;
thread_local bool t_reaped = false;

struct Reaper {
    void Arm() const noexcept {}
    Reaper() = default;
    Reaper(const Reaper&) = delete;
    Reaper& operator=(const Reaper&) = delete;
    ~Reaper() {
        t_reaped = true;
        for (FreeBlock*& head : t_heads) {
            while (head != nullptr) {
                FreeBlock* block = head;
                head = block->next;
                ::operator delete(block);
            }
        }
        t_kept = 0;
    }
};

// The class of a request: 0 for 1..64 bytes, 1 for 65..128, ...
std::size_t ClassOf(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / TaskMemory::kStep;
}

}  // namespace

void* TaskMemory::Allocate(std::size_t size) {
    if (!kPooling || size > kLargestPooled) return ::operator new(size);
    const std::size_t index = ClassOf(size);
    if (FreeBlock* block = t_heads[index]) {
        t_heads[index] = block->next;
        --t_kept;
        return block;
    }
    return ::operator new((index + 1) * kStep);
}

void TaskMemory::Release(void* block, std::size_t size) noexcept {
    if (block == nullptr) return;
    if (!kPooling || size > kLargestPooled || t_reaped) {
        ::operator delete(block);
        return;
    }
    // The reaper is made with the thread's first kept block and gives the blocks back when it ends.
    thread_local const Reaper reaper;
    reaper.Arm();
    auto* free = static_cast<FreeBlock*>(block);
    const std::size_t index = ClassOf(size);
    free->next = t_heads[index];
    t_heads[index] = free;
    ++t_kept;
}

bool TaskMemory::Pooling() noexcept {
    return kPooling;
}

std::size_t TaskMemory::KeptBlocks() noexcept {
    return t_kept;
}

}  // namespace Platform::Detail
