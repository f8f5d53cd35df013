// TileArt: pictures made in code — a bevelled rounded square per tile colour (the colour baked in, white
// for blank tiles), the outline frame of held, matching and greyed-out tiles, and rounded panels and
// solid squares for the board's backdrop. They are the built-in skin's tiles, used when no skin package
// can be read, and the game scene's own backdrop. Each picture is an RGBA8 texture with antialiased
// edges; sprites are one unit (one cell) wide. Depends on platform/core/render (Texture, Sprite).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace Platform {
class Sprite;
}

namespace Stackrise {

// Procedural pictures of the board.
class TileArt {
public:
    static constexpr int kTilePixels = 128;      // texture pixels per cell
    static constexpr float kTileInset = 5.0f;    // texture pixels of gap on each side of a tile
    static constexpr float kTileCorner = 24.0f;  // texture pixels of corner radius
    static constexpr float kFrameStroke = 7.0f;  // texture pixels of the frame's line

    // The main colour of each tile colour index 0-4 (4 = blank), the tile visuals' default colours.
    [[nodiscard]] static std::vector<Platform::Color> TileColors();
    // The tile face of each colour index 0-4 (4 = blank, drawn white).
    [[nodiscard]] static std::vector<std::shared_ptr<Platform::Sprite>> TileFaces();
    [[nodiscard]] static std::shared_ptr<Platform::Sprite> TileFace(Platform::Color color);
    // The white outline shown around a tile.
    [[nodiscard]] static std::shared_ptr<Platform::Sprite> Frame();
    // A rounded rectangle of width × height cells in a colour (baked in: drawing it untinted is cheapest).
    [[nodiscard]] static std::shared_ptr<Platform::Sprite> Panel(float width, float height, float cornerCells,
                                                                 Platform::Color color);
    // An opaque square of one cell in a colour; scale its node for other sizes.
    [[nodiscard]] static std::shared_ptr<Platform::Sprite> Solid(Platform::Color color);
};

}  // namespace Stackrise
