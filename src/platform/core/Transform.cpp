// Local and world placement of scene nodes; see Transform.h.
#include "platform/core/Transform.h"

#include "platform/core/RectTransform.h"
#include "platform/core/SceneNode.h"

namespace Platform {

// Works out placement on demand by walking up the parents. World getters combine the parent's
// result with the local values; world setters convert into the parent's space and end in the local
// setters, which mark the node only when a stored value differs. On a node with a rect, x and y
// are read from and written to the rect, and only z lives in _localPosition.
Vector3 Transform::LocalPosition() const {
    if (const RectTransform* rect = _node.GetRectTransform()) {
        const Vector2 pivot = rect->LocalPivotPosition();
        return {pivot.x, pivot.y, _localPosition.z};
    }
    return _localPosition;
}

void Transform::SetLocalPosition(Vector3 position) {
    if (RectTransform* rect = _node.GetRectTransform()) {
        // The anchored position is an offset from the anchor reference: with the reference at
        // (100, 50), a local (130, 40) is stored as (30, -10). The check below therefore compares
        // z alone.
        rect->SetAnchoredPosition(position.XY() - rect->AnchorReference());
        if (_localPosition.z == position.z) return;
        _localPosition.z = position.z;
        _node.MarkChanged();
        return;
    }
    if (_localPosition == position) return;
    _localPosition = position;
    _node.MarkChanged();
}

void Transform::ApplyLocalRotation(Quaternion rotation) {
    if (_localRotation == rotation) return;
    _localRotation = rotation;
    _node.MarkChanged();
}

void Transform::SetLocalRotation(Quaternion rotation) {
    ApplyLocalRotation(rotation.Normalized());
    // Dropped even when the rotation is unchanged, so LocalEulerAngles goes back to angles derived
    // from the quaternion.
    _hasEulerHint = false;
}

void Transform::SetLocalEulerAngles(Vector3 degrees) {
    ApplyLocalRotation(Quaternion::Euler(degrees));
    // Stored outside the equality check, so angles that give the rotation already held still read
    // back as set.
    _eulerHint = degrees;
    _hasEulerHint = true;
}

void Transform::SetLocalScale(Vector3 scale) {
    if (_localScale == scale) return;
    _localScale = scale;
    _node.MarkChanged();
}

Vector3 Transform::Position() const {
    const Transform* parent = Parent();
    return parent != nullptr ? parent->TransformPoint(LocalPosition()) : LocalPosition();
}

void Transform::SetPosition(Vector3 worldPosition) {
    const Transform* parent = Parent();
    SetLocalPosition(parent != nullptr ? parent->InverseTransformPoint(worldPosition) : worldPosition);
}

Quaternion Transform::Rotation() const {
    const Transform* parent = Parent();
    // Normalized at each level so that rounding does not build up along a deep chain.
    return parent != nullptr ? (parent->Rotation() * _localRotation).Normalized() : _localRotation;
}

void Transform::SetRotation(Quaternion worldRotation) {
    const Transform* parent = Parent();
    // The inverse goes on the left because Rotation() puts the parent there: parent * (inverse
    // parent * world) gives world.
    SetLocalRotation(parent != nullptr ? parent->Rotation().Inverse() * worldRotation : worldRotation);
}

Vector3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    // Multiplied axis by axis: a parent at (2, 1, 1) over a child at (3, 1, 1) gives (6, 1, 1),
    // whatever the child's rotation.
    return parent != nullptr ? Vector3::Scale(parent->LossyScale(), _localScale) : _localScale;
}

Matrix4x4 Transform::LocalMatrix() const {
    return Matrix4x4::TRS(LocalPosition(), _localRotation, _localScale);
}

Matrix4x4 Transform::LocalToWorldMatrix(Rect& ownRect) const {
    const Transform* parent = Parent();
    Rect parentRect;  // what RectTransform::ParentRect gives: empty for a parent without a rect
    // Must run before the rect code below: this call fills parentRect, from which this node's
    // pivot and rect are worked out.
    const Matrix4x4 parentToWorld = parent != nullptr ? parent->LocalToWorldMatrix(parentRect) : Matrix4x4();
    Vector3 localPosition = _localPosition;
    // Cleared so that a node without a rect hands its children an empty one, not what the caller's
    // variable held.
    ownRect = Rect();
    if (const RectTransform* rect = _node.GetRectTransform()) {
        const Vector2 pivot = rect->LocalPivotPositionIn(parentRect);
        localPosition = {pivot.x, pivot.y, _localPosition.z};
        ownRect = rect->RectIn(parentRect);
    }
    const Matrix4x4 local = Matrix4x4::TRS(localPosition, _localRotation, _localScale);
    return parent != nullptr ? parentToWorld * local : local;
}

Transform* Transform::Parent() const {
    SceneNode* parent = _node.Parent();
    return parent != nullptr ? &parent->GetTransform() : nullptr;
}

std::size_t Transform::ChildCount() const {
    return _node.ChildCount();
}

Transform* Transform::GetChild(std::size_t index) const {
    return &_node.Child(index)->GetTransform();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    _node.SetParent(parent != nullptr ? &parent->Node() : nullptr, worldPositionStays);
}

}  // namespace Platform
