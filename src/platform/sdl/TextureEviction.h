// How the renderer's frame-stamped caches (uploaded engine textures, baked copies; rasterised texts go
// one a frame, TextRenderer.h) let their textures go. EvictUnusedTextures sweeps a map: entries whose lastUsed frame is more than
// maxAge frames old have their SDL texture destroyed (after onEvict sees it) and are removed. The
// caches sweep every SweepEveryFrames frames, not every frame: a sweep walks every entry (a hundred
// texts after the loading frame), and an unused copy living a few frames longer costs nothing. A sweep
// destroys at most EvictionsPerSweep textures, the rest waiting for the next ones: 120 frames after the
// loading frame every text it rasterised for views still hidden grows old at once, and destroying them
// together took one frame 70 us (a baked background's pixels, far more). A sweep answers the oldest use
// among the entries it kept: until that is maxAge frames old (SweepDue) nothing can be released, and a
// cache may skip the walk. Depends on SDL2.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstdint>

namespace Platform::Sdl {

inline constexpr std::uint64_t SweepEveryFrames = 16;
inline constexpr int EvictionsPerSweep = 8;

// Whether an entry can have been unused for more than maxAge frames, none having been used before
// oldestUse.
inline bool SweepDue(std::uint64_t frame, std::uint64_t oldestUse, int maxAge) {
    return frame - oldestUse > static_cast<std::uint64_t>(maxAge);
}

// Releases up to EvictionsPerSweep entries of the map unused for more than maxAge frames (onEvict sees
// each texture before it is destroyed); answers the oldest lastUsed among the entries kept (frame
// when none is kept).
template <class Map, class OnEvict>
std::uint64_t EvictUnusedTextures(Map& entries, std::uint64_t frame, int maxAge, OnEvict onEvict) {
    int evicted = 0;
    std::uint64_t oldest = frame;
    for (auto it = entries.begin(); it != entries.end();) {
        if (evicted == EvictionsPerSweep || !SweepDue(frame, it->second.lastUsed, maxAge)) {
            oldest = std::min(oldest, it->second.lastUsed);
            ++it;
            continue;
        }
        ++evicted;
        onEvict(it->second.texture);
        if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
        it = entries.erase(it);
    }
    return oldest;
}

}  // namespace Platform::Sdl
