// RectTransform: the optional UI layout of a scene node — a rectangle placed relative to its parent's
// rectangle by anchors (fractions of the parent's rect), a pivot (fraction of its own rect), an anchored
// position (pivot offset from the anchor reference point) and a size delta (size beyond the anchors'
// span). Units are the canvas's reference pixels. A parent without a RectTransform counts as an empty
// rect at its origin. The node's Transform reads its local x and y from here, and writing the local
// position writes the anchored position. A value that changes marks the node as changed. Depends on Math.h.
#pragma once

#include "platform/core/Math.h"

namespace Platform {

class SceneNode;

// Anchored rectangle layout of a UI node.
class RectTransform {
public:
    explicit RectTransform(SceneNode& node) : _node(node) {}
    RectTransform(const RectTransform&) = delete;
    RectTransform& operator=(const RectTransform&) = delete;

    [[nodiscard]] SceneNode& Node() const { return _node; }

    [[nodiscard]] Vector2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vector2 anchor) { Apply(_anchorMin, anchor); }
    [[nodiscard]] Vector2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vector2 anchor) { Apply(_anchorMax, anchor); }
    [[nodiscard]] Vector2 Pivot() const { return _pivot; }
    void SetPivot(Vector2 pivot) { Apply(_pivot, pivot); }
    [[nodiscard]] Vector2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(Vector2 position) { Apply(_anchoredPosition, position); }
    [[nodiscard]] Vector2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vector2 sizeDelta) { Apply(_sizeDelta, sizeDelta); }

    // Width and height: the parent's size times the anchors' span, plus the size delta.
    [[nodiscard]] Vector2 Size() const { return SizeIn(ParentRect()); }
    // The same, and the rect and pivot place below, for a parent rect already known: a walk down the
    // parents works each level out once instead of asking every parent again for every child.
    [[nodiscard]] Vector2 SizeIn(const Rect& parentRect) const;
    [[nodiscard]] Rect RectIn(const Rect& parentRect) const;
    [[nodiscard]] Vector2 LocalPivotPositionIn(const Rect& parentRect) const;
    // The rect in the node's own local space (the pivot at the origin).
    [[nodiscard]] Rect GetRect() const;
    // Where the pivot stands in the parent's local space (the node's local x and y).
    [[nodiscard]] Vector2 LocalPivotPosition() const;
    // The world corners, counter-clockwise from the bottom left.
    void GetWorldCorners(Vector3 (&corners)[4]) const;
    // Stretches to fill the parent: anchors 0..1, zero offsets.
    void StretchToParent();
    // The point the anchored position is measured from, in the parent's local space: the anchors
    // blended by the pivot, placed in the parent's rect.
    [[nodiscard]] Vector2 AnchorReference() const;

private:
    [[nodiscard]] Rect ParentRect() const;
    // Writes a layout value; marks the node as changed when it differs (SceneNode::MarkChanged).
    void Apply(Vector2& field, Vector2 value);

    SceneNode& _node;
    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition;
    Vector2 _sizeDelta{100.0f, 100.0f};  // reference pixels, the default size of a new UI node
};

}  // namespace Platform
