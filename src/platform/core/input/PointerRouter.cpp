// Routing of raw pointer input to UI handlers; see PointerRouter.h.
#include "platform/core/input/PointerRouter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <typeinfo>
#include <map>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneNode.h"
#include "platform/core/ui/Canvas.h"
#include "platform/core/ui/FadeGroup.h"
#include "platform/core/ui/Graphic.h"
#include "platform/core/ui/UILayout.h"

namespace Platform {
namespace {

// ---- live handler registry ----

struct Registry {
    std::unordered_map<const PointerTarget*, std::uint64_t> live;
    std::uint64_t nextSerial = 1;
};

// Shared with every handler, so it outlives the scene's components even when they are destroyed after
// this file's statics at process exit.
const std::shared_ptr<Registry>& SharedHandlers() {
    static const std::shared_ptr<Registry> registry = std::make_shared<Registry>();
    return registry;
}

Registry& Handlers() {
    return *SharedHandlers();
}

// The pointer handler interfaces, one bit each.
enum HandlerKind : std::uint8_t {
    DownKind = 1,
    UpKind = 2,
    EnterKind = 4,
    ExitKind = 8,
    ClickKind = 16,
};

template <class T>
constexpr std::uint8_t KindOf() {
    if constexpr (std::is_same_v<T, IPointerDownHandler>) return DownKind;
    if constexpr (std::is_same_v<T, IPointerUpHandler>) return UpKind;
    if constexpr (std::is_same_v<T, IPointerEnterHandler>) return EnterKind;
    if constexpr (std::is_same_v<T, IPointerExitHandler>) return ExitKind;
    if constexpr (std::is_same_v<T, IPointerClickHandler>) return ClickKind;
    return 0;
}

// What a component's concrete type is to the router, decided once per type: a raycast meets every
// component of the scene's active nodes, a hit path every component of its nodes, and a failing
// dynamic_cast costs tens of nanoseconds.
struct TypeFacts {
    const std::type_info* type = nullptr;
    bool canvas = false;
    bool graphic = false;
    bool pointerTarget = false;
    std::uint8_t handlerKinds = 0;  // HandlerKind bits
};

template <class T>
std::uint8_t KindIf(const Component& component) {
    return dynamic_cast<const T*>(&component) != nullptr ? KindOf<T>() : 0;
}

TypeFacts FactsByCast(const Component& component) {
    TypeFacts facts{&typeid(component), dynamic_cast<const Canvas*>(&component) != nullptr,
                    dynamic_cast<const Graphic*>(&component) != nullptr,
                    dynamic_cast<const PointerTarget*>(&component) != nullptr};
    // Asked of handlers only: the first raycast meets every type of the scene's UI.
    if (facts.pointerTarget)
        facts.handlerKinds = static_cast<std::uint8_t>(
            KindIf<IPointerDownHandler>(component) | KindIf<IPointerUpHandler>(component) |
            KindIf<IPointerEnterHandler>(component) | KindIf<IPointerExitHandler>(component) |
            KindIf<IPointerClickHandler>(component));
    return facts;
}

TypeFacts FactsOf(const Component& component) {
    constexpr std::size_t Slots = 256;  // a power of two, well above the game's component types
    static std::array<TypeFacts, Slots> table{};
    const std::type_info* type = &typeid(component);
    // Open addressing on the type's address: a few probes, no hashing of the type's name.
    std::size_t slot = (reinterpret_cast<std::uintptr_t>(type) >> 4) & (Slots - 1);
    for (std::size_t probe = 0; probe < Slots; ++probe, slot = (slot + 1) & (Slots - 1)) {
        TypeFacts& entry = table[slot];
        if (entry.type == type) return entry;
        if (entry.type == nullptr) return entry = FactsByCast(component);
    }
    return FactsByCast(component);  // a full table: answered without remembering
}

// A handler as remembered between events: address plus serial, checked before every call, with its
// component and the interfaces its type implements (asked of those only).
struct HandlerRef {
    PointerTarget* target = nullptr;
    std::uint64_t serial = 0;
    const Component* component = nullptr;
    std::uint8_t kinds = 0;  // HandlerKind bits

