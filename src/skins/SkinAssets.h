// SkinAssets: where a skin's assets come from — its colour set, the board background material and its
// sprites by name. SkinAssetsBundle reads them from a skin's asset package; BuiltInSkinAssets draws the
// built-in skin used when no package can be read. Depends on platform/core (Material, Sprite).
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "skins/SkinColors.h"

namespace Platform {
class Material;
class Sprite;
}  // namespace Platform

namespace Stackrise {

// A skin's asset source.
class SkinAssets {
public:
    virtual ~SkinAssets() = default;

    [[nodiscard]] virtual std::shared_ptr<const SkinColors> GetSkinColors() const = 0;
    [[nodiscard]] virtual std::shared_ptr<Platform::Material> GetBackgroundMaterial() const = 0;
    // The sprite of that name, or null when the skin has none.
    [[nodiscard]] virtual std::shared_ptr<Platform::Sprite> GetSprite(std::string_view name) const = 0;
    // Every sprite of the skin (the renderer keeps them uploaded); none for a source that cannot list them.
    [[nodiscard]] virtual std::vector<std::shared_ptr<Platform::Sprite>> AllSprites() const { return {}; }

    // Lets go of everything taken from the source (the package is closed); later calls give nothing.
    virtual void Unload() = 0;
};

}  // namespace Stackrise
