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
    return _sprite ? _sprite->LocalBounds() : Rect{};
}

}  // namespace Platform
