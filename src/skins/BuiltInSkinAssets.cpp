// BuiltInSkinAssets: the procedural skin.
#include "skins/BuiltInSkinAssets.h"

#include "platform/core/render/Material.h"
#include "platform/core/render/Sprite.h"
#include "skins/TileArt.h"

namespace Stackrise {
namespace {

using Platform::Color;

// Draws the pictures once, in the constructor, and afterwards hands out shared pointers to them.
// GetSprite and AllSprites read the same name-to-sprite map, which does not change after
// construction, and Colors() supplies the colour set before the body runs.
constexpr float kPlateWidth = 15.0f;   // panel cells (32 texture pixels each): 480 pixels
constexpr float kPlateHeight = 3.875f;  // panel cells: 124 pixels
constexpr float kPlateCorner = 1.9f;    // panel cells of corner radius: a pill
const Color kPlate = Color::FromBytes(241, 196, 15);

}  // namespace

BuiltInSkinAssets::BuiltInSkinAssets()
    : _colors(std::make_shared<const SkinColors>(Colors())),
      _material(Platform::Material::Create(std::string(Platform::Material::DefaultShader), "BackgroundMat")) {
    const auto faces = TileArt::TileFaces();
    // Names count from 1 and the array from 0: faces[0] becomes "tile_1", the name SkinsController
    // asks for when it fills tile slot 0.
    for (std::size_t i = 0; i < faces.size(); ++i) _sprites["tile_" + std::to_string(i + 1)] = faces[i];
    _sprites["button_text"] = TileArt::Panel(kPlateWidth, kPlateHeight, kPlateCorner, kPlate);
}

SkinColors BuiltInSkinAssets::Colors() {
    // The popup background and the two text colours are left at SkinColors' default white.
    SkinColors colors;
    colors.cameraBackground = Color::FromBytes(14, 18, 27);
    colors.mainGradient = Platform::Gradient::Between(Color::FromBytes(52, 152, 219), Color::FromBytes(46, 204, 113));
    return colors;
}

std::vector<std::shared_ptr<Platform::Sprite>> BuiltInSkinAssets::AllSprites() const {
    std::vector<std::shared_ptr<Platform::Sprite>> sprites;
    sprites.reserve(_sprites.size());
    for (const auto& [name, sprite] : _sprites) sprites.push_back(sprite);
    return sprites;
}

std::shared_ptr<Platform::Sprite> BuiltInSkinAssets::GetSprite(std::string_view name) const {
    // The map's std::less<> comparator lets find take the string_view without building a
    // std::string.
    const auto found = _sprites.find(name);
    return found != _sprites.end() ? found->second : nullptr;
}

}  // namespace Stackrise
