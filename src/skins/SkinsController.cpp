// SkinsController: applying skins and the current skin's statics.
#include "skins/SkinsController.h"

#include "platform/core/Engine.h"
#include "platform/core/render/Sprite.h"
#include "skins/TileArt.h"

namespace Stackrise {
namespace {

struct Statics {
    std::vector<std::shared_ptr<Platform::Sprite>> skinTiles;
};

Statics& Current() {
    static Statics statics;
    static const bool registered = [] {
        Platform::Engine::RegisterReset(SkinsController::kResetName, &SkinsController::ResetStatics);
        return true;
    }();
    (void)registered;
    return statics;
}

}  // namespace

void SkinsController::SetSkin(int32_t) {
    Current().skinTiles = TileArt::TileFaces();
}

const std::vector<std::shared_ptr<Platform::Sprite>>& SkinsController::SkinTiles() {
    return Current().skinTiles;
}

void SkinsController::SetSkinTiles(std::vector<std::shared_ptr<Platform::Sprite>> tiles) {
    Current().skinTiles = std::move(tiles);
}

std::shared_ptr<Platform::Sprite> SkinsController::SkinTile(int32_t type) {
    const auto& tiles = Current().skinTiles;
    if (type < 0 || static_cast<std::size_t>(type) >= tiles.size()) return nullptr;
    return tiles[static_cast<std::size_t>(type)];
}

void SkinsController::ResetStatics() {
    Current() = Statics{};
}

}  // namespace Stackrise
