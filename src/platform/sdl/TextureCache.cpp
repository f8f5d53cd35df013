// Uploaded copies of engine textures; see TextureCache.h.
#include "platform/sdl/TextureCache.h"

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/render/Texture.h"
#include "platform/sdl/Prefetch.h"
#include "platform/sdl/TextureEviction.h"

namespace Platform::Sdl {
namespace {

// Returns a texture the caller must destroy, or nullptr when the image is empty or SDL cannot
// create one.
SDL_Texture* Upload(SDL_Renderer* renderer, const Texture& texture) {
    const Image& image = texture.Pixels();
    if (image.width <= 0 || image.height <= 0) return nullptr;
    SDL_Texture* uploaded = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                              image.width, image.height);
    if (uploaded == nullptr) return nullptr;
    // Both buffers are tightly packed rows of four bytes a pixel, hence the pitch of width * 4 on
    // each side.
    std::vector<std::uint8_t> argb(image.pixels.size());
    SDL_ConvertPixels(image.width, image.height, SDL_PIXELFORMAT_RGBA32, image.pixels.data(), image.width * 4,
                      SDL_PIXELFORMAT_ARGB8888, argb.data(), image.width * 4);
    SDL_UpdateTexture(uploaded, nullptr, argb.data(), image.width * 4);
    SDL_SetTextureBlendMode(uploaded, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(
        uploaded, texture.Filter() == TextureFilter::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    return uploaded;
}

}  // namespace

// The copies belong to the SDL renderer, which frees its textures when destroyed, so the cache has
// to go first.
TextureCache::~TextureCache() {
    Clear();
}

// The later stamp wins because EndFrame stamps resident entries directly: a slot last hit in frame
// 50 must not pull an entry stamped in frame 120 back.
void TextureCache::HandOver(const RecentSlot& slot) {
    if (slot.entry != nullptr && slot.lastUsed > slot.entry->lastUsed) slot.entry->lastUsed = slot.lastUsed;
}

void TextureCache::Retire(RecentSlot& slot) {
    HandOver(slot);
    slot = {};
}

// Ids 5 and 261 share slot 5, so the previous occupant's stamp is handed over before the slot is
// overwritten.
SDL_Texture* TextureCache::Remember(RecentSlot& slot, std::uint64_t id, Entry& entry) {
    Retire(slot);
    slot = {id, entry.revision, entry.lastUsed, entry.facts, &entry};
    _last = entry.facts;
    return entry.texture;
}

SDL_Texture* TextureCache::Get(const Texture& texture) {
    const std::uint64_t id = texture.Id();
    RecentSlot& recent = SlotOf(id);
    // An empty slot also has id 0, so the entry pointer is what tells it from a real one. A
    // refused texture hits here too and answers nullptr.
    if (recent.entry != nullptr && recent.id == id && recent.revision == texture.Revision()) {
        recent.lastUsed = _frame;
        _last = recent.facts;
        return recent.facts.texture;
    }
    auto found = _entries.find(id);
    if (found != _entries.end() && found->second.revision == texture.Revision()) {
        found->second.lastUsed = _frame;
        return Remember(recent, id, found->second);
    }
    // Otherwise Remember would hand the stamp to a freed map node. A slot held by another id
    // stays, for Remember to retire.
    if (recent.id == id) recent = {};  // it names the entry erased below
    // The facts go with the old copy, since SDL may give a later texture the same address.
    if (found != _entries.end()) {
        _facts.erase(found->second.texture);
        if (found->second.texture != nullptr) SDL_DestroyTexture(found->second.texture);
        _entries.erase(found);
    }
    SDL_Texture* uploaded = Upload(_renderer, texture);
    ++_uploads;
    const Image& image = texture.Pixels();
    bool opaque = uploaded != nullptr;
    // Byte 3 of each RGBA pixel is its alpha; the scan stops at the first one below 255.
    for (std::size_t i = 3; opaque && i < image.pixels.size(); i += 4) opaque = image.pixels[i] == 255;
    const Facts facts = uploaded != nullptr ? Facts{uploaded, image.width, image.height, opaque} : Facts{};
    if (uploaded != nullptr) {
        _facts[uploaded] = facts;
    } else {
        Log::Warning("RENDER: texture '" + texture.Name() + "' cannot be uploaded (" + SDL_GetError() +
                     ") -> not drawn");
    }
    // A refused texture is remembered too (as nullptr), so the warning is not repeated every frame.
    Entry& entry = _entries[id] = Entry{uploaded, texture.Revision(), _frame, facts};
    return Remember(recent, id, entry);
}

// Null is never a key in the map, so it falls through to empty facts.
TextureCache::Facts TextureCache::FactsOf(SDL_Texture* texture) const {
    if (texture != nullptr && texture == _last.texture) return _last;
    if (const auto found = _facts.find(texture); found != _facts.end()) return found->second;
    Facts facts{texture};
    if (texture != nullptr) SDL_QueryTexture(texture, nullptr, nullptr, &facts.width, &facts.height);
    return facts;
}

void TextureCache::PrefetchSlot(const Texture& texture) const {
    Prefetch(&_recent[texture.Id() & (RecentSlots - 1)]);
}

// The list holds weak pointers, so being resident does not keep an engine texture alive; once it
// is gone, its copy ages out like the others.
void TextureCache::KeepResident(const std::vector<std::shared_ptr<const Texture>>& textures) {
    _resident.clear();
    for (const auto& texture : textures) {
        if (texture == nullptr) continue;
        (void)Get(*texture);
        _resident.emplace_back(texture->Id(), texture);
    }
}

void TextureCache::EndFrame() {
    // Stamping every 60 frames keeps a resident entry's age at 60 or less in a sweep, against the
    // limit of 600.
    if (_frame % ResidentStampFrames == 0) {
        std::erase_if(_resident, [](const auto& resident) { return resident.second.expired(); });
        for (const auto& [id, texture] : _resident) {
            if (auto found = _entries.find(id); found != _entries.end()) found->second.lastUsed = _frame;
        }
    }
    // The sweep runs on the new frame number: an entry last used in frame 1000 is first old enough
    // at 1601 and goes in the sweep at 1616, or later if eight others go first.
    if (++_frame % SweepEveryFrames != 0) return;
    for (const RecentSlot& slot : _recent) HandOver(slot);  // the sweep reads the entries' stamps
    bool evicted = false;
    EvictUnusedTextures(_entries, _frame, EvictAfterFrames, [this, &evicted](SDL_Texture* texture) {
        _facts.erase(texture);
        evicted = true;
    });
    // All stamps were handed over above, so emptying every slot loses nothing and the next Get
    // refills from the map.
    if (evicted) {
        _recent.fill({});  // an evicted entry's slot must not be followed
        _last = {};
    }
}

// Refused entries are dropped as well, so those textures are tried again at their next Get.
void TextureCache::Clear() {
    for (auto& [id, entry] : _entries) {
        if (entry.texture != nullptr) SDL_DestroyTexture(entry.texture);
    }
    _entries.clear();
    _facts.clear();
    _recent.fill({});
    _last = {};
    // The resident list stays: the renderer hands it again (KeepResident) at its next frame.
}

}  // namespace Platform::Sdl
