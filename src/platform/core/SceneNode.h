// SceneNode: an object of the scene — name, tag, layer, active flag, parent and ordered children, its
// Transform (and optional RectTransform) and its components. A node owns its children and components; the
// scene owns the root nodes. Nodes are created by Scene::CreateNode or Templates::Instantiate.
//
// Lookups match components as dynamic_cast does, so a base class finds its subclasses (ComponentCast,
// which remembers the answer per concrete type). "In children" means the node itself first, then its
// descendants depth first (each child before its own children); nodes inactive in the hierarchy are
// skipped unless includeInactive. "In parent" starts at the node itself and walks up.
//
// Change marks: whatever a renderer's walk reads of a node (its activity, children, components, tag,
// Transform and RectTransform values, and the drawing fields of its components) stamps the node when it
// changes, and its ancestors as holding a changed node, so a walk can keep what it gathered from a subtree
// where nothing has changed since (see WalkMemo).
//
// Destroy() takes effect at the end of the frame, DestroyImmediate() at once: OnDisable for what was
// active, the frame tasks stopped, then OnDestroy, children with their parent. Memory of objects
// destroyed from inside a lifecycle call or a frame task is released once that call returns, so the
// code that destroyed its own node never runs on freed memory.
// Depends on Component.h, Transform.h, RectTransform.h.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Transform.h"

namespace Platform {

class Scene;

// Editor-style flags carried by a node for tools and serialisation; the engine itself ignores them.
enum class HideFlags : std::uint32_t {
    None = 0,
    HideInHierarchy = 1,
    HideInInspector = 2,
    DontSaveInEditor = 4,
    NotEditable = 8,
    DontSaveInBuild = 16,
    DontUnloadUnusedAsset = 32,
    DontSave = 52,
    HideAndDontSave = 61,
};
constexpr HideFlags operator|(HideFlags a, HideFlags b) {
    return static_cast<HideFlags>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr HideFlags operator&(HideFlags a, HideFlags b) {
    return static_cast<HideFlags>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}

namespace Detail {
// What one walk over the scene (a renderer's snapshot) kept of a node's subtree the last time it passed
// there: where the subtree's entries lie in each of its output lists, relative to where its parent's
// entries begin, so they stay true while the subtree is copied as a whole into later outputs. Only the
// walk that wrote it (owner) reads it.
struct WalkMemo {
    static constexpr std::size_t Lists = 5;
    const void* owner = nullptr;
    std::uint32_t first[Lists] = {};
    std::uint32_t count[Lists] = {};
};
}  // namespace Detail

// One object of the scene graph.
class SceneNode {
    struct Key {};  // only the scene creates nodes

public:
    SceneNode(Key, Scene& scene, std::string name);
    ~SceneNode();
    SceneNode(const SceneNode&) = delete;
    SceneNode& operator=(const SceneNode&) = delete;

    [[nodiscard]] Scene& OwnerScene() const { return _scene; }

    [[nodiscard]] const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    [[nodiscard]] const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) {
        if (tag == _tag) return;
        _tag = std::move(tag);
        MarkChanged();
    }
    [[nodiscard]] bool CompareTag(std::string_view tag) const { return _tag == tag; }
    [[nodiscard]] int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }
    [[nodiscard]] Platform::HideFlags HideFlags() const { return _hideFlags; }
    void SetHideFlags(Platform::HideFlags flags) { _hideFlags = flags; }

    // The node's own flag, and whether it and all its ancestors are active.
    [[nodiscard]] bool ActiveSelf() const { return _activeSelf; }
    [[nodiscard]] bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    // True once Destroy or DestroyImmediate was called on it or an ancestor.
    [[nodiscard]] bool IsBeingDestroyed() const { return _destroying || _destroyPending; }
    // The token weak handles (SceneRef) watch; made on first use.
    [[nodiscard]] std::shared_ptr<const Detail::LifeToken> LifeToken() const;

