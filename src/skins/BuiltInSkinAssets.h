// BuiltInSkinAssets: the skin drawn in code, used when no skin package can be read — TileArt's tile
// faces (tile_1 to tile_5), a rounded plate for text buttons (button_text) and the game's own dark
// colours. Every other name gives no sprite, so the scene's own look stays where a package would have
// drawn backgrounds and icons. Depends on SkinAssets, TileArt and platform/core.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "skins/SkinAssets.h"

namespace Stackrise {

// The procedural skin.
class BuiltInSkinAssets : public SkinAssets {
public:
    static constexpr const char* kName = "built-in";

    BuiltInSkinAssets();

    [[nodiscard]] std::shared_ptr<const SkinColors> GetSkinColors() const override { return _colors; }
    [[nodiscard]] std::shared_ptr<Platform::Material> GetBackgroundMaterial() const override {
        return _material;
    }
    [[nodiscard]] std::shared_ptr<Platform::Sprite> GetSprite(std::string_view name) const override;
    [[nodiscard]] std::vector<std::shared_ptr<Platform::Sprite>> AllSprites() const override;
    void Unload() override {}  // nothing to close: the pictures are made again for every new instance

    // The colours of the built-in skin.
    [[nodiscard]] static SkinColors Colors();

private:
    std::shared_ptr<const SkinColors> _colors;
    std::shared_ptr<Platform::Material> _material;
    std::map<std::string, std::shared_ptr<Platform::Sprite>, std::less<>> _sprites;
};

}  // namespace Stackrise
