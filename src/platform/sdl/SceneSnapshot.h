// SceneSnapshot: what one frame draws, gathered in a single depth-first walk over the active nodes —
// the world's renderers with their local-to-world matrices, the lights, the main camera, and each
// top-level canvas's
// graphics with their rect in canvas pixels and the colour they are drawn in. The walk carries the
// parent's matrices, rect, fade-group alpha and nearest control down the tree, so every node costs one
// matrix product instead of a walk up its parents (which the per-graphic queries of UILayout, FadeGroup
// and Transform make), and it reuses its vectors, so a frame of an unchanged scene allocates nothing.
// Component kinds are told by dynamic_cast once per concrete type (the answer is cached by typeid), as a
// frame meets about a thousand components of a few dozen types.
// A snapshot that keeps (the renderer's) does not walk again what has not changed: each node it passes
// remembers where its subtree's entries lie (SceneNode::Memo), and a subtree with no change mark since the
// last walk (SceneNode::SubtreeChangeStamp) is copied from the previous lists as a whole; a node marked
// itself is walked again with everything below it, as what it hands down may differ. The lists come out
// the same as from a walk from scratch. A change of any material's main colour starts from scratch.
// UI nodes are flat: a RectTransform node's z position is taken as 0 in the canvas (a 2D canvas).
// Depends on platform/core (scene, render/, ui/).
#pragma once

#include <array>
#include <cstdint>
#include <typeinfo>
#include <vector>

#include "platform/core/Math.h"

namespace Platform {
class Scene;
class SceneNode;
class Component;
class Canvas;
class Graphic;
class Light2D;
class Selectable;
class Camera;
}  // namespace Platform

namespace Platform::Sdl {

// The frame's drawing lists.
class SceneSnapshot {
public:
    enum class Kind : std::uint8_t {
        Other,
        Sprite,
        Line,
        Particles,
        Light,
        Canvas,
        Image,    // a UIImage
        Text,     // a Text
        Overlay,  // a WorldOverlay
        Graphic,  // any other graphic (drawn as nothing, e.g. a touch area)
        FadeGroup,
        Control,
        Camera
    };

    struct WorldItem {
        int order = 0;
        Kind kind = Kind::Other;
        bool overUI = false;  // a sprite marked OverUI
        const Component* component = nullptr;
        Matrix4x4 toWorld;
    };
    struct UIItem {
        const Graphic* graphic = nullptr;
        Kind kind = Kind::Graphic;  // Image, Text, Overlay or Graphic
        Rect canvasRect;  // canvas reference pixels, y up
        Color color;      // colour × material × fade groups × the control's tint when it is the target
    };

    // Whether a snapshot keeps what it gathered for the next one, or walks every node each time.
    enum class Memory : std::uint8_t { Keep, None };
    // What the last Take did: the nodes it walked, and the subtrees it copied from the one before.
    struct WalkCounts {
        std::size_t nodesWalked = 0;
        std::size_t subtreesKept = 0;
    };

    explicit SceneSnapshot(Memory memory = Memory::Keep) : _keeps(memory == Memory::Keep) {}
    // The nodes' memos name the snapshot by its address.
    SceneSnapshot(const SceneSnapshot&) = delete;
    SceneSnapshot& operator=(const SceneSnapshot&) = delete;

    // Walks the scene's active nodes and fills the lists (the world in scene order: sort it by order).
    void Take(const Scene& scene);
    [[nodiscard]] const WalkCounts& LastWalk() const { return _counts; }

    [[nodiscard]] const std::vector<WorldItem>& World() const { return _now.world; }
    [[nodiscard]] const std::vector<const Light2D*>& Lights() const { return _now.lights; }
    // What Camera::Main() answers, found on the way: the first active camera tagged MainCamera in scene
    // order, else the first active camera; nullptr without one.
    [[nodiscard]] const Camera* MainCamera() const { return _mainCamera; }
    // The graphics of the canvases drawn behind the world, or of the others, in draw order.
    [[nodiscard]] const std::vector<UIItem>& Graphics(bool behindWorld) const {
        return behindWorld ? _behind : _front;
    }

