// Sprite: the part of a texture a renderer draws — a rect of texture pixels (x from the left, y from the
// top), a pivot (fraction of the rect, (0, 0) = bottom left, y up), the pixels per world unit and the
// transparent margins measured when it was loaded. Shared by std::shared_ptr between renderers and UI
// images. Depends on Texture.h.
#pragma once

#include <memory>
#include <string>

#include "platform/core/AssetPackage.h"
#include "platform/core/Math.h"
#include "platform/core/render/Texture.h"

namespace Platform {

// A drawable region of a texture.
class Sprite {
public:
    static constexpr float DefaultPixelsPerUnit = 100.0f;  // texture pixels per world unit

    Sprite(std::shared_ptr<Platform::Texture> texture, Rect rect, Vector2 pivot, float pixelsPerUnit,
           std::string name);
    // A sprite over part of a texture; throws std::invalid_argument for a missing texture, a rect outside
    // it or a pixels-per-unit of zero or less.
    [[nodiscard]] static std::shared_ptr<Sprite> Create(std::shared_ptr<Platform::Texture> texture, Rect rect,
                                                        Vector2 pivot = {0.5f, 0.5f},
                                                        float pixelsPerUnit = DefaultPixelsPerUnit,
                                                        std::string name = {});
    // The whole picture of a package sprite as a texture of its own, with its measured margins.
    [[nodiscard]] static std::shared_ptr<Sprite> FromPackage(PackageSprite packageSprite,
                                                             Vector2 pivot = {0.5f, 0.5f},
                                                             float pixelsPerUnit = DefaultPixelsPerUnit);

    [[nodiscard]] const std::string& Name() const { return _name; }
    [[nodiscard]] const std::shared_ptr<Platform::Texture>& GetTexture() const { return _texture; }
    // In texture pixels, x from the left, y from the top.
    [[nodiscard]] Rect TextureRect() const { return _rect; }
    [[nodiscard]] Vector2 Pivot() const { return _pivot; }
    [[nodiscard]] float PixelsPerUnit() const { return _pixelsPerUnit; }
    // Fully transparent columns and rows at each edge, in pixels.
    [[nodiscard]] const SpriteMargins& Margins() const { return _margins; }
    void SetMargins(SpriteMargins margins) { _margins = margins; }
    // World-unit size.
    [[nodiscard]] Vector2 Size() const { return _rect.Size() / _pixelsPerUnit; }
    // The area it covers in its node's local space (the pivot at the origin, y up), in world units.
    [[nodiscard]] Rect LocalBounds() const;

private:
    std::shared_ptr<Platform::Texture> _texture;
    Rect _rect;
    Vector2 _pivot;
    float _pixelsPerUnit;
    std::string _name;
    SpriteMargins _margins;
};

}  // namespace Platform
