// TextRenderer: draws UI texts with SDL2_ttf in DejaVu Sans (regular and bold, from fonts-dejavu-core):
// UTF-8, sized in screen pixels (the text's reference size times the canvas scale), wrapped at the rect's
// width when the text wraps (each line aligned left, centred or right), the block placed in the rect by
// the text's alignment. Best-fit texts are measured (without drawing) at shrinking sizes until they fit
// their rect; the size found is remembered per string, size, font and rect (up to KeptFits of them
// whatever their age), so a label is searched once. Rendered strings are cached as textures, drawn white
// and tinted per draw, and released when unused for EvictAfterFrames frames, one a frame (their slots
// are walked only once the oldest use the last walk left can be that old). A missing font is logged
// once and texts are skipped.
// Depends on SDL2, SDL2_ttf, ui/Text.h.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>


typedef struct _TTF_Font TTF_Font;

namespace Platform {
class Text;
}

namespace Platform::Sdl {

// Font loading, text rasterising and the text texture cache of one renderer.
class TextRenderer {
public:
    static constexpr int EvictAfterFrames = 120;  // frames: two seconds at 60 frames per second
    // Texts grow old together (the loading frame's, for views still hidden, 120 frames later) and each
    // costs 1-2 us to release: one a frame keeps that off any single frame and still keeps up with a
    // count-up that shows a new string every frame.
    static constexpr int EvictionsPerFrame = 1;
    static constexpr std::size_t KeptFits = 1024;  // fits kept however old; past it, unused ones go
    static constexpr int MaximumPixelSize = 512;  // pixels: larger texts are drawn at this size
    static constexpr const char* RegularFont = "DejaVuSans.ttf";
    static constexpr const char* BoldFont = "DejaVuSans-Bold.ttf";

    explicit TextRenderer(SDL_Renderer* renderer,
                          std::filesystem::path fontDirectory = DefaultFontDirectory());
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // The folder of the DejaVu fonts (STACKRISE_FONT_DIR overrides the built-in one).
    [[nodiscard]] static std::filesystem::path DefaultFontDirectory();

    // What drawing the text in a screen rect copies (scale is screen pixels per reference pixel): the
    // text's texture, white, to be tinted by the copy (nullptr: nothing to draw), the whole of it as the
    // source and where it lands. Fits and rasterises the text when needed; the texture stays valid until
    // EndFrame. The renderer makes the copy (SceneRenderer::DrawText).
    struct Placement {
        SDL_Texture* texture = nullptr;
        SDL_Rect source{};
        SDL_Rect target{};
    };
    [[nodiscard]] Placement Place(const Text& text, const SDL_FRect& rect, float scale);
    // Fits a string the text will show later, as the text would in that rect (the text's own string is
    // untouched), so the frame that shows it finds its size kept. Not rasterised: fits are kept whatever
    // their age, pixels only EvictAfterFrames frames, and most such strings show later than that.
    // The font it will be drawn with is opened and the string's glyphs measured in it.
    void Prepare(const Text& text, const std::string& shown, const SDL_FRect& rect, float scale);
    // Opens the font the text is drawn with at its full size (and the measuring font) and measures the
    // CommonGlyphs in it, so a string first shown during play (a score, a time, a counter) is measured
    // from glyphs already loaded instead of loading them: FreeType's glyph loading and a font's opening
    // are most of a new string's fit.
    void WarmFont(const Text& text, float scale);
    // Digits, separators and the Latin letters: what the game's counters and most labels are made of.
    static constexpr const char* CommonGlyphs =
        " 0123456789:.,;+-x%/()!?'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // The size the text takes in a screen rect, fitted like Place ({0, 0} for an empty text or without fonts).
    [[nodiscard]] SDL_Point Measure(const Text& text, const SDL_FRect& rect, float scale);

