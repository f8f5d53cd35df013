// EvictUnusedTextures: the one sweep of the renderer's frame-stamped texture caches (uploaded engine
// textures, rasterised texts) — entries whose lastUsed frame is more than maxAge frames old have their
// SDL texture destroyed (after onEvict sees it) and are removed. The caches sweep every SweepEveryFrames
// frames, not every frame: a sweep walks every entry (a hundred texts after the loading frame), and an
// unused copy living a few frames longer costs nothing. A sweep destroys at most EvictionsPerSweep
// textures, the rest waiting for the next ones: 120 frames after the loading frame every text it
// rasterised for views still hidden grows old at once, and destroying them together took one frame
// 70 us (a baked background's pixels, far more). Depends on SDL2.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace Platform::Sdl {

inline constexpr std::uint64_t SweepEveryFrames = 16;
inline constexpr int EvictionsPerSweep = 8;

template <class Map, class OnEvict>
void EvictUnusedTextures(Map& entries, std::uint64_t frame, int maxAge, OnEvict onEvict) {
    int evicted = 0;
    for (auto it = entries.begin(); it != entries.end() && evicted < EvictionsPerSweep;) {
        if (frame - it->second.lastUsed > static_cast<std::uint64_t>(maxAge)) {
            ++evicted;
            onEvict(it->second.texture);
            if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Platform::Sdl
