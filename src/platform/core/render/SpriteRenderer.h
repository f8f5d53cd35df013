// SpriteRenderer: draws a sprite at its node — the sprite, a tint colour, flips, a sorting order (higher
// draws later, on top; ties by scene order) and a material. The material is shared until
// MaterialInstance() is asked for, which gives this renderer a copy of its own (the way a single tile or
// glow changes a shader parameter without touching the others). Drawn only while enabled and active.
// A draw size, when set, stretches whatever sprite is assigned to that size in local units around the
// sprite's pivot, so a backdrop keeps its place on the board whatever the resolution of its picture.
// A renderer marked OverUI is drawn with the world overlay (WorldOverlay.h): over the UI drawn before the
// canvas's WorldOverlay graphic, under the UI drawn after it (a tile lifted over the header, still under
// a menu or a popup), by sorting order among its kind.
// Depends on Component.h, Sprite.h, Material.h.
#pragma once

#include <memory>
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/render/Material.h"
#include "platform/core/render/Sprite.h"

namespace Platform {

// A sprite drawn in the world at its node.
class SpriteRenderer : public Behaviour {
public:
    [[nodiscard]] const std::shared_ptr<Platform::Sprite>& Sprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Platform::Sprite> sprite) { _sprite = std::move(sprite); }
    // Multiplies the sprite's pixels; white draws them as they are.
    [[nodiscard]] Platform::Color Color() const { return _color; }
    void SetColor(Platform::Color color) { _color = color; }
    [[nodiscard]] bool FlipX() const { return _flipX; }
    void SetFlipX(bool flip) { _flipX = flip; }
    [[nodiscard]] bool FlipY() const { return _flipY; }
    void SetFlipY(bool flip) { _flipY = flip; }
    [[nodiscard]] int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) {
        if (order == _sortingOrder) return;
        _sortingOrder = order;
        MarkDrawChanged();
    }
    [[nodiscard]] bool OverUI() const { return _overUI; }
    void SetOverUI(bool over) {
        if (over == _overUI) return;
        _overUI = over;
        MarkDrawChanged();
    }

    // The material as assigned (nullptr: the backend's default sprite drawing).
    [[nodiscard]] const std::shared_ptr<Material>& SharedMaterial() const { return _material; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own material: on first use a copy of the shared one (or a new default material)
    // replaces it; later calls return the same copy.
    Material& MaterialInstance();
    [[nodiscard]] bool HasMaterialInstance() const { return _instanced; }

    // The size the sprite is drawn at, in local units; none: the sprite's own size.
    [[nodiscard]] const std::optional<Vector2>& DrawSize() const { return _drawSize; }
    void SetDrawSize(std::optional<Vector2> size) { _drawSize = size; }
    // Where the sprite lies in the node's local space (an empty rect without a sprite), stretched to the
    // draw size when one is set.
    [[nodiscard]] Rect LocalBounds() const;

private:
    std::shared_ptr<Platform::Sprite> _sprite;
    Platform::Color _color = Platform::Color::White();
    bool _flipX = false;
    bool _flipY = false;
    int _sortingOrder = 0;
    bool _overUI = false;
    std::shared_ptr<Material> _material;
    bool _instanced = false;
    std::optional<Vector2> _drawSize;
};

}  // namespace Platform
