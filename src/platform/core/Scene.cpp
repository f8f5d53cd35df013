// The scene graph, the component registry and the lifecycle transitions; see Scene.h and Component.h.
#include "platform/core/Scene.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/core/BuildScope.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace Platform {
namespace {

// Depth of open CallbackScopes, shared by all scenes. Like liveScenes it is a plain global without
// a lock, so scopes may open and close on one thread only.
int callbackDepth = 0;
std::vector<Scene*> liveScenes;  // the scenes whose dead objects a closing CallbackScope releases

// Calls into game code; an escaping exception is logged and the frame goes on.
template <class Call>
void Invoke(Component& component, const char* what, Call&& call) {
    // Opened outside the try so that it closes after the handlers: they still read the component's
    // name, even when the call has just destroyed the component.
    Detail::CallbackScope scope;
    try {
        call();
    } catch (const std::exception& error) {
        Log::Error(std::string("ENGINE: ") + what + " of " + component.DebugName() +
                   " threw: " + error.what() + " -> skipped");
    } catch (...) {
        Log::Error(std::string("ENGINE: ") + what + " of " + component.DebugName() +
                   " threw a non-standard exception -> skipped");
    }
}

// The node and all its descendants, each node before its children.
void CollectSubtree(SceneNode& node, std::vector<SceneNode*>& out) {
    // Parent before children is the order in which DestroyNow runs OnDisable and OnDestroy over a
    // subtree.
    out.push_back(&node);
    for (std::size_t i = 0; i < node.ChildCount(); ++i) CollectSubtree(*node.Child(i), out);
}

}  // namespace

Detail::CallbackScope::CallbackScope() {
    ++callbackDepth;
}

Detail::CallbackScope::~CallbackScope() {
    // An inner scope closes without releasing anything, because calls further up the stack may
    // still use objects that died meanwhile.
    if (--callbackDepth != 0) return;
    // Releasing may run destructors that open scopes of their own; they must not release re-entrantly.
    ++callbackDepth;
    // Walks by index and reads the size again each turn, so the loop stays valid if a destructor
    // changes the list of scenes.
    for (std::size_t i = 0; i < liveScenes.size(); ++i) liveScenes[i]->ReleaseDead();
    --callbackDepth;
}

// ---- BuildScope ----

BuildScope::BuildScope() : BuildScope(Engine::ActiveScene()) {}
// Builds nest by counting. While the count is above zero Wake only queues components; the scope
// that brings it back to zero wakes them through EndBuild.
BuildScope::BuildScope(Scene& scene) : _scene(scene) {
    ++_scene._buildDepth;
}
BuildScope::~BuildScope() {
    _scene.EndBuild();
}

// ---- Scene ----

Scene::Scene() {
    liveScenes.push_back(this);
}

Scene::~Scene() {
    // Process exit: no lifecycle calls (other static state may be gone), only tasks and memory released.
    std::erase(liveScenes, this);
    for (Component* component : _registry) {
        if (component != nullptr) component->ReleaseTasks();
    }
    // The registry only points at components, while the nodes own them. It is emptied before the
    // nodes are freed, so an Unregister arriving from here on finds its index out of range and
    // returns.
    _registry.clear();
    _registryFlags.clear();
    _wakeQueue.clear();
    _pendingDestroy.clear();
    _roots.clear();
    _deadNodes.clear();
    _deadComponents.clear();
}

SceneNode& Scene::CreateNode(std::string name, SceneNode* parent) {
    // Both checks come before the node is built, so a refused call leaves the scene unchanged.
    if (parent != nullptr && &parent->_scene != this) {
        throw std::invalid_argument("Scene::CreateNode: the parent belongs to another scene");
    }
    if (parent != nullptr && parent->_dead) {
        throw std::logic_error("Scene::CreateNode: the parent '" + parent->Name() + "' was destroyed");
    }
    auto node = std::make_unique<SceneNode>(SceneNode::Key{}, *this, std::move(name));
    SceneNode& created = *node;
    created._parent = parent;
    created._activeInHierarchy = parent == nullptr || parent->_activeInHierarchy;
    // A node added under a dying parent counts as dying at once. Destroying it separately then
    // does nothing; the second sweep in the parent's DestroyNow takes it along.
    created._destroying = parent != nullptr && parent->_destroying;
    AppendSibling(parent != nullptr ? parent->_children : _roots, std::move(node));
    created.MarkChanged();
    return created;
}

