// Texts rasterised with SDL2_ttf; see TextRenderer.h.
#include "platform/sdl/TextRenderer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/core/ui/Text.h"
#include "platform/sdl/RasterClock.h"
#include "platform/sdl/TextureEviction.h"

namespace Platform::Sdl {
namespace {

int WrappedAlign(const Text& text) {
    const float h = text.HorizontalAlignment();
    if (h < 0.25f) return TTF_WRAPPED_ALIGN_LEFT;
    return h < 0.75f ? TTF_WRAPPED_ALIGN_CENTER : TTF_WRAPPED_ALIGN_RIGHT;
}

int PixelSize(int referenceSize, float scale) {
    return std::clamp(static_cast<int>(std::lround(static_cast<float>(referenceSize) * scale)), 1,
                      TextRenderer::MaximumPixelSize);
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
    for (TTF_Font* font : _measuring) {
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

TTF_Font* TextRenderer::MeasuringFont(int pixelSize, bool bold) {
    TTF_Font*& font = _measuring[bold ? 1 : 0];
    int& size = _measuringSize[bold ? 1 : 0];
    if (font == nullptr) {
        if (Font(pixelSize, bold) == nullptr) return nullptr;  // logs a missing font once
        font = TTF_OpenFont((_fontDirectory / (bold ? BoldFont : RegularFont)).string().c_str(), pixelSize);
        if (font == nullptr) return nullptr;
        size = pixelSize;
    }
    if (size != pixelSize) {
        TTF_SetFontSize(font, pixelSize);
        size = pixelSize;
    }
    return font;
}

// From a font open at that size when there is one, so the measuring font keeps its size and glyphs.
int TextRenderer::LineSkip(int pixelSize, bool bold) {
    const auto open = _fonts.find(std::make_pair(pixelSize, bold));
    TTF_Font* font = open != _fonts.end() && open->second != nullptr ? open->second : MeasuringFont(pixelSize, bold);
    return font != nullptr ? TTF_FontLineSkip(font) : 0;
}

// The ink of a block counts a line's full advance between lines but only the glyph size for the last
// one, so a label exactly as tall as its font size fits its rect.
bool TextRenderer::Fits(const Text& text, const std::string& shown, const SDL_FRect& rect, int pixelSize,
                        int wrap, float* room) {
    // A size already drawn at has its own font with its glyphs cached; resizing the measuring font
    // empties its cache, so only the sizes of the search go through it.
    const auto open = _fonts.find(std::make_pair(pixelSize, text.Bold()));
    TTF_Font* font = open != _fonts.end() && open->second != nullptr ? open->second
                                                                     : MeasuringFont(pixelSize, text.Bold());
    if (font == nullptr) return true;
    int width = 0;
    int height = 0;
    if (wrap == 0 && shown.find('\n') == std::string::npos) {
        if (TTF_SizeUTF8(font, shown.c_str(), &width, &height) != 0) return true;
    } else {
        SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, shown.c_str(),
                                                              SDL_Color{255, 255, 255, 255},
                                                              static_cast<Uint32>(wrap));
        if (surface == nullptr) return true;
        width = surface->w;
        height = surface->h;
        SDL_FreeSurface(surface);
    }
    const int ink = height - TTF_FontHeight(font) + pixelSize;
    if (room != nullptr && width > 0 && ink > 0)
        *room = std::min(std::ceil(rect.w) / static_cast<float>(width), std::ceil(rect.h) / static_cast<float>(ink));
    return static_cast<float>(width) <= std::ceil(rect.w) && static_cast<float>(ink) <= std::ceil(rect.h);
}

// The largest size in [minSize, maxSize] that fits (sizes fit from the smallest up to it). A text's
// extent grows about in proportion to its size, so the size the full one's overshoot points at is tried
// first, with its neighbour: usually two measurements instead of a whole bisection, each of which
// loads the glyphs again at a new size. The bisection covers what the guess leaves open.
int TextRenderer::SearchFittingSize(const Text& text, const std::string& shown, const SDL_FRect& rect,
                                    int minSize, int maxSize, int wrap, int hint) {
    // A text whose string changes (a timer, a score) mostly keeps its size: the size it had (its font
    // open with the glyphs loaded) and the one above it settle it.
    if (hint >= minSize && hint < maxSize && Fits(text, shown, rect, hint, wrap) &&
        !Fits(text, shown, rect, hint + 1, wrap))
        return hint;
    float room = 0.0f;
    if (Fits(text, shown, rect, maxSize, wrap, &room)) return maxSize;
    int best = minSize;
    int low = minSize;
    int high = maxSize - 1;
    const int guess = std::clamp(static_cast<int>(static_cast<float>(maxSize) * room), minSize, maxSize - 1);
    if (room > 0.0f && low < high) {
        if (Fits(text, shown, rect, guess, wrap)) {
            best = guess;
            low = guess + 1;
            if (low <= high && !Fits(text, shown, rect, low, wrap)) return best;
            if (low <= high) best = low++;
        } else {
            high = guess - 1;
            if (high >= low && Fits(text, shown, rect, high, wrap)) return high;
            --high;
        }
    }
    while (low <= high) {
        const int middle = (low + high) / 2;
        if (Fits(text, shown, rect, middle, wrap)) {
            best = middle;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return best;
}

TextRenderer::Layout TextRenderer::Fit(const Text& text, const std::string& shown, const SDL_FRect& rect,
                                       float scale, int hint) {
    const int maxSize = PixelSize(text.FontSize(), scale);
    const int width = std::max(1, static_cast<int>(std::floor(rect.w)));
    Layout layout{maxSize, text.Wrap() ? width : 0};
    // A rect not yet laid out (empty) gives nothing to fit to.
    if (!text.BestFit() || rect.w < 1.0f || rect.h < 1.0f) return layout;
    std::string key = shown;
    key += '\x1f' + std::to_string(maxSize) + (text.Bold() ? "b" : "r") + (text.Wrap() ? "w" : "n") +
           std::to_string(text.MinFontSize()) + ':' + std::to_string(width) + 'x' +
           std::to_string(std::lround(rect.h));
    if (auto found = _fitted.find(key); found != _fitted.end()) {
        found->second.lastUsed = _frame;
        layout.pixelSize = found->second.pixelSize;
        layout.wrap = found->second.wrap;
        return layout;
    }
    const int lineSkip = LineSkip(maxSize, text.Bold());
    if (lineSkip == 0) return layout;
    // Too low for two lines: a single-line label (a button's), which shrinks rather than wraps.
    if (rect.h < 2.0f * static_cast<float>(lineSkip)) layout.wrap = 0;
    const int minSize = std::min(PixelSize(text.MinFontSize(), scale), maxSize);
    layout.pixelSize = SearchFittingSize(text, shown, rect, minSize, maxSize, layout.wrap, hint);
    _fitted[key] = FittedSize{layout.pixelSize, layout.wrap, _frame};
    return layout;
}

bool TextRenderer::Memo::Matches(const Text& drawn, const SDL_FRect& rect, float at) const {
    return drawn.FontSize() == fontSize && drawn.MinFontSize() == minFontSize && drawn.Bold() == bold &&
           drawn.Wrap() == wrap && drawn.BestFit() == bestFit && drawn.HorizontalAlignment() == alignment &&
           rect.w == width && rect.h == height && at == scale && drawn.GetText() == text;
}

TextRenderer::Entry* TextRenderer::EntryOf(const Memo& memo) {
    if (memo.slot == NoSlot) return nullptr;
    Entry& entry = _entries[memo.slot];
    return entry.key != nullptr && entry.generation == memo.generation ? &entry : nullptr;
}

const TextRenderer::Entry* TextRenderer::Rasterise(const Text& text, const SDL_FRect& rect, float scale) {
    if (text.GetText().empty()) return nullptr;
    Memo& memo = _memos[&text];
    Entry* const drawn = EntryOf(memo);
    if (drawn != nullptr && memo.Matches(text, rect, scale)) {
        drawn->lastUsed = _frame;
        return drawn;
    }
    const std::uint32_t slot =
        RasteriseByKey(text, text.GetText(), rect, scale, drawn != nullptr ? drawn->pixelSize : 0);
    memo = Memo{text.GetText(), text.FontSize(), text.MinFontSize(), text.Bold(), text.Wrap(), text.BestFit(),
                text.HorizontalAlignment(), rect.w, rect.h, scale, slot,
                slot != NoSlot ? _entries[slot].generation : 0};
    return slot != NoSlot ? &_entries[slot] : nullptr;
}

std::uint32_t TextRenderer::RasteriseByKey(const Text& text, const std::string& shown, const SDL_FRect& rect,
                                           float scale, int hint) {
    const Layout layout = Fit(text, shown, rect, scale, hint);
    const int pixelSize = layout.pixelSize;
    const int wrap = layout.wrap;
    const int align = WrappedAlign(text);
    std::string key = shown;
    key += '\x1f' + std::to_string(pixelSize) + (text.Bold() ? "b" : "r") + std::to_string(wrap) + ':' +
           std::to_string(align);
    if (auto found = _cache.find(key); found != _cache.end()) {
        _entries[found->second].lastUsed = _frame;
        return found->second;
    }
    TTF_Font* font = Font(pixelSize, text.Bold());
    if (font == nullptr) return NoSlot;
    TTF_SetFontWrappedAlign(font, align);
    // Putting the glyphs' pixels down and uploading them is the rasteriser's work, timed with it.
    RasterClock::Scope raster;
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(
        font, shown.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrap));
    const std::uint32_t slot = FreeSlot();
    const auto [stored, added] = _cache.emplace(std::move(key), slot);
    Entry& entry = _entries[slot];
    entry.key = &stored->first;
    entry.pixelSize = pixelSize;
    entry.lastUsed = _frame;
    if (surface != nullptr) {
        entry.texture = SDL_CreateTextureFromSurface(_renderer, surface);
        entry.width = surface->w;
        entry.height = surface->h;
        SDL_FreeSurface(surface);
        if (entry.texture != nullptr) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    }
    return slot;
}

std::uint32_t TextRenderer::FreeSlot() {
    if (_freeSlots.empty()) {
        _entries.emplace_back();
        return static_cast<std::uint32_t>(_entries.size() - 1);
    }
    const std::uint32_t slot = _freeSlots.back();
    _freeSlots.pop_back();
    return slot;
}

void TextRenderer::Prepare(const Text& text, const std::string& shown, const SDL_FRect& rect, float scale) {
    if (shown.empty()) return;
    const Layout layout = Fit(text, shown, rect, scale, 0);
    // Opening a font reads and parses its file; a font keeps the glyphs it measured.
    if (TTF_Font* font = Font(layout.pixelSize, text.Bold()); font != nullptr) {
        int width = 0;
        int height = 0;
        (void)TTF_SizeUTF8(font, shown.c_str(), &width, &height);
    }
}

void TextRenderer::WarmFont(const Text& text, float scale) {
    const int size = PixelSize(text.FontSize(), scale);
    TTF_Font* font = Font(size, text.Bold());
    if (font == nullptr) return;
    int width = 0;
    int height = 0;
    (void)TTF_SizeUTF8(font, CommonGlyphs, &width, &height);
    (void)MeasuringFont(size, text.Bold());
}

SDL_Point TextRenderer::Measure(const Text& text, const SDL_FRect& rect, float scale) {
    const Entry* entry = Rasterise(text, rect, scale);
    return entry != nullptr ? SDL_Point{entry->width, entry->height} : SDL_Point{0, 0};
}

TextRenderer::Placement TextRenderer::Place(const Text& text, const SDL_FRect& rect, float scale) {
    const Entry* entry = Rasterise(text, rect, scale);
    if (entry == nullptr || entry->texture == nullptr) return {};
    // Whole-pixel placement keeps glyph edges sharp.
    const SDL_Rect target{static_cast<int>(std::lround(rect.x + (rect.w - static_cast<float>(entry->width)) *
                                                                    text.HorizontalAlignment())),
                          static_cast<int>(std::lround(rect.y + (rect.h - static_cast<float>(entry->height)) *
                                                                    text.VerticalAlignment())),
                          entry->width, entry->height};
    return {entry->texture, {0, 0, entry->width, entry->height}, target};
}

void TextRenderer::EndFrame() {
    ++_frame;
    if (SweepDue(_frame, _oldestUse, EvictAfterFrames)) EvictUnusedTexts();
    if (_frame % SweepEveryFrames != 0) return;
    // A fit is a few bytes and costly to find again: kept while there are not many, so a text going
    // back to a string it had (or a string fitted while the scene loaded) is not searched again.
    if (_fitted.size() <= KeptFits) return;
    std::erase_if(_fitted, [this](const auto& fitted) {
        return _frame - fitted.second.lastUsed > static_cast<std::uint64_t>(EvictAfterFrames);
    });
}

void TextRenderer::EvictUnusedTexts() {
    // The ones kept set the next walk: the next frame's, when another is due.
    EvictionSweep sweep(_frame, EvictAfterFrames, EvictionsPerFrame);
    for (std::uint32_t slot = 0; slot < _entries.size(); ++slot) {
        Entry& entry = _entries[slot];
        if (entry.key == nullptr || !sweep.Evicts(entry.lastUsed)) continue;
        if (entry.texture != nullptr) SDL_DestroyTexture(entry.texture);
        _cache.erase(_cache.find(*entry.key));
        entry = Entry{.generation = entry.generation + 1};  // its memos fail from now on
        _freeSlots.push_back(slot);
    }
    _oldestUse = sweep.OldestKept();
    // A text drawn once and gone leaves its memo; they are dropped once they outnumber the strings.
    if (_memos.size() <= 2 * _cache.size() + MemoSlack) return;
    std::erase_if(_memos, [this](const auto& memo) { return EntryOf(memo.second) == nullptr; });
}

void TextRenderer::Clear() {
    for (const Entry& entry : _entries) {
        if (entry.texture != nullptr) SDL_DestroyTexture(entry.texture);
    }
    _entries.clear();
    _freeSlots.clear();
    _cache.clear();
    _fitted.clear();
    _memos.clear();
    _oldestUse = _frame;
}

}  // namespace Platform::Sdl
