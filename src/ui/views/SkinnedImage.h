// SkinnedImage: a UI image of the views that shows a sprite of the current skin by name
// (SkinsController::SkinAssets), taken again whenever the view shows it and on every
// SkinModifiedEvent. Without a skin, or when the skin has no such sprite, the image draws a plain
// rounded rectangle of its fallback colour and fallbackContent (a glyph standing in for an icon) is
// shown instead. With tintFromPopupBackground the image is tinted with the skin's popup background
// colour (the text boxes, which no sprite covers).
// Depends on skins (SkinsController, SkinColors), the event service and platform/core (UIImage).
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Platform {
class SceneNode;
class UIImage;
}  // namespace Platform

namespace Stackrise {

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
};

}  // namespace Stackrise