std::vector<SceneNode*> Scene::RootNodes() const {
    std::vector<SceneNode*> roots;
    roots.reserve(_roots.size());
    for (const auto& root : _roots) roots.push_back(root.get());
    return roots;
}

// Climbs the whole parent chain because RequestDestroy marks just the node it is given: a
// component three levels below a node waiting for destruction carries no mark of its own.
bool Scene::IsLeaving(const Component& component) {
    if (component.IsBeingDestroyed()) return true;
    for (const SceneNode* node = component._node; node != nullptr; node = node->_parent) {
        if (node->IsBeingDestroyed()) return true;
    }
    return false;
}

void Scene::VisitNodes(bool includeInactive, const std::function<bool(const SceneNode&)>& visit) const {
    auto forward = [&visit](const SceneNode& node) { return visit(node); };
    for (const auto& root : _roots) {
        // A true result means the visitor has found what it wanted, so the remaining roots are not
        // walked either.
        if (root->VisitDepthFirst(includeInactive, forward)) return;
    }
}

SceneNode* Scene::FindNode(std::string_view name) const {
    const SceneNode* found = nullptr;
    VisitNodes(false, [&](const SceneNode& node) {
        if (node.Name() != name) return false;
        found = &node;
        return true;
    });
    return const_cast<SceneNode*>(found);  // the scene hands out its own nodes
}

// The list that owns the node. It is chosen by _parent, so ask for it before _parent is changed.
std::vector<std::unique_ptr<SceneNode>>& Scene::SiblingsOf(const SceneNode& node) {
    return node._parent != nullptr ? node._parent->_children : _roots;
}

void Scene::AppendSibling(std::vector<std::unique_ptr<SceneNode>>& siblings, std::unique_ptr<SceneNode> node) {
    // Read before the push, the size is the index the node is about to get.
    node->_siblingHint = siblings.size();
    siblings.push_back(std::move(node));
}

// With siblings A, B, C, D at hints 0 to 3, removing A leaves D's hint at 3 and the count at 3.
// The hint is then no valid index, the downward search starts at 2, finds D there and stores 2.
// Hints are thus repaired when asked for, not on every removal.
std::size_t Scene::PlaceAmongSiblings(const SceneNode& node) {
    const auto& siblings = SiblingsOf(node);
    const std::size_t count = siblings.size();
    // Siblings removed before it moved the node down from its hint: look there first, then downwards,
    // then above (an earlier sibling inserted by a reorder).
    const std::size_t hint = std::min(node._siblingHint, count);
    if (hint < count && siblings[hint].get() == &node) return hint;
    for (std::size_t i = hint; i-- > 0;) {
        if (siblings[i].get() == &node) return node._siblingHint = i;
    }
    for (std::size_t i = hint + 1; i < count; ++i) {
        if (siblings[i].get() == &node) return node._siblingHint = i;
    }
    return count;
}

// Hands ownership to the caller and leaves node._parent as it was, so the caller has to reset it.
// The hints of later siblings go stale here, which PlaceAmongSiblings allows for.
std::unique_ptr<SceneNode> Scene::Detach(SceneNode& node) {
    auto& siblings = SiblingsOf(node);
    const std::size_t index = PlaceAmongSiblings(node);
    if (index == siblings.size())
        throw std::logic_error("Scene: node '" + node.Name() + "' is missing from its parent");
    const auto found = siblings.begin() + static_cast<std::ptrdiff_t>(index);
    // Ownership is taken out first; erasing the slot while it still held the node would delete the
    // node.
    std::unique_ptr<SceneNode> owned = std::move(*found);
    siblings.erase(found);
    if (node._parent != nullptr) node._parent->MarkChildrenChanged();
    return owned;
}

// ---- registry ----

void Scene::Register(Component& component) {
    // The index lets SyncRegistryFlags and Unregister reach the entry without a search. New
    // entries go to the end, which keeps the order of creation and puts them beyond the limit of a
    // phase already running.
    component._registryIndex = _registry.size();
    _registry.push_back(&component);
    _registryFlags.push_back(0);
    SyncRegistryFlags(component);
}

