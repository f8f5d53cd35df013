// Sprite drawing data; see SpriteRenderer.h.
#include "platform/core/render/SpriteRenderer.h"

namespace Platform {

void SpriteRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    _material = std::move(material);
    _instanced = false;
}

Material& SpriteRenderer::MaterialInstance() {
    if (!_instanced) {
        _material = _material ? _material->Clone() : Material::Create();
        _instanced = true;
    }
    return *_material;
}

Rect SpriteRenderer::LocalBounds() const {
    if (!_sprite) return {};
    const Rect own = _sprite->LocalBounds();
    if (!_drawSize || own.width <= 0.0f || own.height <= 0.0f) return own;
    // The pivot stays where it is: each side moves in proportion to its distance from it.
    const float sx = _drawSize->x / own.width;
    const float sy = _drawSize->y / own.height;
    return {own.x * sx, own.y * sy, _drawSize->x, _drawSize->y};
}

}  // namespace Platform
