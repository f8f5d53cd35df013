// The non-template scene-node helpers.
#include "scene/SceneNodeExtensions.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>

namespace Stackrise {

namespace {

using Platform::SceneNode;
using Platform::Transform;

// Covers the components of this one node; behaviours on its children keep their state.
void SetBehavioursEnabled(SceneNode& node, bool enabled) {
    for (Platform::Behaviour* behaviour : node.GetComponents<Platform::Behaviour>())
        behaviour->SetEnabled(enabled);
}

// A child is added before its own subtree is walked, which gives parents before descendants. The
// starting node is never tested, and a match does not stop the descent below it.
void CollectWithTag(const SceneNode& node, std::string_view tag, std::vector<SceneNode*>& found) {
    for (SceneNode* child : node.Children()) {
        if (child->CompareTag(tag)) found.push_back(child);
        CollectWithTag(*child, tag, found);
    }
}

// Visits the node and its descendants depth first, the node before its children.
template <class Visit>
void ForSubtree(SceneNode& node, const Visit& visit) {
    // The node is handled before its children are read, and the recursion goes as deep as the
    // tree.
    visit(node);
    for (SceneNode* child : node.Children()) ForSubtree(*child, visit);
}

template <class Match>
Transform* FindDepthFirst(Transform& transform, const Match& match) {
    // The first match in depth-first order wins, not the one nearest the top. If the root has
    // children B and X, and B has its own child X, the X under B is returned, because B's subtree
    // is finished before its sibling is looked at.
    if (match(transform.Node().Name())) return &transform;
    for (SceneNode* child : transform.Node().Children()) {
        if (Transform* found = FindDepthFirst(child->GetTransform(), match)) return found;
    }
    return nullptr;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    // Works byte by byte. The lambda takes unsigned char because std::tolower is undefined for
    // negative values, which a plain char can hold for bytes outside ASCII.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

}  // namespace

void SceneNodeExtensions::DisableAllBehaviours(SceneNode& node) {
    SetBehavioursEnabled(node, false);
}

// Switches on every behaviour, including those that were already off before DisableAllBehaviours;
// no earlier state is remembered.
void SceneNodeExtensions::EnableAllBehaviours(SceneNode& node) {
    SetBehavioursEnabled(node, true);
}

std::vector<SceneNode*> SceneNodeExtensions::FindChildrenWithTag(const SceneNode& node,
                                                                 std::string_view tag) {
    std::vector<SceneNode*> found;
    CollectWithTag(node, tag, found);
    return found;
}

void SceneNodeExtensions::DestroyAllChildren(SceneNode& node) {
    DestroyAllChildren(node.GetTransform());
}

void SceneNodeExtensions::DestroyAllChildren(Transform& transform) {
    // Deferred destruction frees nothing now, so a snapshot of the children stays valid.
    const std::vector<SceneNode*> children = transform.Node().Children();
    // The children are only marked here, so code that runs later in the same frame can still find
    // them under the node. Use the immediate form where the node must be empty on return.
    for (auto child = children.rbegin(); child != children.rend(); ++child) Platform::Destroy(*child);
}

void SceneNodeExtensions::DestroyAllChildrenImmediate(SceneNode& node) {
    DestroyAllChildrenImmediate(node.GetTransform());
}

void SceneNodeExtensions::DestroyAllChildrenImmediate(Transform& transform) {
    // Always the current last child: a child's destruction may destroy its siblings too, so no
    // snapshot is kept. Bounded by the first count in case destruction code adds children.
    SceneNode& node = transform.Node();
    // Both conditions are needed. The child count ends the loop early when one destruction takes
    // siblings with it; the budget ends it when destruction adds nodes. With 3 children and one
    // added per destruction, it stops after 3 rounds and leaves 3.
    for (std::size_t budget = node.ChildCount(); budget > 0 && node.ChildCount() > 0; --budget) {
        Platform::DestroyImmediate(node.Child(node.ChildCount() - 1));
    }
}

void SceneNodeExtensions::SetHideFlagsRecursively(SceneNode& node, Platform::HideFlags flags) {
    ForSubtree(node, [flags](SceneNode& each) { each.SetHideFlags(flags); });
}

void SceneNodeExtensions::SetLayerRecursively(SceneNode& node, int layer) {
    ForSubtree(node, [layer](SceneNode& each) { each.SetLayer(layer); });
}

void SceneNodeExtensions::SetChildrenActive(SceneNode& node, bool active) {
    for (SceneNode* child : node.Children()) child->SetActive(active);
}

std::vector<Transform*> SceneNodeExtensions::GetFullPath(SceneNode& node) {
    std::vector<Transform*> path;
    // The walk goes upward, so for A > B > C it collects C, B, A, and the reversal below turns
    // that into A, B, C.
    for (SceneNode* up = &node; up != nullptr; up = up->Parent()) path.push_back(&up->GetTransform());
    std::reverse(path.begin(), path.end());
    return path;
}

void SceneNodeExtensions::SetAllActive(std::span<SceneNode* const> nodes, bool active) {
    for (SceneNode* node : nodes) {
        if (node != nullptr) node->SetActive(active);
    }
}

void SceneNodeExtensions::ReparentAllChildren(Transform& transform, Transform* parent) {
    // The loop below runs until no child is left. Moving the children to the node they already
    // have would never empty it, so this case must return first.
    if (parent == &transform) return;
    // The child that contains the new parent cannot be moved beneath its own descendant. The check
    // comes before the first move, so when it throws the tree is unchanged.
    if (parent != nullptr && parent->Node().IsDescendantOf(transform.Node())) {
        throw std::invalid_argument("SceneNodeExtensions::ReparentAllChildren: the new parent '" +
                                    parent->Node().Name() + "' lies below '" + transform.Node().Name() + "'");
    }
    while (transform.ChildCount() > 0) transform.GetChild(0)->SetParent(parent);
}

void SceneNodeExtensions::UnparentAllChildren(Transform& transform) {
    ReparentAllChildren(transform, nullptr);
}

Transform* SceneNodeExtensions::Search(Transform& transform, std::string_view name) {
    // The whole name must match, including case; SearchContains is the form that ignores case.
    return FindDepthFirst(transform, [name](const std::string& each) { return each == name; });
}

Transform* SceneNodeExtensions::SearchContains(Transform& transform, std::string_view str) {
    // Lowered once here and not at each node. An empty str is found in any name, so the search
    // then returns the starting transform itself.
    const std::string needle = Lower(str);
    return FindDepthFirst(transform, [&needle](const std::string& each) {
        return Lower(each).find(needle) != std::string::npos;
    });
}

int SceneNodeExtensions::GetActiveChildCount(const Transform& transform) {
    const auto children = transform.Node().Children();
    // Counts the effective state and not the child's own flag, so the result is 0 while the node
    // itself is inactive.
    return static_cast<int>(std::count_if(children.begin(), children.end(),
                                          [](const SceneNode* child) { return child->ActiveInHierarchy(); }));
}

bool SceneNodeExtensions::IsChildOf(const Transform& transform, const Transform& parentToCheckFor) {
    // Any depth counts, not just direct children: a grandchild also gives true, and a node
    // compared with itself gives false.
    return transform.Node().IsDescendantOf(parentToCheckFor.Node());
}

bool SceneNodeExtensions::IsParentOf(const Transform& transform, const Transform& childToCheckFor) {
    return childToCheckFor.Node().IsDescendantOf(transform.Node());
}

Platform::Vector3 SceneNodeExtensions::GetWorldScale(const Transform& transform) {
    return transform.LossyScale();
}

}  // namespace Stackrise
