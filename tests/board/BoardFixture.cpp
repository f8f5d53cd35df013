// Text pictures of grids for the board tests.
#include "board/BoardFixture.h"

#include <algorithm>
#include <stdexcept>

namespace BoardTest {

using Stackrise::Grid;
using Stackrise::IntVector2;
using Stackrise::TileList;

// Builds the grid by hand, without any game rule: tiles may hang in the air, and rows above the
// picture stay empty.
std::shared_ptr<Grid> MakeGrid(const Picture& rowsTopFirst, int32_t width, int32_t height) {
    auto grid = std::make_shared<Grid>(width, height);
    const int32_t rows = int32_t(rowsTopFirst.size());
    for (int32_t i = 0; i < rows; ++i) {
        const std::string& line = rowsTopFirst[std::size_t(i)];
        if (int32_t(line.size()) != width) throw std::invalid_argument("picture row of wrong width: " + line);
        // The first string is the highest row: with three strings, index 0 goes to y = 2 and index
        // 2 to y = 0.
        const int32_t y = rows - 1 - i;
        for (int32_t x = 0; x < width; ++x) {
            const char c = line[std::size_t(x)];
            // The digit is the tile's type. The tile is created at (0, 0), and AllInGrid depends
            // on SetItem giving it its real cell.
            if (c != '.') grid->SetItem(x, y, std::make_shared<Stackrise::Tile>(c - '0', 0, 0));
        }
    }
    return grid;
}

Picture Rows(const Grid& grid) {
    Picture rows;
    // MaxHeight is -1 for an empty grid, so the loop does not run and the picture is empty. Empty
    // rows on top are left out, so an expected picture must start with an occupied row.
    for (int32_t y = grid.MaxHeight(); y >= 0; --y) {
        std::string line;
        for (int32_t x = 0; x < grid.width; ++x) {
            const Stackrise::TilePtr& tile = grid.Item(x, y);
            line += Stackrise::HasTile(tile) ? char('0' + tile->type) : '.';
        }
        rows.push_back(line);
    }
    return rows;
}

std::string Colours(const TileList& tiles) {
    std::string text;
    // One character per tile, in list order, so a comparison also checks the order.
    for (const auto& tile : tiles) text += char('0' + tile->type);
    return text;
}

std::vector<IntVector2> Cells(const TileList& tiles) {
    std::vector<IntVector2> cells;
    for (const auto& tile : tiles) cells.push_back(tile->position);
    return cells;
}

bool AllInGrid(const Grid& grid, const TileList& tiles) {
    // Compares pointers, so an equal copy in the same cell does not count. An empty list gives
    // true.
    return std::all_of(tiles.begin(), tiles.end(),
                       [&](const auto& t) { return grid.Item(t->position) == t; });
}

bool NoneInGrid(const Grid& grid, const TileList& tiles) {
    // Searches the whole grid instead of looking at each tile's own position, so a shared object
    // is found even if its position no longer matches its cell. An empty list gives true.
    const TileList& cells = grid.Tiles();
    return std::none_of(tiles.begin(), tiles.end(), [&](const auto& t) {
        return std::find(cells.begin(), cells.end(), t) != cells.end();
    });
}

}  // namespace BoardTest
