// The frame's drawing lists in one walk; see SceneSnapshot.h.
#include "platform/sdl/SceneSnapshot.h"

#include <algorithm>
#include <cstdint>

#include "platform/core/RectTransform.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneNode.h"
#include "platform/core/render/Camera.h"
#include "platform/core/render/Light2D.h"
#include "platform/core/render/LineRenderer.h"
#include "platform/core/render/Material.h"
#include "platform/core/render/ParticleSystem.h"
#include "platform/core/render/SpriteRenderer.h"
#include "platform/core/render/WorldOverlay.h"
#include "platform/core/ui/Canvas.h"
#include "platform/core/ui/FadeGroup.h"
#include "platform/core/ui/Graphic.h"
#include "platform/core/ui/Selectable.h"
#include "platform/core/ui/Text.h"
#include "platform/core/ui/UIImage.h"
#include "platform/sdl/Prefetch.h"

namespace Platform::Sdl {
namespace {

SceneSnapshot::Kind KindByCast(const Component& component) {
    using Kind = SceneSnapshot::Kind;
    if (dynamic_cast<const SpriteRenderer*>(&component) != nullptr) return Kind::Sprite;
    if (dynamic_cast<const LineRenderer*>(&component) != nullptr) return Kind::Line;
    if (dynamic_cast<const ParticleSystem*>(&component) != nullptr) return Kind::Particles;
    if (dynamic_cast<const Light2D*>(&component) != nullptr) return Kind::Light;
    if (dynamic_cast<const Canvas*>(&component) != nullptr) return Kind::Canvas;
    if (dynamic_cast<const UIImage*>(&component) != nullptr) return Kind::Image;
    if (dynamic_cast<const Text*>(&component) != nullptr) return Kind::Text;
    if (dynamic_cast<const WorldOverlay*>(&component) != nullptr) return Kind::Overlay;
    if (dynamic_cast<const Graphic*>(&component) != nullptr) return Kind::Graphic;
    if (dynamic_cast<const FadeGroup*>(&component) != nullptr) return Kind::FadeGroup;
    if (dynamic_cast<const Selectable*>(&component) != nullptr) return Kind::Control;
    if (dynamic_cast<const Camera*>(&component) != nullptr) return Kind::Camera;
    return Kind::Other;
}

int SortingOrderOf(const Component& component, SceneSnapshot::Kind kind) {
    switch (kind) {
        case SceneSnapshot::Kind::Sprite:
            return static_cast<const SpriteRenderer&>(component).SortingOrder();
        case SceneSnapshot::Kind::Line:
            return static_cast<const LineRenderer&>(component).SortingOrder();
        default:
            return static_cast<const ParticleSystem&>(component).SortingOrder();
    }
}

// The bounding rect of a local rect seen through a matrix (the graphic's rect on its canvas).
Rect BoundsThrough(const Matrix4x4& matrix, const Rect& rect) {
    const Vector3 corners[4] = {matrix.MultiplyPoint({rect.XMin(), rect.YMin(), 0.0f}),
                                matrix.MultiplyPoint({rect.XMax(), rect.YMin(), 0.0f}),
                                matrix.MultiplyPoint({rect.XMax(), rect.YMax(), 0.0f}),
                                matrix.MultiplyPoint({rect.XMin(), rect.YMax(), 0.0f})};
    float xMin = corners[0].x, yMin = corners[0].y, xMax = corners[0].x, yMax = corners[0].y;
    for (const Vector3& corner : corners) {
        xMin = std::min(xMin, corner.x);
        yMin = std::min(yMin, corner.y);
        xMax = std::max(xMax, corner.x);
        yMax = std::max(yMax, corner.y);
    }
    return Rect::MinMax(xMin, yMin, xMax, yMax);
}

// parent × TRS(position, rotation, scale); most nodes neither rotate nor scale, and their product is the
// parent's matrix moved by the position (a quarter of the work of a full product).
Matrix4x4 Compose(const Matrix4x4& parent, Vector3 position, Quaternion rotation, Vector3 scale) {
    if (rotation == Quaternion::Identity() && scale == Vector3::One()) {
        Matrix4x4 out = parent;
        for (int row = 0; row < 3; ++row) {
            out.At(row, 3) += parent.At(row, 0) * position.x + parent.At(row, 1) * position.y +
                              parent.At(row, 2) * position.z;
        }
        return out;
    }
    return parent * Matrix4x4::TRS(position, rotation, scale);
}

// Selectable::CurrentTint, its interactivity given.
Color TintOf(const Selectable& control, bool interactable) {
    const Selectable::Tints& tints = control.StateTints();
    if (!interactable) return tints.disabled;
    return control.IsPressed() ? tints.pressed : tints.normal;
}

}  // namespace

SceneSnapshot::Kind SceneSnapshot::KindOf(const Component& component) {
    const std::type_info* type = &typeid(component);
    // Open addressing on the type's address: a handful of probes, no hashing of the type's name.
    std::size_t slot = (reinterpret_cast<std::uintptr_t>(type) >> 4) & (TypeSlots - 1);
    for (std::size_t probe = 0; probe < TypeSlots; ++probe, slot = (slot + 1) & (TypeSlots - 1)) {
        TypeSlot& entry = _types[slot];
        if (entry.type == type) return entry.kind;
        if (entry.type == nullptr) {
            entry = {type, KindByCast(component)};
            return entry.kind;
        }
    }
    return KindByCast(component);  // a full table (more types than slots): answered without caching
}

void SceneSnapshot::LearnKinds(const Scene& scene) {
    for (std::size_t i = 0; i < scene.RootCount(); ++i)
        ForEachComponentBelow(*scene.RootAt(i), [this](const Component& component) { (void)KindOf(component); });
}

void SceneSnapshot::Lists::Clear() {
    world.clear();
    lights.clear();
    cameras.clear();
    collected.clear();
    canvases.clear();
}

SceneSnapshot::Offsets SceneSnapshot::Lists::Sizes() const {
    return {static_cast<std::uint32_t>(world.size()), static_cast<std::uint32_t>(lights.size()),
            static_cast<std::uint32_t>(cameras.size()), static_cast<std::uint32_t>(collected.size()),
            static_cast<std::uint32_t>(canvases.size())};
}

void SceneSnapshot::Take(const Scene& scene) {
    static_assert(Lists::Count == Platform::Detail::WalkMemo::Lists);
    // Changes stamped up to the epoch closed by the last walk are in _before; later ones are not.
    const std::uint64_t seen = _lastEpoch;
    _lastEpoch = SceneNode::CloseChangeEpoch();
    const std::uint64_t colorEdits = Material::MainColorEdits();
    const bool fromScratch = !_keeps || !_haveBefore || colorEdits != _lastColorEdits;
    _lastColorEdits = colorEdits;
    _seen = seen;
    std::swap(_now, _before);
    _now.Clear();
    _beforeSizes = _before.Sizes();
    _counts = {};
    Inherited root;
    const Offsets origin{};
    const std::size_t roots = scene.RootCount();
    for (std::size_t i = 0; i < roots; ++i) scene.RootAt(i)->PrefetchParts();
    for (std::size_t i = 0; i < roots; ++i) Visit(*scene.RootAt(i), root, origin, origin, fromScratch);
    if (_run && _now.world.empty() && _now.lights.empty() && _now.cameras.empty() && _now.collected.empty() &&
        _now.canvases.empty() && _runFrom == origin && _runCount == _beforeSizes) {
        std::swap(_now, _before);  // nothing changed: the previous lists are this walk's, as they stand
        _run = false;
    }
    FlushKept();
    _haveBefore = _keeps;
    FindMainCamera();
    GatherCanvases();
}

void SceneSnapshot::Visit(const SceneNode& node, const Inherited& parent, const Offsets& parentBefore,
                          const Offsets& parentNow, bool forced) {
    if (!node.ActiveInHierarchy()) return;
    const Offsets now = Cursor();
    Offsets before{};
    if (_keeps) {
        Platform::Detail::WalkMemo& memo = node.Memo();
        // A memo written by this snapshot on a node with no mark since: where the node's entries lay.
        forced = forced || memo.owner != this || node.ChangeStamp() > _seen;
        if (!forced) {
            for (std::size_t list = 0; list < Lists::Count; ++list)
                before[list] = parentBefore[list] + memo.first[list];
            if (node.SubtreeChangeStamp() <= _seen) {
                if (Keep(before, memo.count)) {
                    for (std::size_t list = 0; list < Lists::Count; ++list)
                        memo.first[list] = now[list] - parentNow[list];
                    ++_counts.subtreesKept;
                    return;
                }
                forced = true;
            }
        }
    }
    ++_counts.nodesWalked;
    FlushKept();  // the node's own entries go after what was kept before it
    // The frame's drawing has pushed the scene out of the caches since the last walk (Prefetch): the
    // parent asked for this node's lists; now its components and children, and once this node's own
    // components are done, the children's lists (by then their nodes have arrived).
    const std::size_t count = node.ComponentCount();
    for (std::size_t i = 0; i < count; ++i) Prefetch(node.ComponentAt(i));
    const std::size_t children = node.ChildCount();
    for (std::size_t i = 0; i < children; ++i) Prefetch(node.ChildAt(i));
    Inherited here = parent;
    WalkOwn(node, parent, here);
    for (std::size_t i = 0; i < children; ++i) {
        const SceneNode& child = *node.ChildAt(i);
        if (forced || child.SubtreeChangeStamp() > _seen) child.PrefetchParts();  // else most likely kept
    }
    for (std::size_t i = 0; i < children; ++i) Visit(*node.ChildAt(i), here, before, now, forced);
    if (here.canvas >= 0 && here.canvas != parent.canvas) {
        FlushKept();
        CanvasGroup& group = _now.canvases[static_cast<std::size_t>(here.canvas)];
        group.count = _now.collected.size() - group.first;
    }
    if (_keeps) {
        Platform::Detail::WalkMemo& memo = node.Memo();
        memo.owner = this;
        const Offsets after = Cursor();
        for (std::size_t list = 0; list < Lists::Count; ++list) {
            memo.first[list] = now[list] - parentNow[list];
            memo.count[list] = after[list] - now[list];
        }
    }
}

SceneSnapshot::Offsets SceneSnapshot::Cursor() const {
    Offsets sizes = _now.Sizes();
    if (_run) {
        for (std::size_t list = 0; list < Lists::Count; ++list) sizes[list] += _runCount[list];
    }
    return sizes;
}

bool SceneSnapshot::Keep(const Offsets& before, const std::uint32_t (&count)[Lists::Count]) {
    // A memo always fits the lists it was written against; the check keeps a wrong one from reading past
    // them (the subtree is walked instead).
    for (std::size_t list = 0; list < Lists::Count; ++list) {
        if (before[list] + std::uint64_t{count[list]} > _beforeSizes[list]) return false;
    }
    // Subtrees kept one after another, as siblings usually are, lay one after another before too: they
    // join the run and are copied together.
    bool follows = _run;
    for (std::size_t list = 0; list < Lists::Count && follows; ++list)
        follows = before[list] == _runFrom[list] + _runCount[list];
    if (!follows) {
        FlushKept();
        _runFrom = before;
        _runCount = {};
        _run = true;
    }
    for (std::size_t list = 0; list < Lists::Count; ++list) _runCount[list] += count[list];
    return true;
}

void SceneSnapshot::FlushKept() {
    if (!_run) return;
    _run = false;
    const auto append = [&](auto& into, const auto& from, std::size_t list) {
        const auto first = from.begin() + static_cast<std::ptrdiff_t>(_runFrom[list]);
        into.insert(into.end(), first, first + static_cast<std::ptrdiff_t>(_runCount[list]));
    };
    const std::size_t collectedAt = _now.collected.size();
    const std::size_t firstCanvas = _now.canvases.size();
    append(_now.world, _before.world, Lists::World);
    append(_now.lights, _before.lights, Lists::Lights);
    append(_now.cameras, _before.cameras, Lists::Cameras);
    append(_now.collected, _before.collected, Lists::Collected);
    append(_now.canvases, _before.canvases, Lists::Canvases);
    // The canvases' ranges move with their graphics.
    for (std::size_t i = firstCanvas; i < _now.canvases.size(); ++i)
        _now.canvases[i].first = _now.canvases[i].first - _runFrom[Lists::Collected] + collectedAt;
}

void SceneSnapshot::WalkOwn(const SceneNode& node, const Inherited& parent, Inherited& here) {
    const std::size_t count = node.ComponentCount();
    const Transform& transform = node.GetTransform();
    Vector3 position;
    if (const RectTransform* rect = node.GetRectTransform()) {
        // The rect and pivot position from the parent's rect, as RectTransform computes them one level up.
        const Vector2 span = rect->AnchorMax() - rect->AnchorMin();
        const Vector2 size = Vector2::Scale(parent.rect.Size(), span) + rect->SizeDelta();
        here.rect = {-rect->Pivot().x * size.x, -rect->Pivot().y * size.y, size.x, size.y};
        const Vector2 anchor = rect->AnchorMin() + Vector2::Scale(span, rect->Pivot());
        const Vector2 pivot =
            parent.rect.Min() + Vector2::Scale(parent.rect.Size(), anchor) + rect->AnchoredPosition();
        position = {pivot.x, pivot.y, 0.0f};
    } else {
        here.rect = Rect{};
        position = transform.LocalPosition();
    }
    here.toSpace = Compose(parent.toSpace, position, transform.LocalRotation(), transform.LocalScale());

    constexpr std::size_t Remembered = 16;  // kinds kept for the second pass; more components ask again
    Kind kinds[Remembered];
    for (std::size_t i = 0; i < count && i < Remembered; ++i) kinds[i] = KindOf(*node.ComponentAt(i));
    const auto kindAt = [&](std::size_t i) { return i < Remembered ? kinds[i] : KindOf(*node.ComponentAt(i)); };
    // First the components that change what the node's graphics inherit (a canvas, fade groups, a control).
    for (std::size_t i = 0; i < count; ++i) {
        const Component& component = *node.ComponentAt(i);
        switch (kindAt(i)) {
            case Kind::Canvas:
                if (!here.insideCanvas) {
                    here.insideCanvas = true;
                    here.canvasToWorld = here.toSpace;
                    here.toSpace = Matrix4x4::Identity();
                    const auto& canvas = static_cast<const Canvas&>(component);
                    if (canvas.Enabled()) {
                        here.canvas = static_cast<int>(_now.canvases.size());
                        _now.canvases.push_back({&canvas, _now.collected.size(), 0});
                    }
                }
                break;
            case Kind::FadeGroup:
                if (const auto& group = static_cast<const FadeGroup&>(component); group.Enabled()) {
                    here.alpha *= group.Alpha();
                    here.interactable = here.interactable && group.Interactable();
                }
                break;
            case Kind::Control:
                if (here.control == parent.control) here.control = static_cast<const Selectable*>(&component);
                break;
            default:
                break;
        }
    }
    // A control reacts when it and every fade group on its node and above let it (what
    // Selectable::IsInteractable asks of FadeGroup::Resolve, a walk up the parents, answered here from
    // what came down).
    if (here.control != parent.control) here.controlInteractable = here.control->Interactable() && here.interactable;
    for (std::size_t i = 0; i < count; ++i) {
        const Component& component = *node.ComponentAt(i);
        const Kind kind = kindAt(i);
        switch (kind) {
            case Kind::Sprite:
            case Kind::Line:
            case Kind::Particles:
                if (component.IsActiveAndEnabled()) {
                    const bool overUI =
                        kind == Kind::Sprite && static_cast<const SpriteRenderer&>(component).OverUI();
                    const Matrix4x4 toWorld = here.insideCanvas ? here.canvasToWorld * here.toSpace : here.toSpace;
                    _now.world.push_back({SortingOrderOf(component, kind), kind, overUI, &component, toWorld});
                }
                break;
            case Kind::Light:
                if (component.IsActiveAndEnabled()) _now.lights.push_back(static_cast<const Light2D*>(&component));
                break;
            case Kind::Camera:
                if (component.IsActiveAndEnabled()) {
                    _now.cameras.push_back(
                        {static_cast<const Camera*>(&component), node.CompareTag(Camera::MainCameraTag)});
                }
                break;
            case Kind::Image:
            case Kind::Text:
            case Kind::Overlay:
            case Kind::Graphic: {
                const auto& graphic = static_cast<const Graphic&>(component);
                if (here.canvas < 0 || !graphic.Enabled()) break;
                Color color = graphic.Color();
                if (graphic.SharedMaterial() != nullptr) color = color * graphic.SharedMaterial()->Color();
                color.a *= here.alpha;
                if (here.control != nullptr && here.control->TargetGraphic() == &graphic)
                    color = color * TintOf(*here.control, here.controlInteractable);
                const Rect rect = node.GetRectTransform() != nullptr ? here.rect : Rect{};
                _now.collected.push_back({&graphic, kind, BoundsThrough(here.toSpace, rect), color});
                break;
            }
            default:
                break;
        }
    }
}

void SceneSnapshot::FindMainCamera() {
    // The first tagged camera in scene order, else the first of any tag.
    _mainCamera = _now.cameras.empty() ? nullptr : _now.cameras.front().camera;
    for (const CameraEntry& entry : _now.cameras) {
        if (entry.mainTagged) {
            _mainCamera = entry.camera;
            break;
        }
    }
}

void SceneSnapshot::GatherCanvases() {
    // Canvas::DrawsBefore's order; ties in scene order.
    const std::vector<CanvasGroup>& canvases = _now.canvases;
    _canvasOrder.resize(canvases.size());
    for (std::size_t i = 0; i < _canvasOrder.size(); ++i) _canvasOrder[i] = i;
    std::stable_sort(_canvasOrder.begin(), _canvasOrder.end(), [&canvases](std::size_t a, std::size_t b) {
        return Canvas::DrawsBefore(*canvases[a].canvas, *canvases[b].canvas);
    });
    _behind.clear();
    _front.clear();
    for (const std::size_t index : _canvasOrder) {
        const CanvasGroup& group = canvases[index];
        std::vector<UIItem>& into = group.canvas->DrawsBehindWorld() ? _behind : _front;
        const auto first = _now.collected.begin() + static_cast<std::ptrdiff_t>(group.first);
        into.insert(into.end(), first, first + static_cast<std::ptrdiff_t>(group.count));
    }
}

}  // namespace Platform::Sdl
