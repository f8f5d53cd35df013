// SkinnedImage: a UI image of the views that shows a sprite of the current skin by name
// (SkinsController::SkinAssets), taken again whenever the view shows it and on every
// SkinModifiedEvent. Without a skin, or when the skin has no such sprite, the image draws a plain
// rounded rectangle of its fallback colour and fallbackContent (a glyph standing in for an icon) is
// shown instead. With tintFromPopupBackground the image is tinted with the skin's popup background
// colour (the text boxes, which no sprite covers).
// Depends on skins (SkinsController, SkinColors), the event service and platform/core (UIImage).
#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneRef.h"

namespace Platform {
class SceneNode;
class Sprite;
class UIImage;
}  // namespace Platform

namespace Stackrise {

class SkinAssets;

class SkinnedImage : public Platform::Behaviour {
public:
    std::string spriteName;  // empty: never a sprite (a plain panel)
    Platform::Color fallbackColor = Platform::Color::White();
    float fallbackCornerRadius = 0.0f;  // reference pixels
    bool tintFromPopupBackground = false;
    Platform::SceneNode* fallbackContent = nullptr;  // own subtree; shown only without a sprite

    // Takes the sprite (or the fallback look) from the current skin now.
    void Refresh();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    [[nodiscard]] Platform::UIImage* Image() const;
    // The sprite of spriteName in the assets, looked up once per skin package and name: a view's
    // images are refreshed at every showing, mostly under the same skin.
    [[nodiscard]] std::shared_ptr<Platform::Sprite> SpriteIn(const std::shared_ptr<SkinAssets>& assets);
    void HandleSkinModifiedEvent();

    mutable Platform::ComponentRef<Platform::UIImage> _image;  // found once, looked up again if destroyed
    bool _spriteKnown = false;
    std::weak_ptr<SkinAssets> _spriteSource;  // the package _sprite was looked up in (identity only)
    std::string _spriteSourceName;            // and the name
    std::shared_ptr<Platform::Sprite> _sprite;
};

}  // namespace Stackrise
