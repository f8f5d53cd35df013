// SceneNodeExtensions: small stateless helpers over scene nodes (node form) and their transforms
// (transform form). Where both forms exist the node form forwards to the transform form, except
// GetComponentInParent, whose node form is the engine's own search starting at the node itself.
// Subtree walks (tags, flags, layers, searches) include inactive nodes. Depends on platform/core.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/SceneNode.h"
#include "platform/core/Transform.h"

namespace Stackrise {

// Static helpers for scene nodes and transforms.
class SceneNodeExtensions {
public:
    using SceneNode = Platform::SceneNode;
    using Transform = Platform::Transform;

    SceneNodeExtensions() = delete;

    // Switches every behaviour component of the node off or on.
    static void DisableAllBehaviours(SceneNode& node);
    static void EnableAllBehaviours(SceneNode& node);

    // Every descendant (not the node itself) whose tag equals tag; each child before its own
    // descendants, children in order.
    [[nodiscard]] static std::vector<SceneNode*> FindChildrenWithTag(const SceneNode& node,
                                                                     std::string_view tag);

    // The node's component of type T in t (null when absent); true when found.
    template <class T>
    static bool TryGetComponent(const SceneNode& node, T*& t) {
        t = node.GetComponent<T>();
        return t != nullptr;
    }
    template <class T>
    static bool TryGetComponent(const Transform& transform, T*& t) {
        return TryGetComponent<T>(transform.Node(), t);
    }

    // Node form: the engine's search, from the node itself up to the root (active nodes only).
    template <class T>
    [[nodiscard]] static T* GetComponentInParent(const SceneNode& node) {
        return node.GetComponentInParent<T>();
    }
    // Transform form: the component T of the direct parent only; null without a parent.
    template <class T>
    [[nodiscard]] static T* GetComponentInParent(const Transform& transform) {
        const Transform* parent = transform.Parent();
        return parent != nullptr ? parent->Node().GetComponent<T>() : nullptr;
    }

    // The component T of the nearest ancestor that has one, from the parent up to the root; the node
    // itself is not searched.
    template <class T>
    [[nodiscard]] static T* GetComponentInParents(const SceneNode& node) {
        return GetComponentInParents<T>(node.GetTransform());
    }
    template <class T>
    [[nodiscard]] static T* GetComponentInParents(const Transform& transform) {
        for (const Transform* up = transform.Parent(); up != nullptr; up = up->Parent()) {
            if (T* found = up->Node().GetComponent<T>()) return found;
        }
        return nullptr;
    }

    // Every component T on the node and its descendants, in the engine's order (node first, then
    // depth first; inactive nodes only with includeInactive).
    template <class T>
    [[nodiscard]] static std::vector<T*> GetListComponentsInChildren(const SceneNode& node,
                                                                     bool includeInactive = false) {
        return GetListComponentsInChildren<T>(node.GetTransform(), includeInactive);
    }
    template <class T>
    [[nodiscard]] static std::vector<T*> GetListComponentsInChildren(const Transform& transform,
                                                                     bool includeInactive = false) {
        return transform.Node().GetComponentsInChildren<T>(includeInactive);
    }

    // The node's component T, adding one when there is none.
    template <class T>
    static T& GetOrAddComponent(SceneNode& node) {
        return GetOrAddComponent<T>(node.GetTransform());
    }
    template <class T>
    static T& GetOrAddComponent(Transform& transform) {
        SceneNode& node = transform.Node();
        if (T* found = node.GetComponent<T>()) return *found;
        return node.AddComponent<T>();
    }

    // Destroys every child, from the last to the first: at the end of the frame, or at once.
    static void DestroyAllChildren(SceneNode& node);
    static void DestroyAllChildren(Transform& transform);
    static void DestroyAllChildrenImmediate(SceneNode& node);
    static void DestroyAllChildrenImmediate(Transform& transform);

    // Sets the value on the node and on all its descendants, depth first.
    static void SetHideFlagsRecursively(SceneNode& node, Platform::HideFlags flags);
    static void SetLayerRecursively(SceneNode& node, int layer);

    // Sets the active flag of each direct child.
    static void SetChildrenActive(SceneNode& node, bool active);

    // The transforms from the root down to the node, root first (one element for a root).
    [[nodiscard]] static std::vector<Transform*> GetFullPath(SceneNode& node);

    // Sets the active flag of every node of the list that is not null (arrays and vectors alike).
    static void SetAllActive(std::span<SceneNode* const> nodes, bool active);

    // Moves every child, first child first, under parent (null: the scene root), keeping world
    // placement. Nothing when parent is the node itself; throws std::invalid_argument when parent is
    // one of its descendants, which could never take all the children.
    static void ReparentAllChildren(Transform& transform, Transform* parent);
    static void UnparentAllChildren(Transform& transform);

    // Depth first from the node itself: the first node named name, or null.
    [[nodiscard]] static Transform* Search(Transform& transform, std::string_view name);
    // As Search, for the first node whose lower-cased name contains the lower-cased str.
    [[nodiscard]] static Transform* SearchContains(Transform& transform, std::string_view str);

    // Number of direct children active in the hierarchy.
    [[nodiscard]] static int GetActiveChildCount(const Transform& transform);
    // True when parentToCheckFor is a strict ancestor of the node.
    [[nodiscard]] static bool IsChildOf(const Transform& transform, const Transform& parentToCheckFor);
    // True when the node is a strict ancestor of childToCheckFor.
    [[nodiscard]] static bool IsParentOf(const Transform& transform, const Transform& childToCheckFor);

    // The node's scale in world space, per axis (its own scale times every ancestor's).
    [[nodiscard]] static Platform::Vector3 GetWorldScale(const Transform& transform);
};

}  // namespace Stackrise