    [[nodiscard]] bool SameAs(const HandlerRef& other) const {
        return target == other.target && serial == other.serial;
    }
    // The handler as T when it is alive and its component is active and enabled.
    [[nodiscard]] bool Live() const {
        return PointerTarget::IsAlive(target, serial) && component->IsActiveAndEnabled();
    }
    template <class T>
    [[nodiscard]] T* Get() const {
        if ((kinds & KindOf<T>()) == 0 || !Live()) return nullptr;
        return target->As<T>();
    }
};

// The handlers of one node of the hit path.
struct PathNode {
    std::vector<HandlerRef> handlers;

    template <class T>
    [[nodiscard]] bool Has() const {
        return std::any_of(handlers.begin(), handlers.end(),
                           [](const HandlerRef& ref) { return ref.Get<T>(); });
    }
};

// ---- pointers ----

struct PointerState {
    Vector2 pressPosition;
    Vector2 lastPosition;
    std::vector<HandlerRef> pressed;  // the handlers of the pressed node
    std::vector<HandlerRef> hovered;  // enter/exit handlers the pointer is over, deepest first
};

struct RouterState {
    std::map<int, PointerState> pointers;
    std::vector<int> ignored;  // fingers refused while multi-touch is off
    bool resetRegistered = false;
};

RouterState& Router() {
    static RouterState state;
    if (!state.resetRegistered) {
        state.resetRegistered = true;
        Engine::AddResetHandler([] { PointerRouter::Reset(); });
    }
    return state;
}

// ---- hits ----

// What one top canvas offers the pointer: its graphics that catch it, topmost first (its subtree's draw
// order backwards), with their rects in canvas pixels. Kept while nothing at or below the canvas's node,
// nor the node of any ancestor, changed since the listing (SceneNode change stamps): a drag raycasts
// every frame, and walking a canvas's nodes costs more than testing its few targets.
struct PointerTargetEntry {
    Graphic* graphic = nullptr;
    Rect rect;
};

struct CanvasTargets {
    Canvas* canvas = nullptr;
    bool listed = false;
    std::uint64_t listedEpoch = 0;  // the change epoch closed by the listing
    std::vector<PointerTargetEntry> targets;
};

// A canvas's previous listing while it is listed again: a target whose node and ancestors changed
// nothing of their own since then keeps its rect (what a rect depends on stamps the node it belongs to),
// so a change to one control does not work out every rect of the canvas again.
struct PreviousListing {
    const std::vector<PointerTargetEntry>* targets = nullptr;  // null: none
    std::uint64_t epoch = 0;
    std::size_t next = 0;  // where the next target of the same order is looked for first
};

// True when neither the node nor any ancestor changed anything of its own since `epoch`.
bool PlacedAsBefore(const SceneNode* node, std::uint64_t epoch) {
    for (const SceneNode* at = node; at != nullptr; at = at->Parent()) {
        if (at->ChangeStamp() > epoch) return false;
    }
    return true;
}

// True when nothing at or below the canvas's node, nor the node of any ancestor, changed since `epoch`.
bool UnchangedSince(const SceneNode& canvasNode, std::uint64_t epoch) {
    return canvasNode.SubtreeChangeStamp() <= epoch && PlacedAsBefore(canvasNode.Parent(), epoch);
}

Rect RectOf(const Graphic& graphic, const Matrix4x4* toCanvas, PreviousListing& previous) {
    if (previous.targets != nullptr) {
        const auto& targets = *previous.targets;
        // The order stays as it was but for what was added or removed: search on from the last match.
        // Only addresses are compared: a new graphic or node stamps itself later than the old listing.
        for (std::size_t i = previous.next; i < targets.size(); ++i) {
            if (targets[i].graphic != &graphic) continue;
            previous.next = i + 1;
            if (PlacedAsBefore(&graphic.Node(), previous.epoch)) return targets[i].rect;
            break;
        }
    }
    return UILayout::CanvasRect(graphic.Node(), toCanvas);
}

// The graphics of an active subtree that catch the pointer, in the order a hit is looked for: the
// subtree's draw order (UILayout::GraphicsInDrawOrder: a node's graphics, then its children's subtrees)
// backwards, so the last child's subtree first and the node's own graphics last. toCanvas is the matrix
// into the nearest canvas above (null: none); a node holding a canvas passes its own down, so no
// candidate searches its ancestors for its canvas or inverts that canvas's matrix again.
void ListTargets(const SceneNode& node, const Matrix4x4* toCanvas, PreviousListing& previous,
                 std::vector<PointerTargetEntry>& out) {
    if (!node.ActiveInHierarchy()) return;
    Matrix4x4 ownCanvas;
    for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
        if (FactsOf(*node.ComponentAt(i)).canvas) {
            ownCanvas = node.GetTransform().WorldToLocalMatrix();
            toCanvas = &ownCanvas;
            break;
        }
    }
    for (std::size_t i = node.ChildCount(); i-- > 0;) ListTargets(*node.ChildAt(i), toCanvas, previous, out);
    for (std::size_t i = node.ComponentCount(); i-- > 0;) {
        Component* component = node.ComponentAt(i);
        if (!FactsOf(*component).graphic) continue;
        auto* graphic = static_cast<Graphic*>(component);
        if (!graphic->Enabled() || !graphic->RaycastTarget()) continue;
        out.push_back({graphic, RectOf(*graphic, toCanvas, previous)});
    }
}

const std::vector<PointerTargetEntry>& TargetsOf(CanvasTargets& entry) {
    const SceneNode& node = entry.canvas->Node();
    if (entry.listed && UnchangedSince(node, entry.listedEpoch)) return entry.targets;
    static std::vector<PointerTargetEntry> before;  // kept: listing again allocates nothing
    before.swap(entry.targets);
    entry.targets.clear();
    PreviousListing previous{entry.listed ? &before : nullptr, entry.listedEpoch};
    ListTargets(node, nullptr, previous, entry.targets);
    // Closed here, so a change made after the listing carries a later stamp than the one kept; the
    // renderer's walk only asks whether a stamp is later than the epoch it closed itself.
    entry.listedEpoch = SceneNode::CloseChangeEpoch();
    entry.listed = true;
    return entry.targets;
}

std::vector<CanvasTargets*>& ScratchCanvases() {
    static std::vector<CanvasTargets*> canvases;  // kept: a raycast allocates nothing once it has run
    return canvases;
}

// The canvases of a subtree that have no canvas above them, in scene order, whatever their activity and
// enabled flags: the walk stops at the first node holding a canvas.
void CollectTopCanvases(const SceneNode& node, std::vector<CanvasTargets>& out) {
    bool holdsCanvas = false;
    for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
        Component* component = node.ComponentAt(i);
        if (FactsOf(*component).canvas) {
            out.emplace_back().canvas = static_cast<Canvas*>(component);
            holdsCanvas = true;
        }
    }
    if (holdsCanvas) {
        // Moves of, above or below this node may change the list (SceneNode::PlacementVersion).
        node.WatchPlacement();
        return;
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i) CollectTopCanvases(*node.ChildAt(i), out);
}