void Scene::SyncRegistryFlags(const Component& component) {
    const std::size_t index = component._registryIndex;
    // The index alone proves nothing: the component may have been unregistered and its slot
    // emptied or, after compaction, given to another. ForEachDue relies on this when a component
    // destroyed itself during its own call.
    if (index >= _registry.size() || _registry[index] != &component) return;
    std::uint8_t flags = component._idle;  // the Idle* bits
    // These two bits share the byte with the Idle* bits, so no Idle* bit may use 0x40 or 0x80.
    if (component._live) flags |= RegistryLive;
    if (component._started) flags |= RegistryStarted;
    _registryFlags[index] = flags;
}

void Scene::Unregister(Component& component) {
    const std::size_t index = component._registryIndex;
    if (index >= _registry.size() || _registry[index] != &component) return;
    // The slot is emptied, not erased, because erasing would shift later entries under a loop that
    // is walking them. A second call for the same component fails the test above and does not
    // count the hole twice.
    _registry[index] = nullptr;
    _registryFlags[index] = 0;  // not live: no phase calls it
    ++_holes;
    // Outside frames nothing holds registry positions, so holes can go at once once they pile up.
    constexpr std::size_t compactAfter = 64;  // holes
    // Compacts when there are more than 64 holes and they fill over half the registry: 65 holes in
    // 129 entries qualify (130 > 129), 65 in 130 do not. This spreads the cost of a full pass over
    // many removals.
    if (!Engine::InFrame() && _holes > compactAfter && _holes * 2 > _registry.size()) CompactRegistry();
}

// Closes the holes in place and keeps the order: A, hole, B, C becomes A, B, C with indices 0, 1,
// 2. The write position never passes the read position, so no entry is overwritten before it is
// copied. Flags and stored indices must move together with the pointers.
void Scene::CompactRegistry() {
    if (_holes == 0 || _iterating > 0) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _registry.size(); ++i) {
        if (_registry[i] == nullptr) continue;
        _registry[kept] = _registry[i];
        _registryFlags[kept] = _registryFlags[i];
        _registry[kept]->_registryIndex = kept;
        ++kept;
    }
    _registry.resize(kept);
    _registryFlags.resize(kept);
    _holes = 0;
}

namespace {
// Marks the registry as being walked, so that nothing compacts it under the loop.
struct Iterating {
    int& depth;
    explicit Iterating(int& d) : depth(d) { ++depth; }
    ~Iterating() { --depth; }
};
}  // namespace

// Slots are read afresh each turn, so a component destroyed by an earlier call is passed over as a
// hole.
template <class Call>
void Scene::ForEachRegistered(std::size_t limit, Call&& call) {
    const Iterating iterating(_iterating);
    for (std::size_t i = 0; i < limit && i < _registry.size(); ++i) {
        if (Component* component = _registry[i]) call(*component);
    }
}

std::size_t Scene::NextDue(std::size_t from, std::size_t end, std::uint8_t mask, std::uint8_t due) const {
    const std::uint8_t* flags = _registryFlags.data();
    if constexpr (std::endian::native == std::endian::little) {
        // Eight flags at a time: a byte of (flags & mask) ^ due is zero exactly where one is due. The
        // lowest byte the zero test marks is always a true zero (a borrow only marks bytes above one).
        constexpr std::uint64_t ones = 0x0101010101010101ull;
        constexpr std::uint64_t highs = 0x8080808080808080ull;
        const std::uint64_t maskWord = ones * mask;
        const std::uint64_t dueWord = ones * due;
        for (; from + 8 <= end; from += 8) {
            std::uint64_t word = 0;
            // Copied because from can be any position, and a direct 64-bit read there could be
            // misaligned.
            std::memcpy(&word, flags + from, sizeof word);
            const std::uint64_t differs = (word & maskWord) ^ dueWord;
            const std::uint64_t zeros = (differs - ones) & ~differs & highs;
            // Each match is marked in the top bit of its byte. If the first due flag is the third
            // of the eight, the lowest mark is bit 23, and 23 / 8 gives offset 2.
            if (zeros != 0) return from + static_cast<std::size_t>(std::countr_zero(zeros) / 8);
        }
    }
    // Handles the last entries, fewer than eight, and the whole range on big-endian machines,
    // where the lowest byte of a word is not the first in memory.
    for (; from < end; ++from) {
        if ((flags[from] & mask) == due) return from;
    }
    return end;
}

