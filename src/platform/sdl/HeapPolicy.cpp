// The allocator's thresholds for big blocks; see HeapPolicy.h.
#include "platform/sdl/HeapPolicy.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Platform::Sdl {

bool ApplyHeapPolicy() {
#if defined(__GLIBC__)
    // mallopt answers 1 when it took the setting. Setting either threshold also stops glibc moving them.
    return mallopt(M_MMAP_THRESHOLD, static_cast<int>(LargestHeapBlock)) == 1 &&
           mallopt(M_TRIM_THRESHOLD, static_cast<int>(HeapSlack)) == 1;
#else
    return false;
#endif
}

}  // namespace Platform::Sdl