// The top canvases of the active scene, listed again only when a component was attached or destroyed
// or a node moved with a canvas at, above or below it (SceneNode::PlacementVersion): listing them walks
// every node of the scene, the board's tiles and the pools' idle instances among them, and a drag
// raycasts every frame. Their lists of targets are dropped with them.
std::vector<CanvasTargets>& TopCanvases(const Scene& scene) {
    struct Listed {
        const Scene* scene = nullptr;
        std::uint64_t version = 0;
        std::vector<CanvasTargets> canvases;
    };
    static Listed listed;
    if (listed.scene != &scene || listed.version != SceneNode::PlacementVersion()) {
        listed.canvases.clear();
        for (std::size_t i = 0; i < scene.RootCount(); ++i) CollectTopCanvases(*scene.RootAt(i), listed.canvases);
        listed.scene = &scene;
        listed.version = SceneNode::PlacementVersion();
    }
    return listed.canvases;
}

// The topmost target of a canvas under the position. A fade group's pointer rule is read on the hit
// only: groups above the canvas change no stamp of its subtree.
Graphic* TopmostHit(CanvasTargets& canvas, Vector2 position) {
    for (const PointerTargetEntry& target : TargetsOf(canvas)) {
        if (!target.rect.Contains(position)) continue;
        if (!FadeGroup::Resolve(target.graphic->Node()).blocksPointer) continue;
        return target.graphic;
    }
    return nullptr;
}