    void EndFrame();
    // Releases every cached texture (after a render-device reset).
    void Clear();
    [[nodiscard]] std::size_t CachedCount() const { return _cache.size(); }

private:
    // How a text is rasterised: its pixel size and wrap width (0: lines only at '\n').
    struct Layout {
        int pixelSize = 1;
        int wrap = 0;
    };
    struct FittedSize {
        int pixelSize = 1;
        int wrap = 0;
        std::uint64_t lastUsed = 0;
    };
    // A rasterised string, in a slot of _entries: the sweep reads their frames from one array, not from
    // map nodes spread over the heap (cold after a frame's drawing, a quarter microsecond each).
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        int pixelSize = 0;  // the size it was fitted at
        std::uint64_t lastUsed = 0;
        std::uint32_t generation = 0;  // strings the slot has let go: a memo of an earlier one fails
        const std::string* key = nullptr;  // its key in _cache; nullptr: a free slot
    };
    static constexpr std::uint32_t NoSlot = ~std::uint32_t{0};

    // What a text was last drawn from and the entry it got: a text drawn again unchanged (the usual
    // frame) finds its entry without building the cache keys. Valid while its slot holds the same string
    // (the slot's generation unchanged), so releasing a string leaves its memos to fail, not to be sought.
    struct Memo {
        std::string text;
        int fontSize = 0;
        int minFontSize = 0;
        bool bold = false;
        bool wrap = false;
        bool bestFit = false;
        float alignment = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        float scale = 0.0f;
        std::uint32_t slot = NoSlot;
        std::uint32_t generation = 0;
        [[nodiscard]] bool Matches(const Text& text, const SDL_FRect& rect, float scale) const;
    };
    // Memos kept beyond two per cached string before the stale ones (their string released, their text
    // perhaps gone) are dropped.
    static constexpr std::size_t MemoSlack = 64;

    TTF_Font* Font(int pixelSize, bool bold);
    TTF_Font* MeasuringFont(int pixelSize, bool bold);
    // The text's layout for shown (its own string or one to prepare).
    // hint: the size the text was fitted at before (0: none), tried first.
    Layout Fit(const Text& text, const std::string& shown, const SDL_FRect& rect, float scale, int hint);
    int SearchFittingSize(const Text& text, const std::string& shown, const SDL_FRect& rect, int minSize,
                          int maxSize, int wrap, int hint);
    int LineSkip(int pixelSize, bool bold);
    // Whether shown fits the rect at pixelSize; room (when given and measured) is how many times over
    // the rect could hold its extent, below 1 when it does not fit.
    bool Fits(const Text& text, const std::string& shown, const SDL_FRect& rect, int pixelSize, int wrap,
              float* room = nullptr);
    // The entry drawn for the text (valid until the next string is rasterised), or nullptr.
    const Entry* Rasterise(const Text& text, const SDL_FRect& rect, float scale);
    // The slot of shown's entry, rasterised if need be (NoSlot without a font).
    std::uint32_t RasteriseByKey(const Text& text, const std::string& shown, const SDL_FRect& rect,
                                 float scale, int hint = 0);
    // The memo's entry while its slot holds the string it was made for, else nullptr.
    Entry* EntryOf(const Memo& memo);
    std::uint32_t FreeSlot();
    // Releases up to EvictionsPerFrame textures unused for EvictAfterFrames frames.
    void EvictUnusedTexts();

    SDL_Renderer* _renderer;
    std::filesystem::path _fontDirectory;
    std::map<std::pair<int, bool>, TTF_Font*> _fonts;
    TTF_Font* _measuring[2] = {nullptr, nullptr};  // regular, bold: resized to each size tried
    int _measuringSize[2] = {0, 0};  // their sizes: resizing empties a font's glyphs, so only on a change
    std::unordered_map<std::string, FittedSize> _fitted;
    std::vector<Entry> _entries;
    std::vector<std::uint32_t> _freeSlots;
    std::unordered_map<std::string, std::uint32_t> _cache;  // a string's slot in _entries
    std::unordered_map<const Text*, Memo> _memos;
    std::uint64_t _frame = 0;
    std::uint64_t _oldestUse = 0;  // no texture was last used before this frame: sweeps wait for it to age
    bool _fontMissingLogged = false;
};

}  // namespace Platform::Sdl
