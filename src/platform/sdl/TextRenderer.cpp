// Texts rasterised with SDL2_ttf; see TextRenderer.h.
#include "platform/sdl/TextRenderer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/core/ui/Text.h"
#include "platform/sdl/TextureEviction.h"

namespace Platform::Sdl {
namespace {

int WrappedAlign(const Text& text) {
    const float h = text.HorizontalAlignment();
    if (h < 0.25f) return TTF_WRAPPED_ALIGN_LEFT;
    return h < 0.75f ? TTF_WRAPPED_ALIGN_CENTER : TTF_WRAPPED_ALIGN_RIGHT;
}

}  // namespace

std::filesystem::path TextRenderer::DefaultFontDirectory() {
    if (const char* overridden = std::getenv("STACKRISE_FONT_DIR");
        overridden != nullptr && *overridden != '\0')
        return overridden;
    return STACKRISE_FONT_DIR;
}

TextRenderer::TextRenderer(SDL_Renderer* renderer, std::filesystem::path fontDirectory)
    : _renderer(renderer), _fontDirectory(std::move(fontDirectory)) {}

TextRenderer::~TextRenderer() {
    Clear();
    for (auto& [key, font] : _fonts) {
        if (font != nullptr) TTF_CloseFont(font);
    }
}

TTF_Font* TextRenderer::Font(int pixelSize, bool bold) {
    const auto key = std::make_pair(pixelSize, bold);
    if (const auto found = _fonts.find(key); found != _fonts.end()) return found->second;
    const std::filesystem::path path = _fontDirectory / (bold ? BoldFont : RegularFont);
    TTF_Font* font = TTF_OpenFont(path.string().c_str(), pixelSize);
    if (font == nullptr && !_fontMissingLogged) {
        _fontMissingLogged = true;
        Log::Error("RENDER: font " + path.string() + " cannot be opened (" + TTF_GetError() +
                   ") -> texts not drawn");
    }
    _fonts[key] = font;
    return font;
}

const TextRenderer::Entry* TextRenderer::Rasterise(const Text& text, float rectWidth, float scale) {
    if (text.GetText().empty()) return nullptr;
    const int pixelSize = std::clamp(
        static_cast<int>(std::lround(static_cast<float>(text.FontSize()) * scale)), 1, MaximumPixelSize);
    const int wrap = text.Wrap() ? std::max(1, static_cast<int>(std::floor(rectWidth))) : 0;
    const int align = WrappedAlign(text);
    std::string key = text.GetText();
    key += '\x1f' + std::to_string(pixelSize) + (text.Bold() ? "b" : "r") + std::to_string(wrap) + ':' +
           std::to_string(align);
    if (auto found = _cache.find(key); found != _cache.end()) {
        found->second.lastUsed = _frame;
        return &found->second;
    }
    TTF_Font* font = Font(pixelSize, text.Bold());
    if (font == nullptr) return nullptr;
    TTF_SetFontWrappedAlign(font, align);
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(
        font, text.GetText().c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrap));
    Entry entry;
    entry.lastUsed = _frame;
    if (surface != nullptr) {
        entry.texture = SDL_CreateTextureFromSurface(_renderer, surface);
        entry.width = surface->w;
        entry.height = surface->h;
        SDL_FreeSurface(surface);
        if (entry.texture != nullptr) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    }
    return &(_cache[key] = entry);
}

SDL_Point TextRenderer::Measure(const Text& text, float rectWidth, float scale) {
    const Entry* entry = Rasterise(text, rectWidth, scale);
    return entry != nullptr ? SDL_Point{entry->width, entry->height} : SDL_Point{0, 0};
}

void TextRenderer::Draw(const Text& text, const SDL_FRect& rect, float scale, SDL_Color color) {
    if (color.a == 0) return;
    const Entry* entry = Rasterise(text, rect.w, scale);
    if (entry == nullptr || entry->texture == nullptr) return;
    // Whole-pixel placement keeps glyph edges sharp.
    const SDL_Rect target{static_cast<int>(std::lround(rect.x + (rect.w - static_cast<float>(entry->width)) *
                                                                    text.HorizontalAlignment())),
                          static_cast<int>(std::lround(rect.y + (rect.h - static_cast<float>(entry->height)) *
                                                                    text.VerticalAlignment())),
                          entry->width, entry->height};
    SDL_SetTextureColorMod(entry->texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(entry->texture, color.a);
    SDL_RenderCopy(_renderer, entry->texture, nullptr, &target);
}

void TextRenderer::EndFrame() {
    EvictUnusedTextures(_cache, ++_frame, EvictAfterFrames, [](SDL_Texture*) {});
}

void TextRenderer::Clear() {
    for (auto& [key, entry] : _cache) {
        if (entry.texture != nullptr) SDL_DestroyTexture(entry.texture);
    }
    _cache.clear();
}

}  // namespace Platform::Sdl