// The pointer handlers along the path from the hit graphic's node up to its canvas, deepest first; empty
// when nothing is hit or the hit lies in a group that is not interactable.
std::vector<PathNode> HitPath(Vector2 position) {
    std::vector<PathNode> path;
    const Graphic* hit = PointerRouter::Raycast(position);
    if (hit == nullptr || !FadeGroup::Resolve(hit->Node()).interactable) return path;
    for (const SceneNode* node = &hit->Node(); node != nullptr; node = node->Parent()) {
        PathNode entry;
        for (std::size_t i = 0; i < node->ComponentCount(); ++i) {
            Component* component = node->ComponentAt(i);
            const TypeFacts facts = FactsOf(*component);
            if (!facts.pointerTarget) continue;
            auto* target = dynamic_cast<PointerTarget*>(component);
            const HandlerRef ref{target, target->PointerSerial(), component, facts.handlerKinds};
            if (ref.Live()) entry.handlers.push_back(ref);
        }
        if (!entry.handlers.empty()) path.push_back(std::move(entry));
    }
    return path;
}

bool Contains(const std::vector<HandlerRef>& refs, const HandlerRef& ref) {
    return std::any_of(refs.begin(), refs.end(),
                       [&ref](const HandlerRef& other) { return other.SameAs(ref); });
}

PointerEventData MakeData(int pointerId, const PointerState& state, Vector2 position) {
    PointerEventData data;
    data.pointerId = pointerId;
    data.position = position;
    data.pressPosition = state.pressPosition;
    data.delta = position - state.lastPosition;
    return data;
}

// Sends exit to the areas left and enter to the areas now under the pointer.
void UpdateHover(PointerState& state, const std::vector<PathNode>& path, PointerEventData& data) {
    std::vector<HandlerRef> now;
    for (const PathNode& node : path) {
        for (const HandlerRef& ref : node.handlers) {
            if (ref.Get<IPointerEnterHandler>() || ref.Get<IPointerExitHandler>()) now.push_back(ref);
        }
    }
    const std::vector<HandlerRef> before = state.hovered;
    state.hovered = now;
    for (const HandlerRef& ref : before) {
        if (Contains(now, ref)) continue;
        if (auto* handler = ref.Get<IPointerExitHandler>()) handler->OnPointerExit(data);
    }
    for (const HandlerRef& ref : now) {
        if (Contains(before, ref)) continue;
        if (auto* handler = ref.Get<IPointerEnterHandler>()) handler->OnPointerEnter(data);
    }
}

// The first click handler of a path, or an empty reference.
HandlerRef FirstClickHandler(const std::vector<PathNode>& path) {
    for (const PathNode& node : path) {
        for (const HandlerRef& ref : node.handlers) {
            if (ref.Get<IPointerClickHandler>()) return ref;
        }
    }
    return {};
}

// The deepest node of a path with a live handler of type T, or nullptr.
template <class T>
const PathNode* FirstNodeWith(const std::vector<PathNode>& path) {
    const auto found =
        std::find_if(path.begin(), path.end(), [](const PathNode& node) { return node.Has<T>(); });
    return found != path.end() ? &*found : nullptr;
}

void Press(int pointerId, Vector2 position) {
    auto& router = Router();
    if (router.pointers.contains(pointerId)) return;  // a repeated down of a held pointer
    if (!Application::MultiTouchEnabled() && !router.pointers.empty()) {
        if (std::find(router.ignored.begin(), router.ignored.end(), pointerId) == router.ignored.end())
            router.ignored.push_back(pointerId);
        return;
    }
    PointerState& state = router.pointers[pointerId];
    state.pressPosition = state.lastPosition = position;
    PointerEventData data = MakeData(pointerId, state, position);
    const std::vector<PathNode> path = HitPath(position);
    data.atPress = true;
    UpdateHover(state, path, data);
    data.atPress = false;

    const PathNode* pressedNode = FirstNodeWith<IPointerDownHandler>(path);
    if (pressedNode == nullptr) pressedNode = FirstNodeWith<IPointerClickHandler>(path);
    if (pressedNode == nullptr) return;
    const std::vector<HandlerRef> pressed = pressedNode->handlers;
    // A handler may release or re-press through the router; look the state up again afterwards.
    for (const HandlerRef& ref : pressed) {
        if (auto* handler = ref.Get<IPointerDownHandler>()) handler->OnPointerDown(data);
    }
    const auto found = Router().pointers.find(pointerId);
    if (found != Router().pointers.end()) found->second.pressed = pressed;
}

void Drag(int pointerId, Vector2 position) {
    auto& router = Router();
    const auto found = router.pointers.find(pointerId);
    if (found == router.pointers.end()) return;
    PointerEventData data = MakeData(pointerId, found->second, position);
    found->second.lastPosition = position;
    UpdateHover(found->second, HitPath(position), data);
}

