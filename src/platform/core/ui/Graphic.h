// Graphic: the base of everything a canvas draws or hit-tests (UIImage, Text, TouchArea): a colour that
// tints it, an optional shared material whose main colour tints every graphic using it (a skin recolours
// all texts of a kind through one material), and a flag saying whether it catches the pointer. Its place is its node's RectTransform,
// measured in the canvas's reference pixels (UILayout). A graphic draws and catches the pointer only while
// it is enabled and its node is active, and only below a Canvas.
// Depends on Component.h, Math.h, render/Material.h.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/render/Material.h"

namespace Platform {

class Canvas;

// A drawable, hit-testable UI element.
class Graphic : public Behaviour {
public:
    [[nodiscard]] Platform::Color Color() const { return _color; }
    void SetColor(Platform::Color color) {
        if (color == _color) return;
        _color = color;
        MarkDrawChanged();
    }
    // The colour with its alpha only.
    void SetAlpha(float alpha) { SetColor({_color.r, _color.g, _color.b, alpha}); }
    // Shared with other graphics; null: none.
    [[nodiscard]] const std::shared_ptr<Material>& SharedMaterial() const { return _material; }
    void SetSharedMaterial(std::shared_ptr<Material> material) {
        if (material == _material) return;
        _material = std::move(material);
        MarkDrawChanged();
    }
    [[nodiscard]] bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) {
        if (target == _raycastTarget) return;
        _raycastTarget = target;
        MarkDrawChanged();  // the pointer router keeps each canvas's targets while its nodes are unchanged
    }

    // The nearest canvas at or above the node, or nullptr outside any canvas.
    [[nodiscard]] Canvas* GetCanvas() const;
    // Its rect in canvas reference pixels (y up).
    [[nodiscard]] Rect CanvasRect() const;
    // Colour times the material's main colour and the fade groups' alpha: what the backend draws.
    [[nodiscard]] Platform::Color DrawColor() const;

protected:
    explicit Graphic(bool raycastTarget = true) : _raycastTarget(raycastTarget) {}

private:
    Platform::Color _color = Platform::Color::White();
    std::shared_ptr<Material> _material;
    bool _raycastTarget;
};

// An invisible graphic that only catches the pointer: the hit area of a control without a picture
// (e.g. the touch area of a board column).
class TouchArea : public Graphic {
public:
    TouchArea() : Graphic(true) {}
};

}  // namespace Platform
