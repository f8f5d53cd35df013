// SkinsController: the one skins controller of the scene. It applies a skin by number and keeps the
// current skin's tile pictures in SkinTiles, which every tile visual reads when its tile is assigned.
// Implements ISkinApplier, through which the data center applies the stored skin. Its statics are
// cleared by the engine's reset (registered under kResetName).
// Depends on game (ISkinApplier), scene (SingletonBehaviour), TileArt and platform/core.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/ISkinApplier.h"
#include "scene/SingletonBehaviour.h"

namespace Platform {
class Sprite;
}

namespace Stackrise {

// Loads and applies skins.
class SkinsController : public SingletonBehaviour<SkinsController>, public ISkinApplier {
public:
    static constexpr const char* kResetName = "SkinsController";
    static constexpr int32_t kTileCount = 5;  // tile colour indices 0-4

    // Applies skin number skinId.
    void SetSkin(int32_t skinId) override;

    // SkinTiles[t]: the picture of tile colour index t; empty until the first skin is set.
    [[nodiscard]] static const std::vector<std::shared_ptr<Platform::Sprite>>& SkinTiles();
    static void SetSkinTiles(std::vector<std::shared_ptr<Platform::Sprite>> tiles);
    // SkinTiles[type], or null for an index without a picture.
    [[nodiscard]] static std::shared_ptr<Platform::Sprite> SkinTile(int32_t type);
    // Forgets the current skin (the engine's reset runs it).
    static void ResetStatics();
};

}  // namespace Stackrise
