// Scene: the root nodes of the running game and the registry of its components, which the frame loop
// walks in order of creation for Start, FixedUpdate, Update and LateUpdate. There is one scene per
// process, Engine::ActiveScene(). Depends on SceneNode.h (which brings Component.h).
#pragma once

#include <cstddef>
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

    // The first component of type T in scene order (roots in order, each depth first) on a node active
    // in the hierarchy, or nullptr.
    template <class T>
    [[nodiscard]] T* FindFirstObjectOfType(bool includeInactive = false) const;
    // Every component of type T, in scene order.
    template <class T>
    [[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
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

    void VisitNodes(bool includeInactive, const std::function<bool(const SceneNode&)>& visit) const;
    std::vector<std::unique_ptr<SceneNode>>& SiblingsOf(const SceneNode& node);
    std::unique_ptr<SceneNode> Detach(SceneNode& node);

    // Registry of components in order of creation; destroyed ones leave holes until the frame ends.
    void Register(Component& component);
    void Unregister(Component& component);
    void CompactRegistry();
    template <class Call>
    void ForEachRegistered(std::size_t limit, Call&& call);

    // Lifecycle transitions.
    void Wake(Component& component);
    void RefreshLive(Component& component);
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
    std::size_t _holes = 0;
    int _iterating = 0;
    std::vector<PendingDestroy> _pendingDestroy;
    int _buildDepth = 0;
    std::vector<Component*> _wakeQueue;
    std::vector<std::unique_ptr<SceneNode>> _deadNodes;
    std::vector<std::unique_ptr<Component>> _deadComponents;
};

template <class T>
T* Scene::FindFirstObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    VisitNodes(includeInactive,
               [&found](const SceneNode& node) { return (found = node.GetComponent<T>()) != nullptr; });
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