template <class Call>
void Scene::ForEachDue(std::size_t limit, std::uint8_t mask, std::uint8_t due, Call&& call) {
    const Iterating iterating(_iterating);
    // The flags are read in place of the components: most are skipped without touching their memory.
    // Each search starts after the last call, on flags as that call left them (it may add components
    // or change what others are due for).
    for (std::size_t i = 0;; ++i) {
        // Worked out anew each turn because a call may register components and so move or grow the
        // flags; limit still keeps the newcomers out of this pass.
        const std::size_t end = std::min(limit, _registry.size());
        i = NextDue(i, end, mask, due);
        if (i >= end) return;
        Component* component = _registry[i];
        if (component == nullptr) continue;
        call(*component);
        // Reads the component after its call, so its memory must outlast the call. The scope
        // inside Invoke has closed by now; a phase therefore needs a CallbackScope held around the
        // whole walk.
        SyncRegistryFlags(*component);  // the call may have marked a callback idle (or moved nothing)
    }
}

// ---- lifecycle ----

void Scene::Wake(Component& component) {
    // A component on an inactive node is left asleep; RefreshHierarchy calls here again once the
    // node becomes active.
    if (component._awake || component._destroying || !component._node->_activeInHierarchy) return;
    if (_buildDepth > 0) {
        if (!component._wakeQueued) {
            component._wakeQueued = true;
            _wakeQueue.push_back(&component);
        }
        return;
    }
    Detail::CallbackScope scope;
    // Set before the call, so a lookup from inside Awake that leads to WakeNow cannot run Awake
    // twice. It stays set when Awake throws.
    component._awake = true;
    Invoke(component, "Awake", [&component] { component.Awake(); });
    // OnEnable follows Awake only if the component is still enabled and its node still active
    // after it; an Awake that disables its own component gets neither OnEnable nor a later
    // OnDisable for it.
    RefreshLive(component);
}

void Scene::WakeNow(Component& component) {
    if (component._awake || component._destroying || !component._node->_activeInHierarchy) return;
    // Leaves the queue first, so that the end of the build does not meet this component again.
    if (component._wakeQueued) {
        component._wakeQueued = false;
        std::erase(_wakeQueue, &component);
    }
    Detail::CallbackScope scope;
    component._awake = true;
    Invoke(component, "Awake", [&component] { component.Awake(); });
    RefreshLive(component);
}

// The one place that decides whether a component is live. It acts on a difference only, so callers
// may run it after any change, and repeating it sends no second OnEnable or OnDisable.
void Scene::RefreshLive(Component& component) {
    const bool live = component._awake && !component._destroying && component._enabled &&
                      component._node->_activeInHierarchy;
    if (live != component._live) ApplyLive(component, live);
}

void Scene::ApplyLive(Component& component, bool live) {
    // State and registry flags change before the callback. If OnEnable disables the component
    // again, the nested call sees it as live and sends the matching OnDisable.
    component._live = live;
    component._node->MarkChanged();
    SyncRegistryFlags(component);
    if (live) {
        // A silent bit only saves the call into game code; the component becomes live or stops
        // being live all the same.
        if ((component._silent & Component::SilentOnEnable) == 0)
            Invoke(component, "OnEnable", [&component] { component.OnEnable(); });
    } else if ((component._silent & Component::SilentOnDisable) == 0) {
        Invoke(component, "OnDisable", [&component] { component.OnDisable(); });
    }
}

