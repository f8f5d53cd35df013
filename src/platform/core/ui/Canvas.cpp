// The reference-resolution UI root; see Canvas.h.
#include "platform/core/ui/Canvas.h"

#include "platform/core/SceneNode.h"

namespace Platform {

// Gives a node a rect of ReferenceSize() with anchors, pivot and position all at zero; Awake
// applies it to the canvas's own node.
void Canvas::ApplyReferenceRect(SceneNode& node) {
    RectTransform& rect = node.AddRectTransform();
    rect.SetAnchorMin(Vector2::Zero());
    rect.SetAnchorMax(Vector2::Zero());
    rect.SetPivot(Vector2::Zero());
    rect.SetAnchoredPosition(Vector2::Zero());
    rect.SetSizeDelta(ReferenceSize());
}

void Canvas::Awake() {
    ApplyReferenceRect(Node());
}

}  // namespace Platform
