// DisplacementTexture: the undo distortion's displacement map, made in code — a seamless tile of soft
// ripples whose red and green channels (around 0.5) say how far each point of the screen is pushed in x
// and y. Sums of whole-period sine waves keep the tile seamless, so the scrolling pass shows no seam.
// Depends on platform/core (textures).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/render/Texture.h"

namespace Stackrise {

// Builds displacement textures.
class DisplacementTexture {
public:
    static constexpr int kDefaultSize = 64;  // pixels per side
    static constexpr const char* kName = "UndoDisplacement";

    DisplacementTexture() = delete;

    // A size × size tile (size at least 1); the same seed gives the same picture.
    [[nodiscard]] static std::shared_ptr<Platform::Texture> Make(int size = kDefaultSize,
                                                                 std::uint32_t seed = 7);
};

}  // namespace Stackrise