void Scene::RefreshHierarchy(SceneNode& node) {
    const bool parentActive = node._parent == nullptr || node._parent->_activeInHierarchy;
    // Nothing to do when the result is unchanged, for example when a node is switched on under an
    // inactive parent: true && false is still false.
    if ((node._activeSelf && parentActive) == node._activeInHierarchy) return;
    Detail::CallbackScope scope;
    // Each nesting level has its own lists. They are held by pointer so that growing the outer
    // vector in a nested call leaves the references of the outer calls valid.
    if (_refreshDepth == _refreshLists.size()) _refreshLists.push_back(std::make_unique<RefreshLists>());
    RefreshLists& lists = *_refreshLists[_refreshDepth];
    struct Nesting {
        std::size_t& depth;
        explicit Nesting(std::size_t& d) : depth(d) { ++depth; }
        ~Nesting() { --depth; }
    } nesting(_refreshDepth);
    // Flags first, for the whole changed subtree, so callbacks see a consistent hierarchy.
    std::vector<SceneNode*>& changed = lists.changed;
    changed.clear();
    auto update = [&changed](auto& self, SceneNode& current) -> void {
        const bool active =
            current._activeSelf && (current._parent == nullptr || current._parent->_activeInHierarchy);
        // An unchanged node ends the descent, since nothing below it can change either: a child
        // switched off by itself keeps its whole subtree inactive when the parent is shown.
        if (active == current._activeInHierarchy) return;
        current._activeInHierarchy = active;
        changed.push_back(&current);
        for (const auto& child : current._children) self(self, *child);
    };
    update(update, node);
    node.MarkChanged();
    // Each node's components as they stand when its turn comes (earlier callbacks may add or remove some).
    std::vector<Component*>& components = lists.components;
    for (SceneNode* current : changed) {
        // An earlier callback may have destroyed this node. The open CallbackScope keeps its
        // memory readable until the walk ends.
        if (current->_dead) continue;
        components.clear();
        for (const auto& component : current->_components) components.push_back(component.get());
        for (Component* component : components) {
            if (current->_activeInHierarchy) {
                // Inside a build Wake only queues the component, and the RefreshLive after it
                // finds it not awake and does nothing. Outside one, the component is already live
                // by then, so that second call matters for components that were awake before.
                if (!component->_awake) Wake(*component);
                RefreshLive(*component);
            } else {
                RefreshLive(*component);
                // The node is tested again because OnDisable may have switched it back on, in
                // which case the tasks keep running. Tasks stop with the node, whether or not the
                // component was enabled.
                if (!current->_activeInHierarchy && !component->_tasks.empty()) component->StopAllTasks();
            }
        }
    }
}

void Scene::RequestDestroy(SceneNode& node) {
    // Repeated requests are dropped, so an object is queued once at most. Until
    // ProcessPendingDestroys runs, the object stays live and keeps getting its calls.
    if (node._destroying || node._destroyPending) return;
    node._destroyPending = true;
    _pendingDestroy.push_back({&node, nullptr});
}

void Scene::RequestDestroy(Component& component) {
    if (component._destroying || component._destroyPending) return;
    component._destroyPending = true;
    _pendingDestroy.push_back({nullptr, &component});
}

void Scene::ForgetPendingDestroy(SceneNode* node, Component* component) {
    std::erase_if(_pendingDestroy, [&](const PendingDestroy& entry) {
        // The null tests matter: an entry for a node has a null component, so without them a call
        // for one node would match, and drop, every queued node.
        return (node != nullptr && entry.node == node) ||
               (component != nullptr && entry.component == component);
    });
}

// Works in stages over the whole subtree: mark, disable and stop tasks, OnDestroy, sweep for late
// additions, detach. No OnDestroy runs before all nodes collected at the start have had their
// OnDisable.
void Scene::DestroyNow(SceneNode& node) {
    if (node._destroying) return;  // already on its way out, maybe higher up the stack
    Detail::CallbackScope scope;
    auto markDestroying = [this](const std::vector<SceneNode*>& nodes) {
        for (SceneNode* current : nodes) {
            current->_destroying = true;
            if (current->_destroyPending) {
                current->_destroyPending = false;
                ForgetPendingDestroy(current, nullptr);
            }
            for (const auto& component : current->_components) {
                component->_destroying = true;
                if (component->_destroyPending) {
                    component->_destroyPending = false;
                    ForgetPendingDestroy(nullptr, component.get());
                }
            }
        }
    };
    std::vector<SceneNode*> subtree;
    CollectSubtree(node, subtree);
    markDestroying(subtree);
    for (SceneNode* current : subtree) {
        for (Component* component : current->Components()) {
            // With _destroying set this can only find the component not live, so one that was live
            // gets its OnDisable here.
            RefreshLive(*component);
            component->StopAllTasks();
        }
    }
    for (SceneNode* current : subtree) {
        for (Component* component : current->Components()) {
            // A component that never ran Awake gets no OnDestroy.
            if (component->_awake) Invoke(*component, "OnDestroy", [component] { component->OnDestroy(); });
        }
    }
    // Callbacks may have added nodes or components to the dying subtree: sweep it again.
    subtree.clear();
    CollectSubtree(node, subtree);
    markDestroying(subtree);
    for (SceneNode* current : subtree) {
        current->MarkGone();
        for (const auto& component : current->_components) {
            component->MarkGone();
            Unregister(*component);
            component->ReleaseTasks();
            // The wake queue holds bare pointers, so a component that dies inside an open build
            // has to leave it before its memory goes.
            if (component->_wakeQueued) {
                component->_wakeQueued = false;
                std::erase(_wakeQueue, component.get());
            }
        }
    }
    std::unique_ptr<SceneNode> owned = Detach(node);
    // Cleared only now, because Detach finds the owning list through _parent.
    node._parent = nullptr;
    // Kept until the outermost CallbackScope closes; the caller may be one of the node's own
    // components.
    _deadNodes.push_back(std::move(owned));
}