    [[nodiscard]] SceneNode* Parent() const { return _parent; }
    [[nodiscard]] std::size_t ChildCount() const { return _children.size(); }
    // The child at an index; throws std::out_of_range past the last child.
    [[nodiscard]] SceneNode* Child(std::size_t index) const;
    // The child at an index below ChildCount(), without the check (a per-frame walk).
    [[nodiscard]] SceneNode* ChildAt(std::size_t index) const { return _children[index].get(); }
    // A snapshot of the children in order (safe to keep while the hierarchy changes).
    [[nodiscard]] std::vector<SceneNode*> Children() const;
    // Position among the parent's children (or among the scene's roots).
    [[nodiscard]] std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Moves the node under newParent (nullptr: a root), as its last child. With worldPositionStays the
    // world position, rotation and scale are kept; otherwise the local ones. Throws std::invalid_argument
    // when newParent is the node itself or one of its descendants.
    void SetParent(SceneNode* newParent, bool worldPositionStays = true);
    // True when ancestor is a strict ancestor of this node.
    [[nodiscard]] bool IsDescendantOf(const SceneNode& ancestor) const;

    [[nodiscard]] Platform::Transform& GetTransform() { return _transform; }
    [[nodiscard]] const Platform::Transform& GetTransform() const { return _transform; }
    // The UI layout, or nullptr for a node without one.
    [[nodiscard]] Platform::RectTransform* GetRectTransform() const { return _rectTransform.get(); }
    // Gives the node a RectTransform (the existing one when it has one already).
    Platform::RectTransform& AddRectTransform();

    // Creates a component of type T on this node; Awake follows at once when the node is active in
    // the hierarchy and no BuildScope is open.
    template <class T, class... Args>
    T& AddComponent(Args&&... args);

    template <class T>
    [[nodiscard]] T* GetComponent() const;
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponents() const;
    template <class T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    [[nodiscard]] T* GetComponentInParent(bool includeInactive = false) const;

    // A snapshot of the components in order of addition.
    [[nodiscard]] std::vector<Component*> Components() const;
    [[nodiscard]] std::size_t ComponentCount() const { return _components.size(); }
    // The component at an index below ComponentCount(), without a snapshot (a per-frame walk).
    [[nodiscard]] Component* ComponentAt(std::size_t index) const { return _components[index].get(); }
    // Asks the processor for the node's lists of components and children and for its layout, ahead of a
    // walk that reads them (a hint: it changes nothing and costs no wait).
    void PrefetchParts() const {
        __builtin_prefetch(_components.data());
        __builtin_prefetch(_children.data());
        __builtin_prefetch(_rectTransform.get());
    }

    // Change marks. The epoch is a process-wide count that a walk closes each time it starts; every
    // change made in an epoch stamps the node with it. ChangeStamp: the node's own last change;
    // SubtreeChangeStamp: the last change at or below it.
    [[nodiscard]] std::uint64_t ChangeStamp() const { return _changeStamp; }
    [[nodiscard]] std::uint64_t SubtreeChangeStamp() const { return _subtreeStamp; }
    // Stamps the node and its ancestors. Stops at the first ancestor already stamped in this epoch:
    // every node above it was stamped with it (a node that moves is stamped again under its new parent).
    void MarkChanged() {
        const std::uint64_t epoch = s_changeEpoch;
        _changeStamp = epoch;
        _subtreeStamp = epoch;
        for (SceneNode* above = _parent; above != nullptr && above->_subtreeStamp != epoch; above = above->_parent)
            above->_subtreeStamp = epoch;
    }
    // Stamps only the node's subtree mark and its ancestors': its list or order of children changed,
    // while what it and each child hold did not (a walk passes through it and may keep each child).
    void MarkChildrenChanged() {
        const std::uint64_t epoch = s_changeEpoch;
        for (SceneNode* at = this; at != nullptr && at->_subtreeStamp != epoch; at = at->_parent)
            at->_subtreeStamp = epoch;
    }
    // Ends the current epoch and returns it: later changes get a higher stamp.
    static std::uint64_t CloseChangeEpoch() { return s_changeEpoch++; }
    // A process-wide count of changes to where watched nodes sit in the trees: a component attached, a
    // node or component destroyed, and a node that changes parent or sibling place with a watched node
    // at, above or below it (before or after the move). A search that lists components by walking the
    // trees watches the nodes holding what it lists and keeps its list while the count stays the same;
    // the board's tiles moving in and out of their pool count nothing. Activity and enabled flags are
    // not counted: such a search checks those on each use.
    [[nodiscard]] static std::uint64_t PlacementVersion() { return s_placementVersion; }
    static void CountPlacementChange() { ++s_placementVersion; }
    // Marks the node as watched for good (see PlacementVersion).
    void WatchPlacement() const { _placementWatched = true; }
    // The memo of the walk that passed here last (see Detail::WalkMemo).
    [[nodiscard]] Detail::WalkMemo& Memo() const { return _memo; }

private:
    friend class Scene;
    friend class Transform;
    friend class RectTransform;

