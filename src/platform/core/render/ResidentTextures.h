// ResidentTextures: the textures a frame of play may start drawing at any moment — the current skin's
// pictures, whichever tile colour comes up next, a button that shows later — named by the part that owns
// them. The renderer uploads the whole set in the loading frame and keeps the copies while the textures
// live, so no frame of play creates a texture and none is evicted for being unused a while. A part
// replacing its set (a skin change) bumps Generation(), which the renderer compares once per frame.
// Held weakly: a texture let go by its owner leaves the set. Cleared by the engine's reset.
// Depends on Texture.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class Texture;

// Process-wide list of textures kept uploaded.
class ResidentTextures {
public:
    static constexpr const char* kResetName = "ResidentTextures";

    // Replaces the set owned by owner (an empty list removes it).
    static void Set(const std::string& owner, const std::vector<std::shared_ptr<const Texture>>& textures);
    // Every texture of every owner still alive, in owner order then as given.
    [[nodiscard]] static std::vector<std::shared_ptr<const Texture>> All();
    // Changes whenever a set is replaced.
    [[nodiscard]] static std::uint64_t Generation();
    static void Clear();
};

}  // namespace Platform
