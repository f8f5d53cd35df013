// The canvas-to-screen mapping; see Viewport.h.
#include "platform/core/ui/Viewport.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ui/Canvas.h"

namespace Platform {

// Fits the canvas into the drawable by the tighter axis and centres it. A drawable of 1080 × 2400
// gives a fit of min(1, 1.25) = 1, so the content is 1080 × 1920 with bars of 240 pixels above and
// below.
Viewport Viewport::Fit(Vector2 drawableSize, Vector2 windowSize) {
    Viewport viewport;
    viewport._drawable = {std::max(drawableSize.x, 0.0f), std::max(drawableSize.y, 0.0f)};
    if (windowSize.x > 0.0f && windowSize.y > 0.0f) {
        viewport._pixelsPerWindowUnit = {viewport._drawable.x / windowSize.x,
                                         viewport._drawable.y / windowSize.y};
    }
    const float fit = std::min(viewport._drawable.x / Canvas::ReferenceWidth,
                               viewport._drawable.y / Canvas::ReferenceHeight);
    // Whole pixels, so the bars and the canvas edge never blur.
    const float width = std::max(1.0f, std::round(Canvas::ReferenceWidth * fit));
    // At least one pixel, even for an empty drawable: _scale then stays above zero, and
    // ScreenToCanvas divides by it.
    const float height = std::max(1.0f, std::round(Canvas::ReferenceHeight * fit));
    viewport._content = {std::floor((viewport._drawable.x - width) * 0.5f),
                         std::floor((viewport._drawable.y - height) * 0.5f), width, height};
    // Derived from the rounded size, not from fit, so the canvas edges land exactly on the
    // content's edges.
    viewport._scale = {width / Canvas::ReferenceWidth, height / Canvas::ReferenceHeight};
    return viewport;
}

// Screen y grows downwards, so y is flipped: canvas y 1920 lands on the content's top edge.
Vector2 Viewport::CanvasToScreen(Vector2 canvas) const {
    return {_content.x + canvas.x * _scale.x, _content.y + (Canvas::ReferenceHeight - canvas.y) * _scale.y};
}

Vector2 Viewport::ScreenToCanvas(Vector2 screen) const {
    return {(screen.x - _content.x) / _scale.x, Canvas::ReferenceHeight - (screen.y - _content.y) / _scale.y};
}

// The flip makes YMax the top edge on screen.
Rect Viewport::CanvasToScreen(const Rect& canvas) const {
    const Vector2 topLeft = CanvasToScreen(Vector2{canvas.XMin(), canvas.YMax()});
    return {topLeft.x, topLeft.y, canvas.width * _scale.x, canvas.height * _scale.y};
}

Vector2 Viewport::WindowToCanvas(Vector2 window) const {
    return ScreenToCanvas({window.x * _pixelsPerWindowUnit.x, window.y * _pixelsPerWindowUnit.y});
}

// Fractions cover the whole drawable, bars included, so points over a bar come out beyond the
// reference size or below zero.
Vector2 Viewport::NormalizedToCanvas(Vector2 normalized) const {
    return ScreenToCanvas({normalized.x * _drawable.x, normalized.y * _drawable.y});
}

// Half-open ranges: x 0 is on the canvas, x 1080 is not.
bool Viewport::OnCanvas(Vector2 canvas) {
    return canvas.x >= 0.0f && canvas.x < Canvas::ReferenceWidth && canvas.y >= 0.0f &&
           canvas.y < Canvas::ReferenceHeight;
}

}  // namespace Platform