// The same stages as for a node, on one component. Its ownership moves from the node to
// _deadComponents, so a component can destroy itself from its own callback.
void Scene::DestroyNow(Component& component) {
    if (component._destroying) return;
    Detail::CallbackScope scope;
    component._destroying = true;
    if (component._destroyPending) {
        component._destroyPending = false;
        ForgetPendingDestroy(nullptr, &component);
    }
    RefreshLive(component);
    component.StopAllTasks();
    if (component._awake) Invoke(component, "OnDestroy", [&component] { component.OnDestroy(); });
    component.MarkGone();
    Unregister(component);
    component.ReleaseTasks();
    if (component._wakeQueued) {
        component._wakeQueued = false;
        std::erase(_wakeQueue, &component);
    }
    auto& list = component._node->_components;
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
    if (found != list.end()) {
        _deadComponents.push_back(std::move(*found));
        list.erase(found);
        component._node->MarkChanged();
    }
}

void Scene::ProcessPendingDestroys() {
    Detail::CallbackScope scope;
    while (!_pendingDestroy.empty()) {
        // Copied and removed before it is acted on, since DestroyNow may add or erase entries.
        // With a parent and then its child queued, destroying the parent also removes the child's
        // entry. Requests made by OnDestroy are handled in the same run.
        const PendingDestroy next = _pendingDestroy.front();
        _pendingDestroy.erase(_pendingDestroy.begin());
        if (next.node != nullptr) {
            next.node->_destroyPending = false;
            DestroyNow(*next.node);
        } else {
            next.component->_destroyPending = false;
            DestroyNow(*next.component);
        }
    }
}

void Scene::EndBuild() {
    if (--_buildDepth > 0) return;
    Detail::CallbackScope scope;
    while (!_wakeQueue.empty()) {
        // The queue is emptied before any Awake runs, so components queued by a build inside a
        // callback form a new batch, which the outer loop picks up.
        const std::vector<Component*> batch = std::move(_wakeQueue);
        _wakeQueue.clear();
        // Cleared for the whole batch first, so that a component whose turn has not come can be
        // queued again by a nested build. One destroyed meanwhile is still in memory, and Wake
        // passes it over.
        for (Component* component : batch) component->_wakeQueued = false;
        for (Component* component : batch) Wake(*component);
    }
}

void Scene::ReleaseDead() {
    while (!_deadNodes.empty() || !_deadComponents.empty()) {
        // The lists are moved to locals because destructors may add to the members; the loop then
        // takes those in another round.
        auto nodes = std::move(_deadNodes);
        auto components = std::move(_deadComponents);
        _deadNodes.clear();
        _deadComponents.clear();
        // Components go first, while dead nodes they still point to exist.
        components.clear();
        nodes.clear();
    }
}

