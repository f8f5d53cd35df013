// CountingNew: replaces the global operator new and delete of the program that includes it with
// versions that count every allocation, so a test or bench can check that warmed-up code allocates
// nothing (the aligned and nothrow forms route here through the standard library's defaults). Include
// it in exactly one source file of a program: replacement functions cannot be inline.
//
// The address sanitizer owns operator new in its builds; there nothing is replaced, Counts is false and
// Allocations() stays 0, so callers skip or report the count only when Counts is true.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace CountingNew {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool Counts = false;
#else
inline constexpr bool Counts = true;
#endif

// Allocations made through operator new since the program started.
inline std::atomic<long> allocationCount{0};

[[nodiscard]] inline long Allocations() {
    return allocationCount.load(std::memory_order_relaxed);
}

}  // namespace CountingNew

#if !defined(__SANITIZE_ADDRESS__)
// The replacements pair malloc with free, which the compiler cannot see through inlined new-expressions
// anywhere in the including file.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    CountingNew::allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
#endif
