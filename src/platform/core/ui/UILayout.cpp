// Layout and order queries over the UI; see UILayout.h.
#include "platform/core/ui/UILayout.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/core/SceneNode.h"
#include "platform/core/ui/Canvas.h"
#include "platform/core/ui/Graphic.h"

namespace Platform {
namespace {

const SceneNode* CanvasNodeOf(const SceneNode& node) {
    const Canvas* canvas = node.GetComponentInParent<Canvas>(true);
    return canvas != nullptr ? &canvas->Node() : nullptr;
}

// Walks parents before children and siblings by index, so the list runs from back to front. An
// inactive node cuts off its whole subtree, while a disabled graphic drops only itself and its
// node's children are still visited.
void CollectGraphics(const SceneNode& node, std::vector<Graphic*>& out) {
    if (!node.ActiveInHierarchy()) return;
    for (Graphic* graphic : node.GetComponents<Graphic>()) {
        if (graphic->Enabled()) out.push_back(graphic);
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i) CollectGraphics(*node.Child(i), out);
}

}  // namespace

Rect UILayout::CanvasRect(const SceneNode& node) {
    const SceneNode* canvasNode = CanvasNodeOf(node);
    // A null matrix leaves the corners in world space.
    if (canvasNode == nullptr) return CanvasRect(node, nullptr);
    const Matrix4x4 toCanvas = canvasNode->GetTransform().WorldToLocalMatrix();
    return CanvasRect(node, &toCanvas);
}

Rect UILayout::CanvasRect(const SceneNode& node, const Matrix4x4* worldToCanvas) {
    Vector3 corners[4];
    if (const RectTransform* rect = node.GetRectTransform()) {
        rect->GetWorldCorners(corners);
    } else {
        const Vector3 position = node.GetTransform().Position();
        // Four equal corners give a rect of zero size at the node's position.
        for (auto& corner : corners) corner = position;
    }
    // The canvas's inverse once for the four corners: the same product InverseTransformPoint forms.
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    // Takes all four corners because under rotation any of them can be the extreme one. The first
    // corner seeds the bounds; starting from the zeros instead would stretch a rect spanning x 100
    // to 300 back to 0.
    for (int i = 0; i < 4; ++i) {
        const Vector3 local = worldToCanvas != nullptr ? worldToCanvas->MultiplyPoint(corners[i]) : corners[i];
        if (i == 0 || local.x < xMin) xMin = local.x;
        if (i == 0 || local.y < yMin) yMin = local.y;
        if (i == 0 || local.x > xMax) xMax = local.x;
        if (i == 0 || local.y > yMax) yMax = local.y;
    }
    return Rect::MinMax(xMin, yMin, xMax, yMax);
}

// Goes through world space, so the placement of every node between canvas and target is undone in
// one step. Without a canvas the point is taken as a world point, matching CanvasRect.
Vector2 UILayout::CanvasToLocal(const SceneNode& node, Vector2 canvasPoint) {
    const SceneNode* canvasNode = CanvasNodeOf(node);
    const Vector3 world =
        canvasNode != nullptr ? canvasNode->GetTransform().TransformPoint(canvasPoint) : Vector3(canvasPoint);
    return node.GetTransform().InverseTransformPoint(world).XY();
}

std::vector<Canvas*> UILayout::Canvases(const Scene& scene) {
    std::vector<Canvas*> canvases;
    for (Canvas* canvas : scene.FindObjectsOfType<Canvas>()) {
        if (!canvas->Enabled()) continue;
        const SceneNode* parent = canvas->Node().Parent();
        // The search starts at the parent, since from its own node a canvas would find itself.
        // Nested canvases are left out because CollectGraphics reaches their nodes from the canvas
        // above; listing them too would return their graphics twice. Their own sorting order
        // therefore has no effect here.
        if (parent != nullptr && parent->GetComponentInParent<Canvas>(true) != nullptr) continue;
        canvases.push_back(canvas);
    }
    // DrawsBefore leaves equal canvases unordered, so stability is what keeps ties in the order
    // the scene returned them.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return Canvas::DrawsBefore(*a, *b); });
    return canvases;
}

std::vector<Graphic*> UILayout::GraphicsInDrawOrder(const Scene& scene) {
    std::vector<Graphic*> graphics;
    for (const Canvas* canvas : Canvases(scene)) CollectGraphics(canvas->Node(), graphics);
    return graphics;
}

std::vector<Graphic*> UILayout::GraphicsInDrawOrder(const Scene& scene, bool behindWorld) {
    std::vector<Graphic*> graphics;
    for (const Canvas* canvas : Canvases(scene)) {
        if (canvas->DrawsBehindWorld() == behindWorld) CollectGraphics(canvas->Node(), graphics);
    }
    return graphics;
}

}  // namespace Platform
