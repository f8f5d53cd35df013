// ScaledCopyCache: pictures kept ready at the size and colour they are drawn with, so that a copy made
// the same way frame after frame becomes a plain 1:1 copy. SDL's software renderer pays a lot for what a
// copy asks beyond moving pixels: scaling costs 3 (blended) to 15 (opaque) times an unscaled copy,
// colour modulation sends a copy through its slowest per-pixel loop, and a flip goes through its rotation
// code (figures in docs/performance.md). Drawn through Copy, a request also made in an earlier frame
// (same picture, source rectangle, whole-pixel size, colour, flip) is baked once into a texture of its
// own — drawn by SDL into a target, unblended, as SDL draws a scaled copy anyway (it stretches the
// picture with the texture's sampling into a temporary surface, then blends that with the modulation), so
// the pixels are the ones the direct copy puts down — and from then on drawn 1:1, unmodulated, with the
// request's blend mode. Requests seen only once (an animation scaling a picture, the light pulse's
// changing colours) are drawn directly, as SDL would, and so are copies of fewer than
// MinimumBakedPixels pixels. Such passing requests are many (a few every frame), so they are not kept
// in the table of bakes: a small fixed array of sightings (the request's hash and the frame it was
// last seen in, two per set, the older one replaced) remembers them, and a request whose sighting
// is from an earlier frame is baked. A sighting lost to two newer ones of its set only delays a bake
// by a frame; two requests sharing a 64-bit hash would only bake one a frame early (the bake itself
// is found by the whole key). An opaque picture faded (drawn blended with an alpha below 1) is baked
// without its alpha into a texture with no alpha channel, and the alpha is given as the copy's alpha
// modulation: SDL blends such a copy in one of its fast loops, and every step of a fade reuses the one
// bake.
//
// Pictures are told apart by a serial the cache stores in each SDL texture's user data, so a texture
// destroyed and another made at the same address (a re-upload, an evicted text) never finds the old
// copies. Render targets are never baked (their pixels change while the texture stays). Baked copies
// unused for EvictAfterFrames frames are released (the sweep walks the table only once one of them
// can be that old), and the cache stops baking while it holds its budget (BudgetBytes unless given).
//
//   ScaledCopyCache copies(renderer);
//   copies.Copy({texture, source, color, SDL_BLENDMODE_BLEND, SDL_FLIP_NONE}, target);  // every frame
//   copies.EndFrame();
// Depends on SDL2, FlatTable, RasterClock, DrawRecording, TextureEviction.
#pragma once

#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/sdl/FlatTable.h"

namespace Platform::Sdl {

// Scaled and colour-modulated copies of pictures, baked for one SDL renderer.
class ScaledCopyCache {
public:
    static constexpr int EvictAfterFrames = 600;  // frames unused before release (ten seconds at 60 fps)
    // Copies smaller than this (particles, mostly, whose size and colour change every frame) are drawn
    // directly: SDL draws them in a few microseconds, and remembering each would cost more.
    static constexpr int MinimumBakedPixels = 256;
    static constexpr std::size_t BudgetBytes = std::size_t{48} << 20;  // baked pixels held at most (48 MiB)

    // One copy as the caller would make it with SDL_RenderCopyExF.
    struct Request {
        SDL_Texture* texture = nullptr;
        SDL_Rect source{};
        SDL_Color color{255, 255, 255, 255};  // colour and alpha modulation
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        bool opaque = false;  // the picture has no pixel with alpha below 255
    };

    // Bakes only on SDL's software renderer: a GPU scales and modulates copies for nothing, and a bake
    // there would only add render-target switches. Elsewhere every copy is drawn directly.
    explicit ScaledCopyCache(SDL_Renderer* renderer, std::size_t budgetBytes = BudgetBytes);
    ~ScaledCopyCache();
    ScaledCopyCache(const ScaledCopyCache&) = delete;
    ScaledCopyCache& operator=(const ScaledCopyCache&) = delete;

    // Draws the request onto target on the current render target: 1:1 from a baked copy when there is
    // one (or one is made now), otherwise directly. Timed on the raster clock and recorded.
    void Copy(const Request& request, const SDL_FRect& target);
    // Releases copies unused for EvictAfterFrames frames; call once per frame.
    void EndFrame();
    // Releases every baked copy (after a render-device reset).
    void Clear();

    [[nodiscard]] bool Baking() const { return _baking; }
    // Baked copies held.
    [[nodiscard]] std::size_t Size() const { return _entries.Size(); }
    [[nodiscard]] std::size_t BakedBytes() const { return _bytes; }
    // Copies baked so far.
    [[nodiscard]] std::uint64_t Bakes() const { return _bakes; }

private:
    struct Key {
        std::uint64_t picture = 0;  // the source texture's serial
        SDL_Rect source{};
        int width = 0;
        int height = 0;
        std::uint32_t color = 0;
        std::uint8_t flip = 0;
        bool faded = false;   // an opaque picture baked without alpha, its alpha given when drawn
        bool linear = false;  // the texture's sampling when the bake scales it
        bool operator==(const Key& other) const;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct Entry {
        SDL_Texture* baked = nullptr;
        std::uint64_t lastUsed = 0;
        // The blend mode and alpha modulation last given to the bake (only the cache draws it, and a
        // replay, which makes them unknown): a copy drawn as the one before it sets neither again.
        std::uint64_t stateReplays = 0;  // DrawRecording::ReplayedCalls() when they were set
        SDL_BlendMode blend = SDL_BLENDMODE_NONE;
        Uint8 alpha = 0;
        bool stateKnown = false;
    };
    // A request not baked, last seen in frame seen - 1 (0: an empty way).
    struct Sighting {
        std::uint64_t hash = 0;
        std::uint64_t seen = 0;
    };

    // The texture's serial, given at its first sight; 0 for textures that must not be baked.
    std::uint64_t SerialOf(SDL_Texture* texture);
    [[nodiscard]] SDL_Texture* Bake(const Request& request, const Key& key);
    void DrawDirect(const Request& request, const SDL_FRect& target);
    void DrawBaked(Entry& entry, const Request& request, const SDL_FRect& target, bool faded);
    // Whether the request of that hash was seen in an earlier frame; notes it seen in this one.
    bool SeenInEarlierFrame(std::uint64_t hash);
    void Forget(std::uint64_t hash);

    SDL_Renderer* _renderer;
    std::size_t _budget;
    bool _baking = false;
    // Every copy of a frame is looked up here: a flat table of the bakes, sized for the game's hundred
    // or so (it grows past that if need be).
    static constexpr std::size_t ExpectedBakes = 192;
    FlatTable<Key, Entry, KeyHash> _entries{ExpectedBakes};
    // Room for a few hundred passing requests a frame (32 KiB); a power of two.
    static constexpr std::size_t SightingSets = 1024;
    std::array<Sighting, 2 * SightingSets> _sightings{};
    std::uint64_t _frame = 0;
    std::uint64_t _oldestUse = 0;  // no bake was last used before this frame
    std::uint64_t _nextSerial = 1;
    std::size_t _bytes = 0;
    std::uint64_t _bakes = 0;
};

}  // namespace Platform::Sdl
