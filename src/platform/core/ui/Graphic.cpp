// The base of drawable, hit-testable UI elements; see Graphic.h.
#include "platform/core/ui/Graphic.h"

#include "platform/core/SceneNode.h"
#include "platform/core/ui/Canvas.h"
#include "platform/core/ui/FadeGroup.h"
#include "platform/core/ui/UILayout.h"

namespace Platform {

Canvas* Graphic::GetCanvas() const {
    return Node().GetComponentInParent<Canvas>(true);
}

Rect Graphic::CanvasRect() const {
    return UILayout::CanvasRect(Node());
}

// A fresh product is made on each call and _color stays untouched, so fades never accumulate. With
// a colour alpha of 0.8, no material and two enabled groups of 0.5, the result is 0.2.
Platform::Color Graphic::DrawColor() const {
    Platform::Color color = _color;
    if (_material != nullptr) color = color * _material->Color();
    color.a *= FadeGroup::Resolve(Node()).alpha;
    return color;
}

}  // namespace Platform
