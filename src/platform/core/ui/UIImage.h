// UIImage: a picture of the canvas filling its rect, tinted by its colour. Without a sprite it draws a plain
// rectangle of its colour, with rounded corners when CornerRadius is above 0 (panels and buttons need no
// picture). PreserveAspect fits the sprite inside the rect without stretching it. (Named UIImage because
// Platform::Image is the decoded picture of AssetPackage.h.)
// Depends on Graphic.h, render/Sprite.h.
#pragma once

#include <memory>

#include "platform/core/render/Sprite.h"
#include "platform/core/ui/Graphic.h"

namespace Platform {

// A picture or a plain (rounded) rectangle of the canvas.
class UIImage : public Graphic {
public:
    UIImage() : Graphic(true) {}

    [[nodiscard]] const std::shared_ptr<Platform::Sprite>& Sprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Platform::Sprite> sprite) { _sprite = std::move(sprite); }
    [[nodiscard]] bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool preserve) { _preserveAspect = preserve; }
    // Reference pixels; used when there is no sprite.
    [[nodiscard]] float CornerRadius() const { return _cornerRadius; }
    void SetCornerRadius(float radius) { _cornerRadius = radius < 0.0f ? 0.0f : radius; }

private:
    std::shared_ptr<Platform::Sprite> _sprite;
    bool _preserveAspect = false;
    float _cornerRadius = 0.0f;
};

}  // namespace Platform
