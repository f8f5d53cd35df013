// Viewport: the one mapping between the reference canvas (1080 × 1920 reference pixels, origin bottom
// left, y up) and the screen (drawable pixels, origin top left, y down). The canvas keeps its 9:16 shape
// in any window: it is scaled to the largest size that fits and centred, with bars on the other axis
// (letterbox or pillarbox). Drawing and pointer input both go through this mapping, so a tap lands on
// what is drawn under it at any window size and pixel density.
// Depends on Math.h.
#pragma once

#include "platform/core/Math.h"

namespace Platform {

// The canvas placed in a drawable area.
class Viewport {
public:
    Viewport() = default;
    // The canvas fitted into a drawable of the given pixel size; windowSize is the same area in window
    // units (smaller than the drawable on HiDPI screens), used to map mouse positions. A zero window
    // size means window units are pixels.
    static Viewport Fit(Vector2 drawableSize, Vector2 windowSize = {});

    [[nodiscard]] Vector2 DrawableSize() const { return _drawable; }
    // The canvas's area on screen in drawable pixels (x, y is the top-left corner); whole pixels.
    [[nodiscard]] Rect Content() const { return _content; }
    // Drawable pixels per reference pixel, horizontally and vertically (equal up to rounding).
    [[nodiscard]] Vector2 Scale() const { return _scale; }

    [[nodiscard]] Vector2 CanvasToScreen(Vector2 canvas) const;
    [[nodiscard]] Vector2 ScreenToCanvas(Vector2 screen) const;
    // A canvas rect (y up) as a screen rect (y down, x, y the top-left corner).
    [[nodiscard]] Rect CanvasToScreen(const Rect& canvas) const;
    // A mouse position in window units.
    [[nodiscard]] Vector2 WindowToCanvas(Vector2 window) const;
    // A touch position as fractions 0..1 of the window, top left at 0, 0.
    [[nodiscard]] Vector2 NormalizedToCanvas(Vector2 normalized) const;
    // True when a canvas point lies on the canvas (not on the bars).
    [[nodiscard]] static bool OnCanvas(Vector2 canvas);

private:
    Vector2 _drawable;
    Vector2 _pixelsPerWindowUnit{1.0f, 1.0f};
    Rect _content;
    Vector2 _scale{1.0f, 1.0f};
};

}  // namespace Platform
