// Canvas: the root of a user interface. Its node's RectTransform is the reference canvas, 1080 × 1920
// reference pixels with the origin at the bottom left and y up; everything below it is laid out in those
// pixels and scaled to the window by Viewport (one mapping for drawing and pointer input). Canvases draw
// over the world, lower SortingOrder first, then in scene order — but for canvases drawn behind the
// world (DrawsBehindWorld: backgrounds), which draw over the camera's clear colour and under the world,
// and under every other canvas for the pointer too. Inside a canvas, children draw after (over) their
// parents and later siblings over earlier ones.
// Depends on Component.h, RectTransform.h.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Platform {

class SceneNode;

// A reference-resolution UI root.
class Canvas : public Behaviour {
public:
    static constexpr float ReferenceWidth = 1080.0f;   // reference pixels
    static constexpr float ReferenceHeight = 1920.0f;  // reference pixels
    [[nodiscard]] static constexpr Vector2 ReferenceSize() { return {ReferenceWidth, ReferenceHeight}; }

    [[nodiscard]] int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    [[nodiscard]] bool DrawsBehindWorld() const { return _behindWorld; }
    void SetDrawsBehindWorld(bool behind) { _behindWorld = behind; }
    // The order canvases draw in, and the pointer meets them in reverse: behind-the-world canvases
    // first, then lower SortingOrder. Not a total order: a stable sort keeps ties in scene order.
    [[nodiscard]] static bool DrawsBefore(const Canvas& a, const Canvas& b) {
        if (a.DrawsBehindWorld() != b.DrawsBehindWorld()) return a.DrawsBehindWorld();
        return a.SortingOrder() < b.SortingOrder();
    }

    // Gives a node the canvas's rect: anchored at its parent's origin, pivot at the bottom left, the
    // reference size. Awake does this for the canvas's own node.
    static void ApplyReferenceRect(SceneNode& node);

protected:
    void Awake() override;

private:
    int _sortingOrder = 0;
    bool _behindWorld = false;
};

}  // namespace Platform
