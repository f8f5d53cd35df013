// BoardLayout: where the board stands on the portrait canvas — cells of kCellPixels reference pixels,
// the columns centred, the rows between the views' upper and lower bands (kBandHeight each), row 0
// kBottomMargin above the bottom edge — and the camera that shows the board's
// world (one unit per cell, cell (0, 0) at the board node's origin) exactly there. The touch areas of
// the columns use the same numbers, so a finger over a drawn column is over its area.
// Depends on board/StaticData.h, platform/core/Math.h.
#pragma once

#include <cstdint>

#include "board/StaticData.h"
#include "platform/core/Math.h"

namespace Stackrise {

// The geometry of the board on the canvas.
struct BoardLayout {
    static constexpr float kCellPixels = 104.0f;    // reference pixels per cell: 13 rows in 1360
    static constexpr float kBandHeight = 280.0f;    // reference pixels of the views' upper and lower bands
    static constexpr float kBottomMargin = 284.0f;  // reference pixels below row 0: the lower band and 4

    int32_t columns = kDefaultStaticData.BoardWidth;
    int32_t rows = kDefaultStaticData.BoardTotalHeight();  // preview rows and playing rows
    int32_t previewRows = kDefaultStaticData.BoardPreviewRows;

    BoardLayout() = default;
    explicit BoardLayout(const StaticData& data)
        : columns(data.BoardWidth), rows(data.BoardTotalHeight()), previewRows(data.BoardPreviewRows) {}

    // The camera: centred over the columns, its half height in cells.
    [[nodiscard]] Platform::Vector3 CameraPosition() const;
    [[nodiscard]] float CameraSize() const;
    // The centre of a cell in canvas reference pixels.
    [[nodiscard]] Platform::Vector2 CellCentre(float column, float row) const;
    // The cells' area on the canvas.
    [[nodiscard]] Platform::Rect BoardRect() const;
    // The column touch areas: the board's width, the canvas's full height.
    [[nodiscard]] Platform::Rect TouchZone() const;
};

}  // namespace Stackrise
