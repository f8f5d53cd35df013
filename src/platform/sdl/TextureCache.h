// TextureCache: the renderer's uploaded copies of engine textures, keyed by Texture::Id() and refreshed
// when Texture::Revision() changes. Pixels are converted once, at upload, to ARGB8888 (the frame's own
// format, so drawing never converts). Copies unused for EvictAfterFrames frames are released, and all of
// them after a render-device reset (Clear); the next draw uploads again from the engine's pixels.
// Resident textures (KeepResident: the ones play may draw at any moment) are uploaded at once and never
// evicted while their engine texture lives.
// Depends on SDL2, render/Texture.h.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace Platform {
class Texture;
}

namespace Platform::Sdl {

// Engine textures uploaded to one SDL renderer.
class TextureCache {
public:
    static constexpr int EvictAfterFrames = 600;  // frames: ten seconds at 60 frames per second

    explicit TextureCache(SDL_Renderer* renderer) : _renderer(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // What drawing needs to know of an uploaded texture besides the pointer.
    struct Facts {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        bool opaque = false;  // no pixel with alpha below 255
    };

    // The uploaded texture (uploading or refreshing it), or nullptr when SDL refuses it (logged once).
    SDL_Texture* Get(const Texture& texture);
    // The size and opacity of an SDL texture: of the one the last Get returned without asking SDL or
    // searching, of any other this cache uploaded by a search, and of a texture it did not upload as SDL
    // gives them (never opaque).
    [[nodiscard]] Facts FactsOf(SDL_Texture* texture) const;
    // Asks for the memory Get will read for this texture (a hint, see Prefetch).
    void PrefetchSlot(const Texture& texture) const;
    // Uploads these textures now and keeps them until they are let go or the next call replaces them.
    void KeepResident(const std::vector<std::shared_ptr<const Texture>>& textures);
    [[nodiscard]] std::size_t ResidentCount() const { return _resident.size(); }
    // Releases copies unused for too long; call once per frame.
    void EndFrame();
    // Releases every copy (their pixels stay in the engine textures).
    void Clear();
    [[nodiscard]] std::size_t Size() const { return _entries.size(); }
    // Textures created so far (uploads and refreshes): play after the loading frame should add none.
    [[nodiscard]] std::uint64_t Uploads() const { return _uploads; }
    // True when a texture this cache uploaded has no pixel with alpha below 255.
    [[nodiscard]] bool IsOpaque(SDL_Texture* texture) const { return FactsOf(texture).opaque; }

private:
    struct Entry {
        SDL_Texture* texture = nullptr;  // the SDL texture of facts (nullptr: refused)
        std::uint32_t revision = 0;
        std::uint64_t lastUsed = 0;
        Facts facts;
    };
    // The entries drawn lately, by texture id modulo the slot count: a frame's hundred look-ups mostly
    // land here, on one line of a small array, instead of in the hash map's scattered nodes. A slot holds
    // one id's entry (map nodes do not move) with a copy of what a hit answers; a hit stamps the slot,
    // and the stamp reaches the entry (Retire) before the slot is rewritten or an eviction sweep reads
    // the entries. Evicting or clearing empties every slot, and re-uploading an id rewrites its slot.
    struct RecentSlot {
        std::uint64_t id = 0;
        std::uint32_t revision = 0;
        std::uint64_t lastUsed = 0;
        Facts facts;
        Entry* entry = nullptr;
    };
    static constexpr std::uint64_t RecentSlots = 256;  // a power of two

    [[nodiscard]] RecentSlot& SlotOf(std::uint64_t id) { return _recent[id & (RecentSlots - 1)]; }
    // Hands the slot's use stamp to its entry; Retire empties the slot too.
    static void HandOver(const RecentSlot& slot);
    static void Retire(RecentSlot& slot);
    SDL_Texture* Remember(RecentSlot& slot, std::uint64_t id, Entry& entry);

    SDL_Renderer* _renderer;
    std::unordered_map<std::uint64_t, Entry> _entries;
    std::unordered_map<const SDL_Texture*, Facts> _facts;  // every uploaded texture's facts
    std::uint64_t _frame = 0;
    std::uint64_t _uploads = 0;
    std::array<RecentSlot, RecentSlots> _recent{};
    Facts _last;  // of the texture the last Get returned
    // Resident textures by id, stamped as used often enough that eviction never reaches them.
    std::vector<std::pair<std::uint64_t, std::weak_ptr<const Texture>>> _resident;
    static constexpr std::uint64_t ResidentStampFrames = 60;  // well below EvictAfterFrames
};

}  // namespace Platform::Sdl