    Component& AttachComponent(std::unique_ptr<Component> component);
    // A watched node above this one, or at or below it (see PlacementVersion).
    [[nodiscard]] bool WatchedAbove() const;
    [[nodiscard]] bool WatchedAtOrBelow() const;
    // Depth-first visit of this node and its descendants (stops when visit returns true).
    template <class Visit>
    bool VisitDepthFirst(bool includeInactive, Visit& visit) const;

    // What a walk reads comes first, within the first four cache lines; the names last.
    Scene& _scene;
    int _layer = 0;
    Platform::HideFlags _hideFlags = Platform::HideFlags::None;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroying = false;
    bool _destroyPending = false;
    mutable bool _placementWatched = false;  // see WatchPlacement
    bool _dead = false;  // destruction finished: the node only waits for its memory to be released
    std::uint64_t _changeStamp = s_changeEpoch;  // a new node counts as changed
    std::uint64_t _subtreeStamp = s_changeEpoch;
    mutable Detail::WalkMemo _memo;
    SceneNode* _parent = nullptr;
    std::vector<std::unique_ptr<SceneNode>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    Platform::Transform _transform;
    std::unique_ptr<Platform::RectTransform> _rectTransform;
    mutable std::shared_ptr<Detail::LifeToken> _life;
    std::string _name;
    std::string _tag = "Untagged";
    // Where the node stood among its siblings when it last took or looked up its place. Removing an
    // earlier sibling moves it down, so it is at or below this unless an earlier sibling was inserted.
    mutable std::size_t _siblingHint = 0;
    static inline std::uint64_t s_placementVersion = 0;
    static inline std::uint64_t s_changeEpoch = 1;

    // Tells the weak handles that the node is gone.
    void MarkGone();
};

// Calls visit(Component&) for every component of the node and its descendants, inactive ones included, in
// the order of the "in children" lookups (a warm-up that learns the scene's types ahead of play).
template <class Visit>
void ForEachComponentBelow(const SceneNode& node, Visit&& visit) {
    for (std::size_t i = 0; i < node.ComponentCount(); ++i) visit(*node.ComponentAt(i));
    for (std::size_t i = 0; i < node.ChildCount(); ++i) ForEachComponentBelow(*node.ChildAt(i), visit);
}

// Destroys a node (with its subtree) or a component at the end of the current frame; nullptr is ignored.
void Destroy(SceneNode* node);
void Destroy(Component* component);
// Destroys a node or a component at once; nullptr is ignored.
void DestroyImmediate(SceneNode* node);
void DestroyImmediate(Component* component);

// ---- templates ----

// ComponentCast: a component as a T, or nullptr — what dynamic_cast answers, with the answer remembered
// per concrete type. Lookups over a node's components ask every component whether it is a T, and a
// failing dynamic_cast searches the whole class hierarchy (hundreds of instructions for the deep UI
// classes); once a concrete type has been met, the question costs reading the type and a compare.
//
// Whether a component is a T depends on its dynamic type alone: a component's Component part is the only
// one of its object (a node holds components through that base), so dynamic_cast answers the same for
// every object whose typeid is the same (an object in its constructor or destructor reports the class
// being built or torn down, and casts as one). The memo keeps that yes or no per T, keyed by the address
// of the type's std::type_info.
//
// A yes then converts with static_cast when T derives from Component without a virtual base on the way
// (checked at compile time: static_cast refuses the others), else with dynamic_cast (interfaces reached by
// a cross-cast, virtual bases), which then only runs for components that are a T.
//
// The tables are shared by every thread: each slot is one atomic word (the type's address with the answer
// in its low bit) filled once with a compare-and-swap, so a reader on any thread sees a whole entry or an
// empty slot. A full table answers by dynamic_cast without remembering.
namespace Detail {

// T* from Component* by static_cast: T derives from Component, unambiguously and without a virtual base.
template <class T>
concept StaticallyDownCastable =
    std::is_base_of_v<Component, T> && requires(Component* component) { static_cast<T*>(component); };

// Per T: the concrete types met so far and whether each is a T.
template <class T>
class ComponentTypeMemo {
public:
    static bool IsA(const Component& component) {
        const std::type_info* type = &typeid(component);
        const auto key = reinterpret_cast<std::uintptr_t>(type);
        std::size_t slot = SlotOf(key);
        for (std::size_t probe = 0; probe < Slots; ++probe, slot = (slot + 1) & (Slots - 1)) {
            std::uintptr_t entry = s_slots[slot].load(std::memory_order_relaxed);
            if (entry == 0) {
                const std::uintptr_t learnt = key | (Cast(component) ? IsABit : 0);
                // Another thread may fill the slot first: its entry is read as any other.
                if (s_slots[slot].compare_exchange_strong(entry, learnt, std::memory_order_relaxed))
                    return (learnt & IsABit) != 0;
            }
            if ((entry & ~IsABit) == key) return (entry & IsABit) != 0;
        }
        return Cast(component);  // more concrete types than slots: answered without remembering
    }

private:
    static constexpr unsigned SlotBits = 7;  // 128 slots, above the concrete types a lookup of T meets
    static constexpr std::size_t Slots = std::size_t{1} << SlotBits;
    static constexpr std::uintptr_t IsABit = 1;
    static_assert(alignof(std::type_info) > IsABit, "the answer is kept in the type address's low bit");

