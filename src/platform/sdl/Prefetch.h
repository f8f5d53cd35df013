// Prefetch: asks the processor for an object's first cache lines ahead of their use (a hint: it changes
// nothing and costs no wait). The frame's drawing pushes the scene out of the caches between two frames,
// so the loops over nodes and components ask for what the next iterations read while this one works,
// and the loads overlap instead of waiting one after another. Depends on nothing.
#pragma once

#include <cstddef>

namespace Platform::Sdl {

// The object's lines up to its size, at most Lines of them (64-byte lines).
template <std::size_t Lines = 4, class T>
void Prefetch(const T* object) {
    const char* bytes = reinterpret_cast<const char*>(object);
    constexpr std::size_t Count = (sizeof(T) + 63) / 64 < Lines ? (sizeof(T) + 63) / 64 : Lines;
    for (std::size_t line = 0; line < Count; ++line) __builtin_prefetch(bytes + line * 64);
}

}  // namespace Platform::Sdl
