// Copies baked at the size and colour they are drawn with; see ScaledCopyCache.h.
#include "platform/sdl/ScaledCopyCache.h"

#include "platform/sdl/DrawRecording.h"
#include "platform/sdl/RasterClock.h"
#include "platform/sdl/RendererKind.h"
#include "platform/sdl/TextureEviction.h"

namespace Platform::Sdl {
namespace {

constexpr std::uintptr_t NeverBaked = ~std::uintptr_t{0};  // the user data of render targets

std::uint32_t Pack(SDL_Color color) {
    return static_cast<std::uint32_t>(color.r) << 24 | static_cast<std::uint32_t>(color.g) << 16 |
           static_cast<std::uint32_t>(color.b) << 8 | color.a;
}

bool White(SDL_Color color) {
    return color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255;
}

// The whole pixels SDL's software renderer covers for a float target: it truncates position and size.
int Whole(float length) {
    return static_cast<int>(length);
}

}  // namespace

bool ScaledCopyCache::Key::operator==(const Key& other) const {
    return picture == other.picture && source.x == other.source.x && source.y == other.source.y &&
           source.w == other.source.w && source.h == other.source.h && width == other.width &&
           height == other.height && color == other.color && flip == other.flip && faded == other.faded &&
           linear == other.linear;
}

std::size_t ScaledCopyCache::KeyHash::operator()(const Key& key) const {
    std::uint64_t hash = key.picture * 0x9E3779B97F4A7C15ull;
    const std::uint64_t fields[] = {static_cast<std::uint64_t>(static_cast<std::uint32_t>(key.source.x)) << 32 |
                                        static_cast<std::uint32_t>(key.source.y),
                                    static_cast<std::uint64_t>(static_cast<std::uint32_t>(key.source.w)) << 32 |
                                        static_cast<std::uint32_t>(key.source.h),
                                    static_cast<std::uint64_t>(static_cast<std::uint32_t>(key.width)) << 32 |
                                        static_cast<std::uint32_t>(key.height),
                                    static_cast<std::uint64_t>(key.color) << 8 | key.flip << 2 | (key.faded ? 2u : 0u) |
                                        (key.linear ? 1u : 0u)};
    for (const std::uint64_t field : fields) hash = (hash ^ field) * 0xFF51AFD7ED558CCDull;
    return static_cast<std::size_t>(hash ^ hash >> 31);
}

ScaledCopyCache::ScaledCopyCache(SDL_Renderer* renderer, std::size_t budgetBytes)
    : _renderer(renderer), _budget(budgetBytes), _baking(IsSoftwareRenderer(renderer)) {}

ScaledCopyCache::~ScaledCopyCache() {
    Clear();
}

std::uint64_t ScaledCopyCache::SerialOf(SDL_Texture* texture) {
    const auto stored = reinterpret_cast<std::uintptr_t>(SDL_GetTextureUserData(texture));
    if (stored == NeverBaked) return 0;
    if (stored != 0) return stored;
    int access = 0;
    if (SDL_QueryTexture(texture, nullptr, &access, nullptr, nullptr) != 0 || access != SDL_TEXTUREACCESS_STATIC) {
        SDL_SetTextureUserData(texture, reinterpret_cast<void*>(NeverBaked));
        return 0;
    }
    const std::uint64_t serial = _nextSerial++;
    SDL_SetTextureUserData(texture, reinterpret_cast<void*>(static_cast<std::uintptr_t>(serial)));
    return serial;
}

void ScaledCopyCache::Copy(const Request& request, const SDL_FRect& target) {
    const int width = Whole(target.w);
    const int height = Whole(target.h);
    if (width <= 0 || height <= 0 || request.source.w <= 0 || request.source.h <= 0) return;
    const bool plain = White(request.color) && request.flip == SDL_FLIP_NONE;
    const bool unscaled = width == request.source.w && height == request.source.h;
    const bool small = width * height < MinimumBakedPixels;
    const std::uint64_t picture = !_baking || small || (plain && unscaled) ? 0 : SerialOf(request.texture);
    if (picture == 0) {  // already a plain copy, or a picture that changes under its texture
        DrawDirect(request, target);
        return;
    }
    SDL_ScaleMode scale = SDL_ScaleModeLinear;
    SDL_GetTextureScaleMode(request.texture, &scale);
    const bool faded = request.opaque && request.blend == SDL_BLENDMODE_BLEND && request.color.a < 255;
    SDL_Color baked = request.color;
    if (faded) baked.a = 255;  // the fade's alpha is given at each copy
    const Key key{picture, request.source, width, height, Pack(baked), static_cast<std::uint8_t>(request.flip),
                  faded, scale != SDL_ScaleModeNearest};
    const std::size_t hash = KeyHash{}(key);
    if (Entry* entry = _entries.Find(key, hash); entry != nullptr) {
        entry->lastUsed = _frame;
        DrawBaked(*entry, request, target, faded);
        return;
    }
    SDL_Texture* made = SeenInEarlierFrame(hash) ? Bake(request, key) : nullptr;
    if (made == nullptr) {  // a first sight, or no room: drawn directly (and tried again next frame)
        DrawDirect(request, target);
        return;
    }
    Forget(hash);  // released one day, it waits two frames again
    Entry* const entry = _entries.TryEmplace(key, Entry{made, _frame}, hash).first;
    DrawBaked(*entry, request, target, faded);
}

bool ScaledCopyCache::SeenInEarlierFrame(std::uint64_t hash) {
    Sighting* const set = &_sightings[(hash & (SightingSets - 1)) * 2];
    const std::uint64_t now = _frame + 1;
    for (Sighting* way = set; way != set + 2; ++way) {
        if (way->seen != 0 && way->hash == hash) {
            const bool earlier = way->seen < now;
            way->seen = now;
            return earlier;
        }
    }
    Sighting& older = set[0].seen <= set[1].seen ? set[0] : set[1];
    older = Sighting{hash, now};
    return false;
}

void ScaledCopyCache::Forget(std::uint64_t hash) {
    Sighting* const set = &_sightings[(hash & (SightingSets - 1)) * 2];
    for (Sighting* way = set; way != set + 2; ++way) {
        if (way->hash == hash) *way = Sighting{};
    }
}

SDL_Texture* ScaledCopyCache::Bake(const Request& request, const Key& key) {
    const std::size_t bytes = static_cast<std::size_t>(key.width) * static_cast<std::size_t>(key.height) * 4u;
    if (_bytes + bytes > _budget) return nullptr;
    RasterClock::Scope raster;  // making the pixels, memory included, is the rasteriser's work
    // Without an alpha channel, a copy with alpha modulation takes SDL's fast constant-alpha blend.
    const Uint32 format = key.faded ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
    SDL_Texture* baked = SDL_CreateTexture(_renderer, format, SDL_TEXTUREACCESS_TARGET, key.width, key.height);
    if (baked == nullptr) return nullptr;  // drawn directly, as before
    SDL_SetTextureUserData(baked, reinterpret_cast<void*>(NeverBaked));
    SDL_SetTextureScaleMode(baked, SDL_ScaleModeNearest);

    // Draw the request into it as SDL would draw it onto the frame, unblended over transparent black, so
    // the texture holds the sampled and modulated source pixels that the blend then puts down. A bake is
    // not recorded: a replay finds the baked texture made, as the frames after it do.
    SDL_Texture* const previous = SDL_GetRenderTarget(_renderer);
    SDL_Rect clip{};
    SDL_RenderGetClipRect(_renderer, &clip);
    const bool clipped = SDL_RenderIsClipEnabled(_renderer) == SDL_TRUE;
    SDL_Color draw{};
    SDL_GetRenderDrawColor(_renderer, &draw.r, &draw.g, &draw.b, &draw.a);
    const SDL_FRect whole{0.0f, 0.0f, static_cast<float>(key.width), static_cast<float>(key.height)};
    SDL_SetRenderTarget(_renderer, baked);
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
    SDL_RenderClear(_renderer);
    SDL_SetTextureBlendMode(request.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(request.texture, request.color.r, request.color.g, request.color.b);
    SDL_SetTextureAlphaMod(request.texture, key.faded ? 255 : request.color.a);
    if (request.flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(_renderer, request.texture, &request.source, &whole);
    else
        SDL_RenderCopyExF(_renderer, request.texture, &request.source, &whole, 0.0, nullptr, request.flip);
    SDL_SetRenderTarget(_renderer, previous);
    SDL_RenderSetClipRect(_renderer, clipped ? &clip : nullptr);
    SDL_SetRenderDrawColor(_renderer, draw.r, draw.g, draw.b, draw.a);
    _bytes += bytes;
    ++_bakes;
    return baked;
}

void ScaledCopyCache::DrawDirect(const Request& request, const SDL_FRect& target) {
    SDL_SetTextureBlendMode(request.texture, request.blend);
    SDL_SetTextureColorMod(request.texture, request.color.r, request.color.g, request.color.b);
    SDL_SetTextureAlphaMod(request.texture, request.color.a);
    // The flip-free copy takes SDL's plain (scaled) blit; the flipping one goes through its rotation code.
    {
        RasterClock::Scope raster;
        if (request.flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(_renderer, request.texture, &request.source, &target);
        else
            SDL_RenderCopyExF(_renderer, request.texture, &request.source, &target, 0.0, nullptr, request.flip);
    }
    if (DrawRecording::Recording())
        DrawRecording::Add({request.flip == SDL_FLIP_NONE ? DrawCall::Op::Copy : DrawCall::Op::CopyFlipped,
                            request.texture, request.source, target, request.color, request.blend, request.flip,
                            {}, {}});
}

void ScaledCopyCache::DrawBaked(Entry& entry, const Request& request, const SDL_FRect& target, bool faded) {
    SDL_Texture* const baked = entry.baked;
    const SDL_Rect whole{0, 0, Whole(target.w), Whole(target.h)};
    const Uint8 alpha = faded ? request.color.a : 255;
    const std::uint64_t replays = DrawRecording::ReplayedCalls();
    if (!entry.stateKnown || entry.stateReplays != replays || entry.blend != request.blend || entry.alpha != alpha) {
        SDL_SetTextureBlendMode(baked, request.blend);
        SDL_SetTextureAlphaMod(baked, alpha);
        entry = Entry{baked, entry.lastUsed, replays, request.blend, alpha, true};
    }
    {
        RasterClock::Scope raster;
        SDL_RenderCopyF(_renderer, baked, &whole, &target);
    }
    if (DrawRecording::Recording())
        DrawRecording::Add({DrawCall::Op::Copy, baked, whole, target, SDL_Color{255, 255, 255, alpha}, request.blend,
                            SDL_FLIP_NONE, {}, {}});
}

void ScaledCopyCache::EndFrame() {
    if (++_frame % SweepEveryFrames != 0) return;
    // Nothing can have aged enough before EvictAfterFrames have passed since the oldest use the last
    // walk left (bakes made since are newer): most sweeps end here.
    if (!SweepDue(_frame, _oldestUse, EvictAfterFrames)) return;
    // At most EvictionsPerSweep bakes go in one sweep (a view gone for ten seconds leaves its bakes
    // together); the ones kept set the next walk.
    EvictionSweep sweep(_frame, EvictAfterFrames, EvictionsPerSweep);
    _entries.EraseIf([this, &sweep](const Key& key, Entry& entry) {
        if (!sweep.Evicts(entry.lastUsed)) return false;
        _bytes -= static_cast<std::size_t>(key.width) * static_cast<std::size_t>(key.height) * 4u;
        SDL_DestroyTexture(entry.baked);
        return true;
    });
    _oldestUse = sweep.OldestKept();
}

void ScaledCopyCache::Clear() {
    _entries.ForEach([](const Key&, Entry& entry) { SDL_DestroyTexture(entry.baked); });
    _entries.Clear();
    _sightings.fill(Sighting{});
    _bytes = 0;
    _oldestUse = _frame;
}

}  // namespace Platform::Sdl
