// EvictUnusedTextures: the one sweep of the renderer's frame-stamped texture caches (uploaded engine
// textures, rasterised texts) — entries whose lastUsed frame is more than maxAge frames old have their
// SDL texture destroyed (after onEvict sees it) and are removed. The caches sweep every SweepEveryFrames
// frames, not every frame: a sweep walks every entry (a hundred texts after the loading frame), and an
// unused copy living a few frames longer costs nothing. Depends on SDL2.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace Platform::Sdl {

inline constexpr std::uint64_t SweepEveryFrames = 16;

template <class Map, class OnEvict>
void EvictUnusedTextures(Map& entries, std::uint64_t frame, int maxAge, OnEvict onEvict) {
    for (auto it = entries.begin(); it != entries.end();) {
        if (frame - it->second.lastUsed > static_cast<std::uint64_t>(maxAge)) {
            onEvict(it->second.texture);
            if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Platform::Sdl
