// ApplyHeapPolicy: how the C library's allocator treats the big blocks of pixels the renderer makes and
// releases while the game runs (baked copies, texts, uploaded pictures, SDL's scaling surfaces). glibc
// serves a block above its mmap threshold (128 KiB at start) with a mapping of its own, unmapped when
// released, and hands the free top of its heap back to the system once it passes its trim threshold;
// either way a system call gives the pages back one by one in the frame that releases the block (the
// last of three 124 x 998 bakes released 1.6 MiB of heap top in one brk: that frame stalled 343 us). glibc
// raises both thresholds by itself as big blocks are released (to the largest released, and twice
// that), so it is the first releases of a run that pay. The policy sets them at start-up to where they
// stand once a full-screen picture has been released: blocks up to LargestHeapBlock come from the heap
// and go back to it, and up to HeapSlack free bytes stay at its top for the next ones. Nothing is held
// beyond what the process used: released blocks serve later ones, and a top past HeapSlack is still
// returned. Another C library is left as it is. Depends on the C library only.
#pragma once

#include <cstddef>

namespace Platform::Sdl {

inline constexpr std::size_t LargestHeapBlock = std::size_t{4} << 20;  // a 720 x 1280 picture and more
inline constexpr std::size_t HeapSlack = 2 * LargestHeapBlock;

// Sets the allocator's thresholds (once is enough; again does no harm). False where they cannot be
// set: not glibc, or an allocator of its own (a sanitizer's).
bool ApplyHeapPolicy();

}  // namespace Platform::Sdl