    static std::size_t SlotOf(std::uintptr_t key) {
        // Type descriptors lie a few dozen bytes apart: a multiplicative hash spreads them over the slots.
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - SlotBits));
    }
    static bool Cast(const Component& component) { return dynamic_cast<const T*>(&component) != nullptr; }

    static inline std::array<std::atomic<std::uintptr_t>, Slots> s_slots{};
};

}  // namespace Detail

// The component as a T (the same answer as dynamic_cast), or nullptr; nullptr for nullptr.
template <class T>
[[nodiscard]] T* ComponentCast(Component* component) {
    using Plain = std::remove_cv_t<T>;
    if (component == nullptr) return nullptr;
    if constexpr (std::is_base_of_v<Plain, Component>) {
        return component;  // Component itself (or a base of it): every component is one
    } else {
        if (!Detail::ComponentTypeMemo<Plain>::IsA(*component)) return nullptr;
        if constexpr (Detail::StaticallyDownCastable<Plain>)
            return static_cast<Plain*>(component);
        else
            return dynamic_cast<Plain*>(component);
    }
}
template <class T>
[[nodiscard]] const T* ComponentCast(const Component* component) {
    return ComponentCast<const T>(const_cast<Component*>(component));
}

template <class T, class... Args>
T& SceneNode::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent<T>: T must derive from Platform::Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *component;
    AttachComponent(std::move(component));
    return added;
}

template <class T>
T* SceneNode::GetComponent() const {
    for (const auto& component : _components) {
        if (T* match = ComponentCast<T>(component.get())) return match;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneNode::GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : _components) {
        if (T* match = ComponentCast<T>(component.get())) found.push_back(match);
    }
    return found;
}

template <class Visit>
bool SceneNode::VisitDepthFirst(bool includeInactive, Visit& visit) const {
    if (!includeInactive && !_activeInHierarchy) return false;
    if (visit(*this)) return true;
    for (const auto& child : _children) {
        if (child->VisitDepthFirst(includeInactive, visit)) return true;
    }
    return false;
}

template <class T>
T* SceneNode::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    auto visit = [&found](const SceneNode& node) { return (found = node.GetComponent<T>()) != nullptr; };
    VisitDepthFirst(includeInactive, visit);
    return found;
}

template <class T>
std::vector<T*> SceneNode::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    auto visit = [&found](const SceneNode& node) {
        for (T* match : node.GetComponents<T>()) found.push_back(match);
        return false;
    };
    VisitDepthFirst(includeInactive, visit);
    return found;
}

template <class T>
T* SceneNode::GetComponentInParent(bool includeInactive) const {
    for (const SceneNode* node = this; node != nullptr; node = node->_parent) {
        if (!includeInactive && !node->_activeInHierarchy) continue;
        if (T* match = node->GetComponent<T>()) return match;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return Node().GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return Node().GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return Node().GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return Node().GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return Node().GetComponentInParent<T>(includeInactive);
}

}  // namespace Platform
