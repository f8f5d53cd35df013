// Drawable texture regions; see Sprite.h.
#include "platform/core/render/Sprite.h"

#include <stdexcept>

namespace Platform {

// Builds sprites that are checked at construction and turns pixel rects into local units. Create
// and FromPackage both end in this constructor, which throws for a null texture, a rect beyond the
// texture or a scale that is not above zero, NaN included. A rect ending exactly on the texture's
// edge passes. The messages use _name because the name parameter has already been moved from.
Sprite::Sprite(std::shared_ptr<Platform::Texture> texture, Rect rect, Vector2 pivot, float pixelsPerUnit,
               std::string name)
    : _texture(std::move(texture)),
      _rect(rect),
      _pivot(pivot),
      _pixelsPerUnit(pixelsPerUnit),
      _name(std::move(name)) {
    if (!_texture) throw std::invalid_argument("Sprite '" + _name + "': no texture");
    const bool inside = rect.x >= 0 && rect.y >= 0 && rect.width >= 0 && rect.height >= 0 &&
                        rect.XMax() <= static_cast<float>(_texture->Width()) &&
                        rect.YMax() <= static_cast<float>(_texture->Height());
    if (!inside)
        throw std::invalid_argument("Sprite '" + _name + "': rect outside texture '" + _texture->Name() +
                                    "'");
    if (!(pixelsPerUnit > 0.0f))
        throw std::invalid_argument("Sprite '" + _name + "': pixels per unit must be positive");
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Platform::Texture> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit, std::string name) {
    return std::make_shared<Sprite>(std::move(texture), rect, pivot, pixelsPerUnit, std::move(name));
}

std::shared_ptr<Sprite> Sprite::FromPackage(PackageSprite packageSprite, Vector2 pivot, float pixelsPerUnit) {
    // Margins and size are read before the image is moved into the texture.
    const SpriteMargins margins = packageSprite.image.margins;
    const Rect rect{0, 0, static_cast<float>(packageSprite.image.width),
                    static_cast<float>(packageSprite.image.height)};
    auto texture = Texture::Create(packageSprite.name, std::move(packageSprite.image));
    auto sprite = Create(std::move(texture), rect, pivot, pixelsPerUnit, std::move(packageSprite.name));
    sprite->SetMargins(margins);
    return sprite;
}

Rect Sprite::LocalBounds() const {
    // A 200 x 100 pixel rect at 100 pixels per unit with pivot (0.5, 0.5) gives {-1, -0.5, 2, 1}.
    const Vector2 size = Size();
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

}  // namespace Platform
