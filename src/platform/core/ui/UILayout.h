// UILayout: where UI nodes stand in canvas reference pixels (origin at the canvas's bottom left, y up),
// and the order in which canvases draw and hit-test their graphics. The renderer and the pointer router
// share these, so what is on top on screen is what the pointer hits.
// Depends on SceneNode.h, Scene.h.
#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace Platform {

class Scene;
class SceneNode;
class Graphic;
class Canvas;

// Layout and order queries over the UI.
class UILayout {
public:
    // The node's rect in the reference pixels of its canvas: the bounding box of its RectTransform's
    // corners (an empty rect at its position for a node without one; canvas-less nodes use world space).
    [[nodiscard]] static Rect CanvasRect(const SceneNode& node);
    // The same rect for a caller that already holds the matrix from world space into the node's canvas
    // (null: the node has no canvas), as a raycast walking down from a canvas does.
    [[nodiscard]] static Rect CanvasRect(const SceneNode& node, const Matrix4x4* worldToCanvas);
    // A canvas-space point as the node's own local point (inverse of the node's placement).
    [[nodiscard]] static Vector2 CanvasToLocal(const SceneNode& node, Vector2 canvasPoint);

    // The top-level canvases (no Canvas above them) active in the scene, in drawing order: those drawn
    // behind the world first, then by SortingOrder, then scene order.
    [[nodiscard]] static std::vector<Canvas*> Canvases(const Scene& scene);
    // Every enabled graphic of the active canvases in drawing order (first drawn first); nested canvases
    // draw as part of the canvas above them.
    [[nodiscard]] static std::vector<Graphic*> GraphicsInDrawOrder(const Scene& scene);
    // The same for the canvases drawn behind the world only (behindWorld) or the others only.
    [[nodiscard]] static std::vector<Graphic*> GraphicsInDrawOrder(const Scene& scene, bool behindWorld);
};

}  // namespace Platform