void Scene::Clear() {
    Detail::CallbackScope scope;
    // OnDestroy may create new roots; a bounded number of passes keeps a misbehaving one from looping.
    constexpr int maxPasses = 8;
    for (int pass = 0; pass < maxPasses && !_roots.empty(); ++pass) {
        // Iterates over a snapshot, as each DestroyNow removes its root from _roots. A root
        // already destroyed by another's callback is still in memory and is skipped by DestroyNow.
        for (SceneNode* root : RootNodes()) DestroyNow(*root);
    }
    if (!_roots.empty()) {
        Log::Error("ENGINE: nodes kept appearing while the scene was cleared -> released without callbacks");
        for (SceneNode* root : RootNodes()) {
            std::vector<SceneNode*> subtree;
            CollectSubtree(*root, subtree);
            for (SceneNode* current : subtree) {
                current->_destroying = true;
                current->MarkGone();
                for (const auto& component : current->_components) {
                    component->_destroying = true;
                    component->MarkGone();
                    Unregister(*component);
                    component->ReleaseTasks();
                }
            }
            _deadNodes.push_back(Detach(*root));
        }
    }
    // Whatever is left here are bare pointers to objects that are freed once the outermost scope
    // closes.
    _pendingDestroy.clear();
    _wakeQueue.clear();
    if (!Engine::InFrame()) CompactRegistry();
}

// ---- frame phases ----

void Scene::RunStart(std::size_t limit) {
    // Selects components that are live but not started: masked with 0xC0 the flags must equal
    // 0x40. Entries at or beyond limit wait for a later call.
    ForEachDue(limit, RegistryLive | RegistryStarted, RegistryLive, [this](Component& component) {
        if (!component._live || component._started) return;
        // Set before the call, so Start runs once at most, even when it throws.
        component._started = true;
        SyncRegistryFlags(component);  // a Start that disables it must not leave it due again
        Invoke(component, "Start", [&component] { component.Start(); });
    });
}

void Scene::RunFixedUpdate() {
    constexpr std::uint8_t mask = RegistryLive | RegistryStarted | Component::IdleFixedUpdate;
    // Live and started give 0xC0; a set idle bit makes the masked value differ, so the component
    // is skipped without being read. The limit is the size on entry, so components created during
    // the pass are not called in it.
    ForEachDue(_registry.size(), mask, RegistryLive | RegistryStarted, [](Component& component) {
        if (component._live && component._started && (component._idle & Component::IdleFixedUpdate) == 0) {
            Invoke(component, "FixedUpdate", [&component] { component.FixedUpdate(); });
        }
    });
}

void Scene::RunUpdate() {
    constexpr std::uint8_t mask = RegistryLive | RegistryStarted | Component::IdleUpdate;
    // Flags are searched as the pass advances, so a component disabled by an earlier Update is
    // passed over in the same pass.
    ForEachDue(_registry.size(), mask, RegistryLive | RegistryStarted, [](Component& component) {
        if (component._live && component._started && (component._idle & Component::IdleUpdate) == 0)
            Invoke(component, "Update", [&component] { component.Update(); });
    });
}

void Scene::RunLateUpdate() {
    constexpr std::uint8_t mask = RegistryLive | RegistryStarted | Component::IdleLateUpdate;
    ForEachDue(_registry.size(), mask, RegistryLive | RegistryStarted, [](Component& component) {
        if (component._live && component._started && (component._idle & Component::IdleLateUpdate) == 0) {
            Invoke(component, "LateUpdate", [&component] { component.LateUpdate(); });
        }
    });
}

void Scene::BroadcastPause(bool paused) {
    Detail::CallbackScope scope;
    // Walks every entry instead of using the flags, because disabled components are told too:
    // being awake on an active node is enough, and _enabled is not asked.
    ForEachRegistered(_registry.size(), [paused](Component& component) {
        if (component._awake && !component._destroying && component._node->_activeInHierarchy) {
            Invoke(component, "OnApplicationPause",
                   [&component, paused] { component.OnApplicationPause(paused); });
        }
    });
}

// The same audience as BroadcastPause. The scope spans the whole walk, so anything destroyed by
// one handler stays in memory until all have been called.
void Scene::BroadcastQuit() {
    Detail::CallbackScope scope;
    ForEachRegistered(_registry.size(), [](Component& component) {
        if (component._awake && !component._destroying && component._node->_activeInHierarchy) {
            Invoke(component, "OnApplicationQuit", [&component] { component.OnApplicationQuit(); });
        }
    });
}

}  // namespace Platform
