// SkinsController: the one skins controller of the scene. SetSkin loads a skin's asset package (named
// after the skin, lower case, in the streaming data folder) and applies it to the scene in one call:
// colours, value bars (ISkinRefreshable), text positions, backgrounds, icons and tile pictures; other
// parts read the current skin through the statics SkinAssets, SkinColors and SkinTiles.
//
// A package that is missing or cannot be read whole is logged ("SKINS: <what> -> <fallback>") and
// skin 0 is applied instead; when skin 0 cannot be read either, the built-in skin (BuiltInSkinAssets).
// The next package is read and checked whole before anything of the current skin is let go, so the
// scene never shows half of a skin. A skin number outside the skins is logged and gives skin 0.
//
// Settings (scene references, held weakly: a destroyed target is skipped): skins (the icon of every
// skin; its name is the skin's name), mainCamera, the three text materials, the three backgrounds, the
// board background and danger zone, the three in-game text nodes, every button and tab icon;
// pixelsPerUnit of the package sprites. Implements ISkinApplier (the data center applies the stored
// skin through it). Its statics are cleared by the engine's reset (registered under kResetName).
// Depends on game (ISkinApplier), scene (SingletonBehaviour), the skin asset sources, platform/core.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/ISkinApplier.h"
#include "platform/core/Math.h"
#include "platform/core/SceneRef.h"
#include "scene/SingletonBehaviour.h"
#include "skins/SkinAssets.h"
#include "skins/SkinColors.h"

namespace Platform {
class Camera;
class Material;
class Sprite;
class SpriteRenderer;
class UIImage;
}  // namespace Platform

namespace Stackrise {

// Loads and applies skins.
class SkinsController : public SingletonBehaviour<SkinsController>, public ISkinApplier {
public:
    static constexpr const char* kResetName = "SkinsController";
    static constexpr int32_t kTileCount = 5;  // tile colour indices 0-4, pictures "tile_1" to "tile_5"

    std::vector<std::shared_ptr<Platform::Sprite>> skins;  // icon of every skin; index = skin number
    Platform::ComponentRef<Platform::Camera> mainCamera;
    std::shared_ptr<Platform::Material> normalTextMaterial;
    std::shared_ptr<Platform::Material> popupBackgroundMaterial;
    std::shared_ptr<Platform::Material> timeComboTextMaterial;
    Platform::ComponentRef<Platform::UIImage> upperBackground;
    Platform::ComponentRef<Platform::UIImage> centerBackground;
    Platform::ComponentRef<Platform::UIImage> lowerBackground;
    Platform::ComponentRef<Platform::SpriteRenderer> boardBackground;
    Platform::ComponentRef<Platform::SpriteRenderer> dangerZone;
    Platform::NodeRef scoreText;  // nodes with a RectTransform: their anchored position is set
    Platform::NodeRef timeText;
    Platform::NodeRef comboText;
    Platform::ComponentRef<Platform::UIImage> textButton;
    Platform::ComponentRef<Platform::UIImage> cancelIcon;
    Platform::ComponentRef<Platform::UIImage> confirmIcon;
    Platform::ComponentRef<Platform::UIImage> undoIcon;
    Platform::ComponentRef<Platform::UIImage> forwardIcon;
    Platform::ComponentRef<Platform::UIImage> menuIcon;
    Platform::ComponentRef<Platform::UIImage> optionsIcon;
    Platform::ComponentRef<Platform::UIImage> optionsIconOn;
    Platform::ComponentRef<Platform::UIImage> scoreIcon;
    Platform::ComponentRef<Platform::UIImage> scoreIconOn;
    Platform::ComponentRef<Platform::UIImage> skinsIcon;
    Platform::ComponentRef<Platform::UIImage> skinsIconOn;
    Platform::ComponentRef<Platform::UIImage> tabBottom;
    Platform::ComponentRef<Platform::UIImage> soundIcon;
    Platform::ComponentRef<Platform::UIImage> soundIconOn;
    Platform::ComponentRef<Platform::UIImage> musicIcon;
    Platform::ComponentRef<Platform::UIImage> musicIconOn;
    float pixelsPerUnit = 100.0f;  // texture pixels per world unit of the package sprites

    // SetSkin(name of skins[skinId]); a number outside skins is logged and gives skin 0.
    void SetSkin(int32_t skinId) override;
    // Loads the skin's package whole (or a fallback, see above) and applies it.
    void SetSkin(std::string_view skinName);

    // ((left - right) / 2, (bottom - top) / 2) of the sprite's transparent margins: the offset that
    // centres a text on its opaque part; (0, 0) for none.
    [[nodiscard]] static Platform::Vector2 GetTextPosition(const Platform::Sprite* sprite);

    // The current skin's asset source; null until the first skin is set.
    [[nodiscard]] static std::shared_ptr<Stackrise::SkinAssets> SkinAssets();
    // The current skin's colours; null until the first skin is set.
    [[nodiscard]] static std::shared_ptr<const Stackrise::SkinColors> SkinColors();
    // SkinTiles[t]: the picture of tile colour index t; empty until the first skin is set.
    [[nodiscard]] static const std::vector<std::shared_ptr<Platform::Sprite>>& SkinTiles();
    static void SetSkinTiles(std::vector<std::shared_ptr<Platform::Sprite>> tiles);
    // SkinTiles[type], or null for an index without a picture.
    [[nodiscard]] static std::shared_ptr<Platform::Sprite> SkinTile(int32_t type);
    // The skins the game ships, in menu (and unlock) order: a skin's number is its index, its package and
    // icon are named after it. The colour-blind skin, Contrast, is first after the starting skin, so a
    // player who needs it earns it with the first game's lines.
    [[nodiscard]] static const std::vector<std::string>& ShippedSkinNames();
    // The number of skins and their icons (the scene's controller's skins; none without one).
    [[nodiscard]] static int32_t SkinCount();
    [[nodiscard]] static std::vector<std::shared_ptr<Platform::Sprite>> SkinIcons();
    // Forgets the current skin (the engine's reset runs it).
    static void ResetStatics();

private:
    [[nodiscard]] std::string SkinName(int32_t skinId) const;
    [[nodiscard]] std::shared_ptr<Stackrise::SkinAssets> LoadWithFallback(std::string_view skinName) const;
    void Apply(std::shared_ptr<Stackrise::SkinAssets> assets);
    void ApplyColors(const Stackrise::SkinColors& colors);
    void RefreshValueBars();
    void PlaceTexts(const Stackrise::SkinAssets& assets);
    void ApplySprites(const Stackrise::SkinAssets& assets);
    void KeepPicturesUploaded(const Stackrise::SkinAssets& assets) const;
};

}  // namespace Stackrise
