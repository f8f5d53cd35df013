// Scene: the root nodes of the running game and the registry of its components, which the frame loop
// walks in order of creation for Start, FixedUpdate, Update and LateUpdate. There is one scene per
// process, Engine::ActiveScene(). Depends on SceneNode.h (which brings Component.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/SceneNode.h"

namespace Platform {

class BuildScope;
class Engine;
class Application;

namespace Detail {
// Counts engine calls into game code (lifecycle calls, frame-task steps, scene changes) on the stack.
// Objects destroyed while any is open are freed when the last one closes.
class CallbackScope {
public:
    CallbackScope();
    ~CallbackScope();
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;
};
}  // namespace Detail

// The scene graph of the running game.
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Creates an active node under parent (nullptr: a new root), as its last child.
    SceneNode& CreateNode(std::string name, SceneNode* parent = nullptr);
    // A snapshot of the root nodes in order.
    [[nodiscard]] std::vector<SceneNode*> RootNodes() const;
    [[nodiscard]] std::size_t RootCount() const { return _roots.size(); }
    // The root at an index below RootCount(), without a snapshot (a per-frame walk).
    [[nodiscard]] SceneNode* RootAt(std::size_t index) const { return _roots[index].get(); }

    // The first component of type T in scene order (roots in order, each depth first) on a node active
    // in the hierarchy, or nullptr.
    template <class T>
    [[nodiscard]] T* FindFirstObjectOfType(bool includeInactive = false) const;
    // Every component of type T, in scene order.
    template <class T>
    [[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    // Lookups by interface (any polymorphic class I, matched with dynamic_cast), the way a lower layer
    // finds the higher component that answers one of its calls. FindFirstObjectImplementing: the first
    // component implementing I in scene order on a node active in the hierarchy and not being destroyed;
    // if it has not run Awake yet (added inside an open BuildScope) it is woken at once, so it is ready
    // before the caller uses it (the singletons' find-and-wake rule). nullptr when none.
    template <class I>
    [[nodiscard]] I* FindFirstObjectImplementing();
    // Every component implementing I that is active and enabled (awake, on a node active in the
    // hierarchy, enabled, not being destroyed), in scene order.
    template <class I>
    [[nodiscard]] std::vector<I*> FindObjectsImplementing() const;
    // Runs Awake now for a component on an active node that has not run it, even inside a BuildScope.
    void WakeNow(Component& component);

    // The first node with this name, in scene order, active in the hierarchy; nullptr if none.
    [[nodiscard]] SceneNode* FindNode(std::string_view name) const;

    // Components attached to nodes of the scene and not destroyed.
    [[nodiscard]] std::size_t ComponentCount() const { return _registry.size() - _holes; }
    // Nodes and components waiting for the end of the frame to be destroyed.
    [[nodiscard]] std::size_t PendingDestroyCount() const { return _pendingDestroy.size(); }

    // Destroys every node at once, with their OnDisable and OnDestroy calls.
    void Clear();

private:
    friend class SceneNode;
    friend class Component;
    friend class Transform;
    friend class BuildScope;
    friend class Engine;
    friend class Application;
    friend class Detail::CallbackScope;
    friend void Destroy(SceneNode*);
    friend void Destroy(Component*);
    friend void DestroyImmediate(SceneNode*);
    friend void DestroyImmediate(Component*);

    struct PendingDestroy {
        SceneNode* node = nullptr;
        Component* component = nullptr;
    };

    // True when the component, its node or an ancestor is being destroyed (now or at the frame's end).
    static bool IsLeaving(const Component& component);
    void VisitNodes(bool includeInactive, const std::function<bool(const SceneNode&)>& visit) const;
    std::vector<std::unique_ptr<SceneNode>>& SiblingsOf(const SceneNode& node);
    std::unique_ptr<SceneNode> Detach(SceneNode& node);
    // The node's position among its siblings, found from its hint (SiblingsOf(node).size() if missing).
    std::size_t PlaceAmongSiblings(const SceneNode& node);
    // Appends a node to a list of siblings, recording its place.
    static void AppendSibling(std::vector<std::unique_ptr<SceneNode>>& siblings, std::unique_ptr<SceneNode> node);

    // Registry of components in order of creation; destroyed ones leave holes until the frame ends.
    void Register(Component& component);
    void Unregister(Component& component);
    void CompactRegistry();
    template <class Call>
    void ForEachRegistered(std::size_t limit, Call&& call);
    // Calls the components whose registry flags, masked, equal due (a frame phase's candidates); the
    // callee still checks the component itself.
    template <class Call>
    void ForEachDue(std::size_t limit, std::uint8_t mask, std::uint8_t due, Call&& call);
    // The first registry position in [from, end) whose flags, masked, equal due; end when none.
    [[nodiscard]] std::size_t NextDue(std::size_t from, std::size_t end, std::uint8_t mask, std::uint8_t due) const;
    // Copies a registered component's live, started and idle state into its registry flags.
    void SyncRegistryFlags(const Component& component);

    // Lifecycle transitions.
    void Wake(Component& component);
    void RefreshLive(Component& component);
    // The change RefreshLive found: the new flag, the registry's copy and OnEnable or OnDisable.
    void ApplyLive(Component& component, bool live);
    void RefreshHierarchy(SceneNode& node);
    void RequestDestroy(SceneNode& node);
    void RequestDestroy(Component& component);
    void DestroyNow(SceneNode& node);
    void DestroyNow(Component& component);
    void ForgetPendingDestroy(SceneNode* node, Component* component);
    void ProcessPendingDestroys();
    void EndBuild();
    void ReleaseDead();

    // Frame phases (called by Engine).
    void RunStart(std::size_t limit);
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void BroadcastPause(bool paused);
    void BroadcastQuit();

    std::vector<std::unique_ptr<SceneNode>> _roots;
    std::vector<Component*> _registry;
    // Per registry entry, what the frame phases ask of a component, so that a phase passes over the
    // thousand components it does not call without reading each one's memory: Component's Idle* bits
    // and the two below. Kept in step by Register, RefreshLive, RunStart and after every phase call.
    static constexpr std::uint8_t RegistryLive = 0x40;
    static constexpr std::uint8_t RegistryStarted = 0x80;
    std::vector<std::uint8_t> _registryFlags;
    std::size_t _holes = 0;
    int _iterating = 0;
    std::vector<PendingDestroy> _pendingDestroy;
    int _buildDepth = 0;
    std::vector<Component*> _wakeQueue;
    std::vector<std::unique_ptr<SceneNode>> _deadNodes;
    std::vector<std::unique_ptr<Component>> _deadComponents;
    // The lists RefreshHierarchy works through, one pair per nesting level (a callback may change the
    // activation again), kept so that showing or hiding a screen allocates nothing once they have grown.
    struct RefreshLists {
        std::vector<SceneNode*> changed;
        std::vector<Component*> components;
    };
    std::vector<std::unique_ptr<RefreshLists>> _refreshLists;
    std::size_t _refreshDepth = 0;
};

template <class T>
T* Scene::FindFirstObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    VisitNodes(includeInactive,
               [&found](const SceneNode& node) { return (found = node.GetComponent<T>()) != nullptr; });
    return found;
}

template <class I>
I* Scene::FindFirstObjectImplementing() {
    I* found = nullptr;
    Component* owner = nullptr;
    VisitNodes(false, [&](const SceneNode& node) {
        for (const auto& component : node._components) {
            auto* match = dynamic_cast<I*>(component.get());
            if (match != nullptr && !IsLeaving(*component)) {
                found = match;
                owner = component.get();
                return true;
            }
        }
        return false;
    });
    if (owner != nullptr) WakeNow(*owner);
    return found;
}

template <class I>
std::vector<I*> Scene::FindObjectsImplementing() const {
    std::vector<I*> found;
    VisitNodes(false, [&found](const SceneNode& node) {
        for (const auto& component : node._components) {
            if (!component->IsActiveAndEnabled()) continue;
            auto* match = dynamic_cast<I*>(component.get());
            if (match != nullptr && !IsLeaving(*component)) found.push_back(match);
        }
        return false;
    });
    return found;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> found;
    VisitNodes(includeInactive, [&found](const SceneNode& node) {
        for (T* match : node.GetComponents<T>()) found.push_back(match);
        return false;
    });
    return found;
}

}  // namespace Platform
