// Transform: a scene node's placement — local position, rotation and scale relative to its parent — and
// the world matrix they compose into. Every SceneNode has one (SceneNode::GetTransform()). On a node with
// a RectTransform, the local x and y follow the rect's anchoring (see RectTransform.h). A local value that
// changes marks the node as changed (SceneNode::MarkChanged).
// Depends on Math.h.
#pragma once

#include <cstddef>

#include "platform/core/Math.h"

namespace Platform {

class SceneNode;

// Local and world placement of one scene node.
class Transform {
public:
    explicit Transform(SceneNode& node) : _node(node) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    [[nodiscard]] SceneNode& Node() const { return _node; }

    [[nodiscard]] Vector3 LocalPosition() const;
    void SetLocalPosition(Vector3 position);
    [[nodiscard]] Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion rotation);
    // Degrees, about z then x then y. Angles set through SetLocalEulerAngles read back exactly as set
    // (370 stays 370), so code that adds to them each step keeps turning the same way.
    [[nodiscard]] Vector3 LocalEulerAngles() const {
        return _hasEulerHint ? _eulerHint : _localRotation.EulerAngles();
    }
    void SetLocalEulerAngles(Vector3 degrees);
    [[nodiscard]] Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 scale);

    // World-space placement.
    [[nodiscard]] Vector3 Position() const;
    void SetPosition(Vector3 worldPosition);
    [[nodiscard]] Quaternion Rotation() const;
    void SetRotation(Quaternion worldRotation);
    [[nodiscard]] Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    // The world scale, per axis, ignoring any skew a rotated parent with uneven scale adds.
    [[nodiscard]] Vector3 LossyScale() const;

    [[nodiscard]] Matrix4x4 LocalMatrix() const;
    [[nodiscard]] Matrix4x4 LocalToWorldMatrix() const {
        Rect ownRect;
        return LocalToWorldMatrix(ownRect);
    }
    // The same, also giving the node's own rect (an empty rect without a RectTransform). One walk up
    // the parents: each level's rect is worked out once from its parent's, where asking every level for
    // its local position would work every rect above it out again.
    [[nodiscard]] Matrix4x4 LocalToWorldMatrix(Rect& ownRect) const;
    [[nodiscard]] Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().InverseAffine(); }
    [[nodiscard]] Vector3 TransformPoint(Vector3 localPoint) const {
        return LocalToWorldMatrix().MultiplyPoint(localPoint);
    }
    [[nodiscard]] Vector3 InverseTransformPoint(Vector3 worldPoint) const {
        return WorldToLocalMatrix().MultiplyPoint(worldPoint);
    }
    // A direction through rotation and scale, without translation.
    [[nodiscard]] Vector3 TransformVector(Vector3 localVector) const {
        return LocalToWorldMatrix().MultiplyVector(localVector);
    }

    // The hierarchy seen through transforms (the same hierarchy as the nodes').
    [[nodiscard]] Transform* Parent() const;
    [[nodiscard]] std::size_t ChildCount() const;
    [[nodiscard]] Transform* GetChild(std::size_t index) const;
    void SetParent(Transform* parent, bool worldPositionStays = true);

private:
    // Takes a new local rotation; marks the node when it differs.
    void ApplyLocalRotation(Quaternion rotation);

    SceneNode& _node;
    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _eulerHint;  // degrees, as last set
    bool _hasEulerHint = false;
    Vector3 _localScale = Vector3::One();
};

}  // namespace Platform
