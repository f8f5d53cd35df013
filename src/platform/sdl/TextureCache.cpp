// Uploaded copies of engine textures; see TextureCache.h.
#include "platform/sdl/TextureCache.h"

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/render/Texture.h"
#include "platform/sdl/TextureEviction.h"

namespace Platform::Sdl {
namespace {

SDL_Texture* Upload(SDL_Renderer* renderer, const Texture& texture) {
    const Image& image = texture.Pixels();
    if (image.width <= 0 || image.height <= 0) return nullptr;
    SDL_Texture* uploaded = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                              image.width, image.height);
    if (uploaded == nullptr) return nullptr;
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

TextureCache::~TextureCache() {
    Clear();
}

SDL_Texture* TextureCache::Get(const Texture& texture) {
    RecentSlot& recent = _recent[texture.Id() & (RecentSlots - 1)];
    if (recent.entry != nullptr && recent.id == texture.Id() && recent.entry->revision == texture.Revision()) {
        recent.entry->lastUsed = _frame;
        return recent.entry->texture;
    }
    auto found = _entries.find(texture.Id());
    if (found != _entries.end() && found->second.revision == texture.Revision()) {
        found->second.lastUsed = _frame;
        recent = {texture.Id(), &found->second};
        return found->second.texture;
    }
    if (found != _entries.end()) {
        _opaque.erase(found->second.texture);
        if (found->second.texture != nullptr) SDL_DestroyTexture(found->second.texture);
        _entries.erase(found);
    }
    SDL_Texture* uploaded = Upload(_renderer, texture);
    ++_uploads;
    const auto& pixels = texture.Pixels().pixels;
    bool opaque = uploaded != nullptr;
    for (std::size_t i = 3; opaque && i < pixels.size(); i += 4) opaque = pixels[i] == 255;
    if (opaque) _opaque.insert(uploaded);
    if (uploaded == nullptr) {
        Log::Warning("RENDER: texture '" + texture.Name() + "' cannot be uploaded (" + SDL_GetError() +
                     ") -> not drawn");
    }
    // A refused texture is remembered too (as nullptr), so the warning is not repeated every frame.
    Entry& entry = _entries[texture.Id()] = Entry{uploaded, texture.Revision(), _frame};
    recent = {texture.Id(), &entry};  // the slot of this id held the erased entry, if any
    return uploaded;
}

void TextureCache::KeepResident(const std::vector<std::shared_ptr<const Texture>>& textures) {
    _resident.clear();
    for (const auto& texture : textures) {
        if (texture == nullptr) continue;
        (void)Get(*texture);
        _resident.emplace_back(texture->Id(), texture);
    }
}

void TextureCache::EndFrame() {
    if (_frame % ResidentStampFrames == 0) {
        std::erase_if(_resident, [](const auto& resident) { return resident.second.expired(); });
        for (const auto& [id, texture] : _resident) {
            if (auto found = _entries.find(id); found != _entries.end()) found->second.lastUsed = _frame;
        }
    }
    if (++_frame % SweepEveryFrames != 0) return;
    EvictUnusedTextures(_entries, _frame, EvictAfterFrames, [this](SDL_Texture* texture) {
        _opaque.erase(texture);
        _recent.fill({});  // an evicted entry's slot must not be followed
    });
}

void TextureCache::Clear() {
    for (auto& [id, entry] : _entries) {
        if (entry.texture != nullptr) SDL_DestroyTexture(entry.texture);
    }
    _entries.clear();
    _opaque.clear();
    _recent.fill({});
    // The resident list stays: the renderer hands it again (KeepResident) at its next frame.
}

}  // namespace Platform::Sdl
