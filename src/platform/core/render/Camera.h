// Camera: the orthographic view of the world — centred on its node, OrthographicSize world units from the
// centre to the top edge (the width follows the screen's aspect), cleared to a background colour before
// drawing. Main() is the first active camera tagged "MainCamera", else the first active camera.
// Depends on Component.h, Math.h.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Platform {

// An orthographic 2D camera.
class Camera : public Behaviour {
public:
    static constexpr const char* MainCameraTag = "MainCamera";

    [[nodiscard]] static Camera* Main();

    // Half the view's height, world units.
    [[nodiscard]] float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size; }
    [[nodiscard]] Color BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(Color color) { _backgroundColor = color; }
    // Cameras draw in increasing depth.
    [[nodiscard]] float Depth() const { return _depth; }
    void SetDepth(float depth) { _depth = depth; }

    // The world rect in view for a screen of aspect width ÷ height.
    [[nodiscard]] Rect ViewRect(float aspect) const;
    // World position → 0..1 across the view (y up), and back (z is the camera's plane).
    [[nodiscard]] Vector2 WorldToViewportPoint(Vector3 world, float aspect) const;
    [[nodiscard]] Vector3 ViewportToWorldPoint(Vector2 viewport, float aspect) const;

private:
    float _orthographicSize = 5.0f;  // world units
    Color _backgroundColor = Color::FromBytes(49, 77, 121);
    float _depth = 0.0f;
};

}  // namespace Platform
