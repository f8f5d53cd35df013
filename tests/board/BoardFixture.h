// Test helpers for the board rules: grids drawn as text pictures and read back the same way.
// A picture lists rows from the highest given row down to row 0; '.' is an empty cell, a digit a tile.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "board/Grid.h"
#include "board/IntVector2.h"
#include "board/Tile.h"

namespace Stackrise {
// Lets GoogleTest print cells as "(x, y)" in failure messages.
inline void PrintTo(const IntVector2& cell, std::ostream* out) {
    *out << cell.ToString();
}
}  // namespace Stackrise

namespace BoardTest {

using Picture = std::vector<std::string>;

// A grid of the given size with the picture's rows placed from row 0 upward (last string = row 0).
std::shared_ptr<Stackrise::Grid> MakeGrid(const Picture& rowsTopFirst, int32_t width = 7,
                                          int32_t height = 20);

// The grid's rows from its highest occupied row down to row 0 (empty for an empty grid).
Picture Rows(const Stackrise::Grid& grid);

// The colours of a tile list as digits, e.g. "001".
std::string Colours(const Stackrise::TileList& tiles);

// The positions of a tile list.
std::vector<Stackrise::IntVector2> Cells(const Stackrise::TileList& tiles);

// True when every tile of the list is the grid's object at its position (not a copy).
bool AllInGrid(const Stackrise::Grid& grid, const Stackrise::TileList& tiles);

// True when no tile of the list is an object held by the grid.
bool NoneInGrid(const Stackrise::Grid& grid, const Stackrise::TileList& tiles);

}  // namespace BoardTest
