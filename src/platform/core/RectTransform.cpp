// Anchored rectangle layout; see RectTransform.h.
#include "platform/core/RectTransform.h"

#include "platform/core/SceneNode.h"

namespace Platform {

// Derives a node's rectangle and pivot place from its anchors, pivot, anchored position and size
// delta. Nothing is cached here: GetRect asks the parent's GetRect through ParentRect, climbing
// until a node has no parent or its parent has no layout, where an empty rect ends the recursion.
// The variants that take a parent rect skip that climb. Writes go through Apply.
Rect RectTransform::ParentRect() const {
    const SceneNode* parent = _node.Parent();
    if (parent == nullptr || parent->GetRectTransform() == nullptr) return {};
    return parent->GetRectTransform()->GetRect();
}

Vector2 RectTransform::SizeIn(const Rect& parentRect) const {
    // Anchors 0 to 1 under an 800 wide parent with a delta of -20 give 780; equal anchors leave
    // just the delta.
    return Vector2::Scale(parentRect.Size(), _anchorMax - _anchorMin) + _sizeDelta;
}

Rect RectTransform::RectIn(const Rect& parentRect) const {
    const Vector2 size = SizeIn(parentRect);
    // Puts the pivot at the origin: size 200 by 100 with pivot (0.5, 0) starts at (-100, 0).
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::GetRect() const {
    return RectIn(ParentRect());
}

Vector2 RectTransform::AnchorReference() const {
    const Rect parent = ParentRect();
    const Vector2 anchor = _anchorMin + Vector2::Scale(_anchorMax - _anchorMin, _pivot);
    return parent.Min() + Vector2::Scale(parent.Size(), anchor);
}

Vector2 RectTransform::LocalPivotPositionIn(const Rect& parentRect) const {
    const Vector2 anchor = _anchorMin + Vector2::Scale(_anchorMax - _anchorMin, _pivot);
    return parentRect.Min() + Vector2::Scale(parentRect.Size(), anchor) + _anchoredPosition;
}

Vector2 RectTransform::LocalPivotPosition() const {
    return LocalPivotPositionIn(ParentRect());
}

void RectTransform::GetWorldCorners(Vector3 (&corners)[4]) const {
    // One walk up the parents gives both the world matrix and this rect.
    Rect rect;
    const Matrix4x4 toWorld = _node.GetTransform().LocalToWorldMatrix(rect);
    corners[0] = toWorld.MultiplyPoint({rect.XMin(), rect.YMin(), 0.0f});
    corners[1] = toWorld.MultiplyPoint({rect.XMax(), rect.YMin(), 0.0f});
    corners[2] = toWorld.MultiplyPoint({rect.XMax(), rect.YMax(), 0.0f});
    corners[3] = toWorld.MultiplyPoint({rect.XMin(), rect.YMax(), 0.0f});
}

void RectTransform::StretchToParent() {
    // The pivot is kept, since with zero offsets the rect fills the parent whatever its value.
    Apply(_anchorMin, Vector2::Zero());
    Apply(_anchorMax, Vector2::One());
    Apply(_anchoredPosition, Vector2::Zero());
    Apply(_sizeDelta, Vector2::Zero());
}

void RectTransform::Apply(Vector2& field, Vector2 value) {
    // An equal value must not mark the node.
    if (field == value) return;
    field = value;
    _node.MarkChanged();
}

}  // namespace Platform
