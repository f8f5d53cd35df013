// How the renderer's frame-stamped caches (uploaded engine textures, baked copies, rasterised texts) let
// their textures go. An entry unused for more than maxAge frames goes, at most a few per sweep: 120
// frames after the loading frame every text it rasterised for views still hidden grows old at once, and
// destroying them together took one frame 70 us (a baked background's pixels, far more). A sweep also
// learns the oldest use among the entries it kept: until that is maxAge frames old (SweepDue) nothing can
// be released, and a cache may skip the walk. EvictionSweep makes those decisions for any container;
// EvictUnusedTextures walks a map with it. The maps sweep every SweepEveryFrames frames, not every
// frame: a walk reads every entry (a hundred texts after the loading frame), and an unused copy living a
// few frames longer costs nothing. Depends on SDL2.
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

// One sweep's decisions, entry by entry: an entry unused for more than maxAge frames goes while fewer
// than `limit` have gone; the others are kept, and the oldest use among them is remembered.
class EvictionSweep {
public:
    EvictionSweep(std::uint64_t frame, int maxAge, int limit) : _frame(frame), _maxAge(maxAge), _limit(limit) {}

    // True when the entry last used in frame lastUsed goes now (counted); false when it is kept.
    bool Evicts(std::uint64_t lastUsed) {
        if (_evicted < _limit && SweepDue(_frame, lastUsed, _maxAge)) {
            ++_evicted;
            return true;
        }
        _oldestKept = std::min(_oldestKept, lastUsed);
        return false;
    }
    // The oldest lastUsed among the entries kept (the sweep's frame when none was).
    [[nodiscard]] std::uint64_t OldestKept() const { return _oldestKept; }

private:
    std::uint64_t _frame;
    int _maxAge;
    int _limit;
    int _evicted = 0;
    std::uint64_t _oldestKept = _frame;
};

// Releases up to EvictionsPerSweep entries of the map unused for more than maxAge frames (onEvict sees
// each texture before it is destroyed); answers the oldest lastUsed among the entries kept (frame
// when none is kept).
template <class Map, class OnEvict>
std::uint64_t EvictUnusedTextures(Map& entries, std::uint64_t frame, int maxAge, OnEvict onEvict) {
    EvictionSweep sweep(frame, maxAge, EvictionsPerSweep);
    for (auto it = entries.begin(); it != entries.end();) {
        if (!sweep.Evicts(it->second.lastUsed)) {
            ++it;
            continue;
        }
        onEvict(it->second.texture);
        if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
        it = entries.erase(it);
    }
    return sweep.OldestKept();
}

}  // namespace Platform::Sdl
