// Component and Behaviour: the pieces of game logic attached to scene nodes, with the lifecycle the
// frame loop delivers and the frame tasks they own.
//
// Lifecycle (each call at most once per transition):
//   Awake        when the component is added to a node that is active in the hierarchy; a component added
//                to an inactive node, or inside a BuildScope, wakes when its node first becomes active or
//                when the scope ends, so every field set right after AddComponent is in place by then.
//   OnEnable     after Awake, and whenever it becomes active-and-enabled again (node activated in the
//                hierarchy, behaviour enabled).
//   Start        once, in the Start phase of the first frame that begins with it active-and-enabled;
//                objects created during a frame start in the next frame.
//   FixedUpdate, Update, LateUpdate   every frame (fixed: every physics step) while active-and-enabled,
//                after Start.
//   OnDisable    when it stops being active-and-enabled (node deactivated, behaviour disabled, destroyed).
//   OnDestroy    when it is destroyed, if it was awake.
//   OnApplicationPause / OnApplicationQuit   to every awake component whose node is active.
// Deactivating the node or destroying the component stops its frame tasks; disabling a behaviour does not.
// An exception escaping a lifecycle call is logged and the frame goes on.
// Depends on Task.h; lookups are defined with SceneNode (included at the end of this header).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Task.h"

namespace Platform {

class SceneNode;
class Scene;
class Transform;
class Application;
class Engine;

namespace Detail {
// Shared by an object of the scene and the weak handles on it (SceneRef); alive turns false when the
// object is destroyed.
struct LifeToken {
    bool alive = true;
};
}  // namespace Detail

// A piece of behaviour or data owned by one scene node.
class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // The node this component is attached to (set before Awake; not available in the constructor).
    [[nodiscard]] SceneNode& Node() const;
    [[nodiscard]] Platform::Transform& GetTransform() const;
    // Awake, on a node active in the hierarchy, enabled, and not being destroyed.
    [[nodiscard]] bool IsActiveAndEnabled() const { return _live; }
    // True once Destroy/DestroyImmediate has been called on it or its node.
    [[nodiscard]] bool IsBeingDestroyed() const { return _destroying || _destroyPending; }
    // "TypeName on 'node name'", for log messages.
    [[nodiscard]] std::string DebugName() const;
    // The token weak handles (SceneRef) watch; made on first use.
    [[nodiscard]] std::shared_ptr<const Detail::LifeToken> LifeToken() const;

    // Lookups, forwarded to the node (see SceneNode).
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

    // Starts a frame task owned by this component and runs its first step before returning. Refused
    // (logged, the task is dropped unrun) while the node is inactive in the hierarchy or being destroyed.
    TaskHandle StartTask(Task task);
    // Stops the task the handle refers to (any owner); nothing when it already ended. A task stopping
    // itself, or a task on the stack, ends at its next wait.
    void StopTask(const TaskHandle& handle);
    // Stops every task of this component.
    void StopAllTasks();
    // Tasks of this component that are neither finished nor stopped.
    [[nodiscard]] int RunningTaskCount() const;

protected:
    virtual void Awake() {}
    // Like the per-frame callbacks below, the base bodies of OnEnable and OnDisable mark a component
    // whose class leaves them empty, so that showing and hiding a screen of a few hundred components
    // calls only the ones that act. Overrides never call them.
    virtual void OnEnable() { _silent |= SilentOnEnable; }
    virtual void Start() {}
    // The per-frame callbacks. A component that does not override one lands in these bodies, which mark
    // it so the frame loop stops calling it (a scene holds about a thousand components, most of them
    // data or event handlers with no per-frame work). Overrides never call them.
    virtual void FixedUpdate() { _idle |= IdleFixedUpdate; }
    virtual void Update() { _idle |= IdleUpdate; }
    virtual void LateUpdate() { _idle |= IdleLateUpdate; }
    virtual void OnDisable() { _silent |= SilentOnDisable; }
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}

    // The enabled flag is Behaviour's to publish; plain components are always enabled.
    [[nodiscard]] bool EnabledFlag() const { return _enabled; }
    void ApplyEnabled(bool enabled);
    // Stamps the node as changed (SceneNode::MarkChanged): a setter of a field the renderer's walk
    // reads calls it when the value changes. Nothing before the component is attached.
    void MarkDrawChanged();

private:
    friend class SceneNode;
    friend class Scene;
    friend class Detail::TaskScheduler;
    friend void Destroy(Component*);
    friend void DestroyImmediate(Component*);

    SceneNode* _node = nullptr;
    std::size_t _registryIndex = 0;
    bool _enabled = true;
    bool _awake = false;
    bool _started = false;
    bool _live = false;  // OnEnable delivered without a matching OnDisable
    bool _destroying = false;
    bool _destroyPending = false;
    bool _wakeQueued = false;
    bool _gone = false;  // destruction finished: weak handles read null
    // Which per-frame callbacks the component's class leaves to the empty base (learnt at the first call).
    static constexpr std::uint8_t IdleFixedUpdate = 1;
    static constexpr std::uint8_t IdleUpdate = 2;
    static constexpr std::uint8_t IdleLateUpdate = 4;
    std::uint8_t _idle = 0;
    // Which of OnEnable and OnDisable the class leaves to the empty base (learnt at the first call).
    static constexpr std::uint8_t SilentOnEnable = 1;
    static constexpr std::uint8_t SilentOnDisable = 2;
    std::uint8_t _silent = 0;
    std::vector<std::shared_ptr<Detail::TaskState>> _tasks;
    mutable std::shared_ptr<Detail::LifeToken> _life;

    // Tells the weak handles that the component is gone.
    void MarkGone();
    // Stops every task and lets go of the ones still on the stack (they end at their next wait).
    void ReleaseTasks();
};

// A component that can be switched off: a disabled behaviour gets no Start, Update or LateUpdate, and
// OnDisable/OnEnable as it is switched.
class Behaviour : public Component {
public:
    [[nodiscard]] bool Enabled() const { return EnabledFlag(); }
    void SetEnabled(bool enabled) { ApplyEnabled(enabled); }
};

}  // namespace Platform

#include "platform/core/SceneNode.h"
