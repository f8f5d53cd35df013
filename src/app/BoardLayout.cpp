// The geometry of the board on the canvas; see BoardLayout.h.
#include "app/BoardLayout.h"

#include "platform/core/ui/Canvas.h"

namespace Stackrise {

using Platform::Canvas;

// Works back from the canvas to the world. Cells are centred on whole numbers, so row 0's lower
// edge is y = -0.5, and the canvas middle lies half the height minus kBottomMargin above it. On a
// 1920-pixel canvas that is (960 - 284) / 104 - 0.5 = 6.
Platform::Vector3 BoardLayout::CameraPosition() const {
    const float centreRow = -0.5f + (Canvas::ReferenceHeight * 0.5f - kBottomMargin) / kCellPixels;
    return {(static_cast<float>(columns) - 1.0f) * 0.5f, centreRow, -10.0f};
}

float BoardLayout::CameraSize() const {
    return Canvas::ReferenceHeight * 0.5f / kCellPixels;
}

// The added half cell leads from a cell's corner to its centre, so row 0 lies at 284 + 52 = 336.
Platform::Vector2 BoardLayout::CellCentre(float column, float row) const {
    const float left = Canvas::ReferenceWidth * 0.5f - static_cast<float>(columns) * kCellPixels * 0.5f;
    return {left + (column + 0.5f) * kCellPixels, kBottomMargin + (row + 0.5f) * kCellPixels};
}

Platform::Rect BoardLayout::BoardRect() const {
    const float width = static_cast<float>(columns) * kCellPixels;
    return {Canvas::ReferenceWidth * 0.5f - width * 0.5f, kBottomMargin, width,
            static_cast<float>(rows) * kCellPixels};
}

Platform::Rect BoardLayout::TouchZone() const {
    const Platform::Rect board = BoardRect();
    return {board.x, 0.0f, board.width, Canvas::ReferenceHeight};
}

}  // namespace Stackrise