    // The kind of a component (cached per concrete type).
    [[nodiscard]] Kind KindOf(const Component& component);
    // Learns the kinds of every component of the scene, on inactive nodes too (views not shown yet, the
    // pools' idle instances), so the frame that first shows them tells no kind by dynamic_cast.
    void LearnKinds(const Scene& scene);

private:
    // What the walk carries from a node to its children.
    struct Inherited {
        Matrix4x4 toSpace;        // the node's matrix in the world, or inside a canvas in the canvas's space
        Matrix4x4 canvasToWorld;  // inside a canvas: the canvas node's world matrix
        Rect rect;               // the node's rect (its children's parent rect); zero without a RectTransform
        float alpha = 1.0f;      // the alpha product of the fade groups at and above (canvas or not)
        bool interactable = true;  // the fade groups at and above all let the pointer act
        const Selectable* control = nullptr;  // the nearest control at or above
        bool controlInteractable = true;      // that control reacts (its flag and the groups at and above it)
        int canvas = -1;         // index into _canvases; -1 outside any canvas
        bool insideCanvas = false;
    };
    struct CanvasGroup {
        const Canvas* canvas = nullptr;
        std::size_t first = 0;  // range in _collected
        std::size_t count = 0;
    };
    struct TypeSlot {
        const std::type_info* type = nullptr;
        Kind kind = Kind::Other;
    };
    struct CameraEntry {
        const Camera* camera = nullptr;
        bool mainTagged = false;
    };
    // What one walk gathers, in scene order; a subtree's entries lie together in each list.
    struct Lists {
        enum Index : std::size_t { World, Lights, Cameras, Collected, Canvases, Count };
        std::vector<WorldItem> world;
        std::vector<const Light2D*> lights;
        std::vector<CameraEntry> cameras;
        std::vector<UIItem> collected;  // per canvas, in walk order
        std::vector<CanvasGroup> canvases;
        void Clear();
        [[nodiscard]] std::array<std::uint32_t, Count> Sizes() const;
    };
    using Offsets = std::array<std::uint32_t, Lists::Count>;

    void Visit(const SceneNode& node, const Inherited& parent, const Offsets& parentBefore,
               const Offsets& parentNow, bool forced);
    // Walks the node itself: what it hands down, and its own entries.
    void WalkOwn(const SceneNode& node, const Inherited& parent, Inherited& here);
    // Takes a subtree's entries from the previous lists (false when the memo does not fit them): they join
    // the run of kept entries, copied by FlushKept before anything else is added.
    bool Keep(const Offsets& before, const std::uint32_t (&count)[Lists::Count]);
    void FlushKept();
    // Where the next entries go: the lists' sizes with the run not yet copied.
    [[nodiscard]] Offsets Cursor() const;
    void FindMainCamera();
    void GatherCanvases();

    static constexpr std::size_t TypeSlots = 128;  // power of two, well above the game's component types
    std::array<TypeSlot, TypeSlots> _types{};
    bool _keeps;
    bool _haveBefore = false;             // _before holds a walk whose marks are known
    std::uint64_t _lastEpoch = 0;         // the change epoch closed by the last walk
    std::uint64_t _seen = 0;              // during a walk: the one closed by the walk before
    std::uint64_t _lastColorEdits = 0;    // Material::MainColorEdits() at the last walk
    Lists _now;
    Lists _before;
    WalkCounts _counts;
    bool _run = false;  // kept entries not copied yet: _runCount from _runFrom in _before
    Offsets _runFrom{};
    Offsets _runCount{};
    Offsets _beforeSizes{};
    const Camera* _mainCamera = nullptr;
    std::vector<std::size_t> _canvasOrder;
    std::vector<UIItem> _behind;
    std::vector<UIItem> _front;
};

}  // namespace Platform::Sdl