void Release(int pointerId, Vector2 position, bool click) {
    auto& router = Router();
    std::erase(router.ignored, pointerId);
    const auto found = router.pointers.find(pointerId);
    if (found == router.pointers.end()) return;
    // Taken out first, so the handlers below see the pointer as released.
    PointerState state = std::move(found->second);
    router.pointers.erase(found);
    PointerEventData data = MakeData(pointerId, state, position);

    for (const HandlerRef& ref : state.pressed) {
        if (auto* handler = ref.Get<IPointerUpHandler>()) handler->OnPointerUp(data);
    }
    if (click) {
        const HandlerRef over = FirstClickHandler(HitPath(position));
        if (over.target != nullptr && Contains(state.pressed, over)) {
            for (const HandlerRef& ref : state.pressed) {
                if (auto* handler = ref.Get<IPointerClickHandler>()) handler->OnPointerClick(data);
            }
        }
    }
    for (const HandlerRef& ref : state.hovered) {
        if (auto* handler = ref.Get<IPointerExitHandler>()) handler->OnPointerExit(data);
    }
}

}  // namespace

// ---- PointerTarget ----

PointerTarget::PointerTarget() : _registry(SharedHandlers()), _serial(Handlers().nextSerial++) {
    Handlers().live[this] = _serial;
}
PointerTarget::PointerTarget(const PointerTarget&) : PointerTarget() {}
PointerTarget::~PointerTarget() {
    std::static_pointer_cast<Registry>(_registry)->live.erase(this);
}

bool PointerTarget::IsAlive(const PointerTarget* target, std::uint64_t serial) {
    if (target == nullptr) return false;
    const auto& live = Handlers().live;
    const auto found = live.find(target);
    return found != live.end() && found->second == serial;
}

// ---- PointerRouter ----

void PointerRouter::Handle(const PointerInput& input) {
    switch (input.phase) {
        case PointerPhase::Down:
            Press(input.pointerId, input.position);
            break;
        case PointerPhase::Move:
            Drag(input.pointerId, input.position);
            break;
        case PointerPhase::Up:
            Release(input.pointerId, input.position, true);
            break;
        case PointerPhase::Cancel:
            Release(input.pointerId, input.position, false);
            break;
    }
}

void PointerRouter::CancelAll() {
    std::vector<std::pair<int, Vector2>> held;
    for (const auto& [id, state] : Router().pointers) held.emplace_back(id, state.lastPosition);
    for (const auto& [id, position] : held) Release(id, position, false);
    Router().ignored.clear();
}

Graphic* PointerRouter::Raycast(Vector2 canvasPosition) {
    // The canvases in draw order, searched from the top; the search stops at the first hit. The enabled
    // top canvases of active nodes, in scene order as UILayout::Canvases lists them, then sorted (a
    // sorting order changes no stamp, and the canvases are few).
    std::vector<CanvasTargets*>& canvases = ScratchCanvases();
    canvases.clear();
    for (CanvasTargets& listed : TopCanvases(Engine::ActiveScene())) {
        if (listed.canvas->Enabled() && listed.canvas->Node().ActiveInHierarchy()) canvases.push_back(&listed);
    }
    std::stable_sort(canvases.begin(), canvases.end(), [](const CanvasTargets* a, const CanvasTargets* b) {
        return Canvas::DrawsBefore(*a->canvas, *b->canvas);
    });
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        if (Graphic* hit = TopmostHit(**it, canvasPosition)) return hit;
    }
    return nullptr;
}

int PointerRouter::HeldPointerCount() {
    return static_cast<int>(Router().pointers.size());
}

void PointerRouter::WarmUp(const Scene& scene) {
    for (std::size_t i = 0; i < scene.RootCount(); ++i)
        ForEachComponentBelow(*scene.RootAt(i), [](const Component& component) {
            (void)FactsOf(component);
            (void)ComponentCast<FadeGroup>(&component);  // a hit resolves the fade groups above it
        });
    // What a raycast lists first: the scene's top canvases (a walk over every node) and the targets of
    // those shown. Kept until something they depend on changes (see TopCanvases and TargetsOf).
    for (CanvasTargets& listed : TopCanvases(scene)) {
        if (listed.canvas->Enabled() && listed.canvas->Node().ActiveInHierarchy()) (void)TargetsOf(listed);
    }
}

void PointerRouter::Reset() {
    Router().pointers.clear();
    Router().ignored.clear();
}

}  // namespace Platform
