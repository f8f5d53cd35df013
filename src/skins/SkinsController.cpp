// SkinsController: loading skins with their fallbacks, applying them to the scene, and the statics.
#include "skins/SkinsController.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/render/Camera.h"
#include "platform/core/render/Material.h"
#include "platform/core/render/ResidentTextures.h"
#include "platform/core/render/Sprite.h"
#include "platform/core/render/SpriteRenderer.h"
#include "platform/core/ui/UIImage.h"
#include "skins/BuiltInSkinAssets.h"
#include "skins/ISkinRefreshable.h"
#include "skins/SkinAssetsBundle.h"

namespace Stackrise {
namespace {

// Chooses a skin, loads it with fallbacks and puts it on the scene. SetSkin turns a number into a
// name, LoadWithFallback turns the name into an asset source, and Apply releases the old source
// and hands out the new one's colours, sprites and tiles. The current source, colours and tiles
// are held here, outside any controller, and the static getters read them from Current(). They are
// empty until the first Apply and again after ResetStatics.
struct Statics {
    std::shared_ptr<SkinAssets> skinAssets;
    std::shared_ptr<const SkinColors> skinColors;
    std::vector<std::shared_ptr<Platform::Sprite>> skinTiles;
};

Statics& Current() {
    static Statics statics;
    // A function-local static, so the reset is registered once, at the first access to the
    // statics.
    static const bool registered = [] {
        Platform::Engine::RegisterReset(SkinsController::kResetName, &SkinsController::ResetStatics);
        return true;
    }();
    (void)registered;
    return statics;
}

bool SameName(std::string_view a, std::string_view b) {
    // The four-iterator form also compares lengths, so "Neon" and "Neon2" differ.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

// A UI image shows the sprite, or nothing when the skin has none.
void Show(const Platform::ComponentRef<Platform::UIImage>& target, const std::shared_ptr<Platform::Sprite>& sprite) {
    if (Platform::UIImage* image = target.Get()) {
        image->SetSprite(sprite);
        // Set both ways, so an image turned off by a skin without the sprite comes back with the
        // next skin that has it.
        image->SetEnabled(sprite != nullptr);
    }
}

void Show(const Platform::ComponentRef<Platform::SpriteRenderer>& target,
          const std::shared_ptr<Platform::Sprite>& sprite) {
    // Unlike a UI image, the renderer is not disabled when the sprite is null; it just receives
    // the null.
    if (Platform::SpriteRenderer* renderer = target.Get()) renderer->SetSprite(sprite);
}

// The colour goes into the shared material object itself, not into a copy for one user.
void Tint(const std::shared_ptr<Platform::Material>& material, Platform::Color color) {
    if (material != nullptr) material->SetColor(color);
}

}  // namespace

// ---- choosing and loading ----

void SkinsController::SetSkin(int32_t skinId) {
    if (skinId < 0 || skinId >= static_cast<int32_t>(skins.size())) {
        Platform::Log::Error("SKINS: skin number " + std::to_string(skinId) + " is not one of the " +
                             std::to_string(skins.size()) + " skins -> skin 0");
        skinId = 0;
    }
    SetSkin(SkinName(skinId));
}

void SkinsController::SetSkin(std::string_view skinName) {
    // The load is finished before Apply starts, so the old skin stays in place while the new one
    // is read.
    Apply(LoadWithFallback(skinName));
}

std::string SkinsController::SkinName(int32_t skinId) const {
    // An empty name is the answer for a number out of range and for an empty icon slot;
    // LoadWithFallback treats it as a failed load.
    if (skinId < 0 || skinId >= static_cast<int32_t>(skins.size()) || skins[std::size_t(skinId)] == nullptr)
        return {};
    return skins[static_cast<std::size_t>(skinId)]->Name();
}

std::shared_ptr<SkinAssets> SkinsController::LoadWithFallback(std::string_view skinName) const {
    const std::string first = SkinName(0);
    // Keeps a failing skin 0 from being tried twice. If skin 0 is "Classic", a failed "Neon" tries
    // "Classic" and then the built-in skin, while a failed "classic" goes straight to the built-in
    // one.
    const bool isFirst = !first.empty() && SameName(skinName, first);
    try {
        // Thrown inside the try so that a missing name takes the same logged route to the
        // fallbacks as an unreadable package.
        if (skinName.empty()) throw Platform::AssetPackageError("no skin name (the skins have no icons)");
        return SkinAssetsBundle::Load(skinName, pixelsPerUnit);
    } catch (const std::exception& error) {
        Platform::Log::Error(std::string("SKINS: ") + error.what() + " -> " +
                             (isFirst || first.empty() ? "the built-in skin" : "skin 0 '" + first + "'"));
    }
    if (!isFirst && !first.empty()) {
        try {
            return SkinAssetsBundle::Load(first, pixelsPerUnit);
        } catch (const std::exception& error) {
            Platform::Log::Error(std::string("SKINS: ") + error.what() + " -> the built-in skin");
        }
    }
    // Reads no package, so this last resort does not depend on files and the result is never null.
    return std::make_shared<BuiltInSkinAssets>();
}

// ---- applying, in the order of the steps ----

void SkinsController::Apply(std::shared_ptr<Stackrise::SkinAssets> assets) {
    // Applying the source already in use must not unload it, which is why the two pointers are
    // compared below.
    Statics& current = Current();
    // 1. The previous package goes, with everything taken from it (the next one is already read whole).
    if (current.skinAssets != nullptr && current.skinAssets != assets) current.skinAssets->Unload();
    // 2.-3. The new source and its colours.
    current.skinAssets = std::move(assets);
    current.skinColors = current.skinAssets->GetSkinColors();
    // A source without colours gets the default set, so the dereference that follows has an
    // object.
    if (current.skinColors == nullptr) current.skinColors = std::make_shared<const Stackrise::SkinColors>();
    ApplyColors(*current.skinColors);     // 4.
    // The bars look up their pictures through SkinAssets(), so the new source has to be in the
    // statics by now. SkinTiles() still gives the previous skin's tiles until step 8.
    RefreshValueBars();                   // 5.
    PlaceTexts(*current.skinAssets);      // 6.
    ApplySprites(*current.skinAssets);    // 7.
    std::vector<std::shared_ptr<Platform::Sprite>> tiles;  // 8.
    // A missing tile is stored as null rather than skipped, so the index stays the tile type:
    // SkinTile(2) is "tile_3" even when "tile_2" is absent.
    for (int32_t i = 0; i < kTileCount; ++i) tiles.push_back(current.skinAssets->GetSprite("tile_" + std::to_string(i + 1)));
    current.skinTiles = std::move(tiles);
    // Comes after the tiles are stored, because it reads them from the statics.
    KeepPicturesUploaded(*current.skinAssets);  // 9.
}

void SkinsController::KeepPicturesUploaded(const Stackrise::SkinAssets& assets) const {
    // Plates, meters, tiles and buttons take their pictures at various moments of play (a value bar's
    // refresh, the first tile of a colour, a view that shows later): uploaded up front, none of those
    // frames makes a texture.
    std::vector<std::shared_ptr<const Platform::Texture>> textures;
    // Null sprites and sprites without a texture are passed over. Nothing removes duplicates: a
    // tile that is also in AllSprites adds its texture twice.
    const auto add = [&textures](const std::shared_ptr<Platform::Sprite>& sprite) {
        if (sprite != nullptr && sprite->GetTexture() != nullptr) textures.push_back(sprite->GetTexture());
    };
    for (const auto& sprite : assets.AllSprites()) add(sprite);
    for (const auto& sprite : Current().skinTiles) add(sprite);
    for (const auto& icon : skins) add(icon);
    Platform::ResidentTextures::Set(kResetName, textures);
}

// The main gradient has no target here; it stays readable through SkinColors().
void SkinsController::ApplyColors(const Stackrise::SkinColors& colors) {
    if (Platform::Camera* camera = mainCamera.Get()) camera->SetBackgroundColor(colors.cameraBackground);
    Tint(popupBackgroundMaterial, colors.popupBackground);
    Tint(normalTextMaterial, colors.normalText);
    Tint(timeComboTextMaterial, colors.timeComboText);
}

void SkinsController::RefreshValueBars() {
    for (ISkinRefreshable* bar : Platform::Engine::ActiveScene().FindObjectsImplementing<ISkinRefreshable>()) {
        // Caught for each bar, so one that throws stops neither the other bars nor the remaining
        // steps of Apply.
        try {
            bar->RefreshSkin();
        } catch (const std::exception& error) {
            Platform::Log::Error(std::string("SKINS: a value bar's skin refresh threw: ") + error.what() +
                                 " -> it keeps its old pictures");
        }
    }
}

void SkinsController::PlaceTexts(const Stackrise::SkinAssets& assets) {
    const std::pair<const Platform::NodeRef*, const char*> texts[] = {
        {&scoreText, "text_score"}, {&timeText, "text_time"}, {&comboText, "text_combo"}};
    for (const auto& [node, name] : texts) {
        Platform::SceneNode* text = node->Get();
        Platform::RectTransform* rect = text != nullptr ? text->GetRectTransform() : nullptr;
        // A skin without the text's sprite still moves it: GetTextPosition(nullptr) gives (0, 0),
        // which clears the offset left by the previous skin.
        if (rect != nullptr) rect->SetAnchoredPosition(GetTextPosition(assets.GetSprite(name).get()));
    }
}

void SkinsController::ApplySprites(const Stackrise::SkinAssets& assets) {
    if (Platform::SpriteRenderer* board = boardBackground.Get())
        board->SetSharedMaterial(assets.GetBackgroundMaterial());
    // The names and their targets, in the order of the name table; a name may go to several targets.
    struct Targets {
        const char* name;
        std::vector<const Platform::ComponentRef<Platform::UIImage>*> images;
        const Platform::ComponentRef<Platform::SpriteRenderer>* renderer = nullptr;
    };
    const Targets table[] = {
        {"bg_upper", {&upperBackground}},
        {"bg_center", {&centerBackground}, &boardBackground},  // the board's after its material
        {"bg_lower", {&lowerBackground}},
        {"danger_zone", {}, &dangerZone},
        {"button_text", {&textButton}},
        {"button_no", {&cancelIcon}},
        {"button_yes", {&confirmIcon}},
        {"button_undo", {&undoIcon}},
        {"button_forward", {&forwardIcon}},
        {"button_options", {&menuIcon}},
        {"button_sound", {&soundIcon, &soundIconOn}},
        {"button_music", {&musicIcon, &musicIconOn}},
        {"tab_options_off", {&optionsIcon}},
        {"tab_options_on", {&optionsIconOn}},
        {"tab_score_off", {&scoreIcon}},
        {"tab_score_on", {&scoreIconOn}},
        {"tab_skins_off", {&skinsIcon}},
        {"tab_skins_on", {&skinsIconOn}},
        {"tab_bottom", {&tabBottom}},
    };
    // A name the skin lacks is not skipped: its images are turned off and its renderer gets a null
    // sprite. Of these names the built-in skin has button_text alone, so the text button shows and
    // the other images go dark.
    for (const Targets& entry : table) {
        const auto sprite = assets.GetSprite(entry.name);
        for (const auto* image : entry.images) Show(*image, sprite);
        if (entry.renderer != nullptr) Show(*entry.renderer, sprite);
    }
}

Platform::Vector2 SkinsController::GetTextPosition(const Platform::Sprite* sprite) {
    if (sprite == nullptr) return {0.0f, 0.0f};
    const Platform::SpriteMargins& m = sprite->Margins();
    // Half the difference of opposite margins is how far the visible part's centre lies from the
    // picture's centre. A picture 480 wide with margins left 40 and right 10 has its visible
    // centre at 255 instead of 240, so x is 15; bottom 6 and top 20 give y = -7.
    return {static_cast<float>(m.left - m.right) * 0.5f, static_cast<float>(m.bottom - m.top) * 0.5f};
}

// ---- statics ----

std::shared_ptr<SkinAssets> SkinsController::SkinAssets() {
    // Null until a skin has been applied, and again after a reset.
    return Current().skinAssets;
}

std::shared_ptr<const SkinColors> SkinsController::SkinColors() {
    return Current().skinColors;
}

// Returns the live list, not a copy: the next Apply, SetSkinTiles or reset changes what the
// reference shows.
const std::vector<std::shared_ptr<Platform::Sprite>>& SkinsController::SkinTiles() {
    return Current().skinTiles;
}

void SkinsController::SetSkinTiles(std::vector<std::shared_ptr<Platform::Sprite>> tiles) {
    // Lasts until the next Apply, which fills the list from its own source. The kept textures are
    // not updated here.
    Current().skinTiles = std::move(tiles);
}

std::shared_ptr<Platform::Sprite> SkinsController::SkinTile(int32_t type) {
    const auto& tiles = Current().skinTiles;
    // The sign is tested before the cast, which would turn -1 into a huge index. With no skin
    // applied the list is empty and every type gives null.
    if (type < 0 || static_cast<std::size_t>(type) >= tiles.size()) return nullptr;
    return tiles[static_cast<std::size_t>(type)];
}

const std::vector<std::string>& SkinsController::ShippedSkinNames() {
    static const std::vector<std::string> names = {"Classic", "Contrast", "Neon", "Paper"};
    return names;
}

int32_t SkinsController::SkinCount() {
    // Without a controller instance the count is 0 and SkinIcons() below is empty, so callers need
    // no check of their own.
    const SkinsController* controller = Instance();
    return controller != nullptr ? static_cast<int32_t>(controller->skins.size()) : 0;
}

std::vector<std::shared_ptr<Platform::Sprite>> SkinsController::SkinIcons() {
    const SkinsController* controller = Instance();
    return controller != nullptr ? controller->skins : std::vector<std::shared_ptr<Platform::Sprite>>{};
}

void SkinsController::ResetStatics() {
    // Drops the statics' shares without calling Unload; a source or sprite still held elsewhere
    // lives on with that owner.
    Current() = Statics{};
}

}  // namespace Stackrise
