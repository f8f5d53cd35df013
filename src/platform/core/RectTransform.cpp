// Anchored rectangle layout; see RectTransform.h.
#include "platform/core/RectTransform.h"

#include "platform/core/SceneNode.h"

namespace Platform {

Rect RectTransform::ParentRect() const {
    const SceneNode* parent = _node.Parent();
    if (parent == nullptr || parent->GetRectTransform() == nullptr) return {};
    return parent->GetRectTransform()->GetRect();
}

Vector2 RectTransform::Size() const {
    return Vector2::Scale(ParentRect().Size(), _anchorMax - _anchorMin) + _sizeDelta;
}

Rect RectTransform::GetRect() const {
    const Vector2 size = Size();
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
    const Rect parent = ParentRect();
    const Vector2 anchor = _anchorMin + Vector2::Scale(_anchorMax - _anchorMin, _pivot);
    return parent.Min() + Vector2::Scale(parent.Size(), anchor);
}

Vector2 RectTransform::LocalPivotPosition() const {
    return AnchorReference() + _anchoredPosition;
}

void RectTransform::GetWorldCorners(Vector3 (&corners)[4]) const {
    const Rect rect = GetRect();
    const Transform& transform = _node.GetTransform();
    corners[0] = transform.TransformPoint({rect.XMin(), rect.YMin(), 0.0f});
    corners[1] = transform.TransformPoint({rect.XMax(), rect.YMin(), 0.0f});
    corners[2] = transform.TransformPoint({rect.XMax(), rect.YMax(), 0.0f});
    corners[3] = transform.TransformPoint({rect.XMin(), rect.YMax(), 0.0f});
}

void RectTransform::StretchToParent() {
    Apply(_anchorMin, Vector2::Zero());
    Apply(_anchorMax, Vector2::One());
    Apply(_anchoredPosition, Vector2::Zero());
    Apply(_sizeDelta, Vector2::Zero());
}

void RectTransform::Apply(Vector2& field, Vector2 value) {
    if (field == value) return;
    field = value;
    _node.MarkChanged();
}

}  // namespace Platform
