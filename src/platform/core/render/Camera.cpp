// Orthographic cameras; see Camera.h.
#include "platform/core/render/Camera.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace Platform {

// Picks the camera to draw with and converts between world and viewport coordinates. Main searches
// the active scene again on every call, and both conversions go through ViewRect, so they agree as
// long as they get the same aspect.
Camera* Camera::Main() {
    Camera* first = nullptr;
    for (Camera* camera : Engine::ActiveScene().FindObjectsOfType<Camera>()) {
        if (!camera->IsActiveAndEnabled()) continue;
        // A tagged camera ends the search at once, even when an untagged one was met earlier.
        if (camera->Node().CompareTag(MainCameraTag)) return camera;
        if (first == nullptr) first = camera;
    }
    return first;
}

Rect Camera::ViewRect(float aspect) const {
    const Vector3 centre = GetTransform().Position();
    const float halfHeight = _orthographicSize;
    const float halfWidth = halfHeight * aspect;
    // Size 5 and aspect 2 around the origin give x -10, y -5, width 20, height 10.
    return {centre.x - halfWidth, centre.y - halfHeight, halfWidth * 2.0f, halfHeight * 2.0f};
}

Vector2 Camera::WorldToViewportPoint(Vector3 world, float aspect) const {
    const Rect view = ViewRect(aspect);
    return {(world.x - view.x) / view.width, (world.y - view.y) / view.height};
}

Vector3 Camera::ViewportToWorldPoint(Vector2 viewport, float aspect) const {
    const Rect view = ViewRect(aspect);
    return {view.x + viewport.x * view.width, view.y + viewport.y * view.height, GetTransform().Position().z};
}

}  // namespace Platform
