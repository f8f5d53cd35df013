// Image: a picture of the canvas filling its rect, tinted by its colour. Without a sprite it draws a plain
// rectangle of its colour, with rounded corners when CornerRadius is above 0 (panels and buttons need no
// picture). PreserveAspect fits the sprite inside the rect without stretching it.
// Depends on Graphic.h; the sprite type comes from render/.
#pragma once

#include <memory>

#include "platform/core/ui/Graphic.h"

namespace Platform {

class Sprite;

// A picture or a plain (rounded) rectangle of the canvas.
class Image : public Graphic {
public:
    Image() : Graphic(true) {}

    [[nodiscard]] const std::shared_ptr<const Platform::Sprite>& Sprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<const Platform::Sprite> sprite) { _sprite = std::move(sprite); }
    [[nodiscard]] bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool preserve) { _preserveAspect = preserve; }
    // Reference pixels; used when there is no sprite.
    [[nodiscard]] float CornerRadius() const { return _cornerRadius; }
    void SetCornerRadius(float radius) { _cornerRadius = radius < 0.0f ? 0.0f : radius; }

private:
    std::shared_ptr<const Platform::Sprite> _sprite;
    bool _preserveAspect = false;
    float _cornerRadius = 0.0f;
};

}  // namespace Platform
