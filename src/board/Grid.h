// Grid: the board's width x height cells of shared tiles, row 0 at the bottom, cell (x, y) stored at
// x + y * width, with the rule operations (insert, gravity, pick-up run, connected group). Reads the
// preview-row count from the default StaticData. Depends on Tile and StaticData.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "board/IntVector2.h"
#include "board/Tile.h"

namespace Stackrise {

// The board of tiles. Grids are shared between owners through std::shared_ptr<Grid>; the copy
// constructor is a deep copy that shares no tile with its source.
class Grid {
public:
    const int32_t width;   // columns
    const int32_t height;  // rows

    // A grid of w x h empty cells; throws std::invalid_argument for a negative size.
    Grid(int32_t w, int32_t h);
    // Deep copy: every present tile of the source is copied into the same cell.
    Grid(const Grid& grid);
    Grid& operator=(const Grid&) = delete;

    // The tile in cell (x, y), or an empty reference. Throws std::out_of_range outside the grid.
    [[nodiscard]] const TilePtr& Item(int32_t x, int32_t y) const;
    [[nodiscard]] const TilePtr& Item(IntVector2 cell) const { return Item(cell.x, cell.y); }
    // Stores value in cell (x, y); a real tile's position becomes (x, y). An empty value empties the
    // cell. Throws std::out_of_range outside the grid.
    void SetItem(int32_t x, int32_t y, const TilePtr& value);
    void SetItem(IntVector2 cell, const TilePtr& value) { SetItem(cell.x, cell.y, value); }

    // The cells, x + y * width; a cell may hold an empty reference.
    [[nodiscard]] const TileList& Tiles() const { return _tiles; }

    // Highest row of the column that holds a tile, -1 when it has none (gaps below do not matter).
    [[nodiscard]] int32_t MaxHeight(int32_t column) const;
    // Highest MaxHeight over all columns, -1 for an empty grid.
    [[nodiscard]] int32_t MaxHeight() const;
    // Every tile, column 0 first, each column from row 0 upward.
    [[nodiscard]] TileList GetAllTiles() const;
    // Calls visit(const TilePtr&) for every tile in GetAllTiles order, without making the list.
    template <class Visit>
    void ForEachTile(Visit&& visit) const {
        for (int32_t x = 0; x < width; ++x) {
            for (int32_t y = 0; y < height; ++y) {
                const TilePtr& tile = Cell(x, y);
                if (HasTile(tile)) visit(tile);
            }
        }
    }
    // The number of tiles.
    [[nodiscard]] std::size_t TileCount() const;

    // Pushes the tile's column up one row from the tile's row and stores a copy of the tile at its
    // position; whatever stood in the column's top row is dropped. The tile passed in is not stored.
    void InsertTile(const Tile& tile);
    // As InsertTile(Tile(type, column, 0)) for each type in turn (the last one ends at row 0), with the
    // column shifted once by all of them. Throws std::out_of_range for a column outside the grid.
    void PushIntoColumn(int32_t column, std::span<const int32_t> types);
    // Stores the tile object itself on top of the column's highest tile. Throws std::out_of_range
    // when the column's top row is occupied (the grid is left unchanged).
    void PlaceAtBottom(const TilePtr& tile, int32_t columnID);
    // Stores a new copy of each tile in the cell given by its own position.
    void SetTiles(const TileList& tiles);
    // Empties the cell at each tile's position, whatever that cell holds.
    void RemoveTiles(const TileList& tiles);

    // Lets every tile fall into the empty cells below it. Returns the tiles that moved (column order,
    // bottom to top) and, when given, appends their old and new cells to the two lists.
    TileList ApplyGravity(std::vector<IntVector2>* initialPositions = nullptr,
                          std::vector<IntVector2>* finalPositions = nullptr);

    // The uninterrupted run of one colour at the top of the column, topmost first, never taken from
    // the preview rows; empty when the column has no tile above them.
    [[nodiscard]] TileList GetTilesInColumn(int32_t column) const;
    // The edge-connected group of the tile's colour around the grid's tile at the tile's position
    // (the tile passed in may be a copy), start first, breadth first, never entering the preview rows.
    // Throws std::invalid_argument when that cell holds no tile.
    [[nodiscard]] TileList GetConnectedTiles(const Tile& tile) const;

private:
    [[nodiscard]] bool Contains(int32_t x, int32_t y) const {
        return x >= 0 && x < width && y >= 0 && y < height;
    }
    [[nodiscard]] std::size_t IndexOf(int32_t x, int32_t y) const;
    // Throws std::out_of_range for a cell outside the grid.
    void CheckCell(int32_t x, int32_t y) const { (void)IndexOf(x, y); }
    // Throws std::out_of_range for a column outside 0 to width - 1.
    void CheckColumn(int32_t column) const;
    // Unchecked cell access for loops whose bounds are the grid's own.
    [[nodiscard]] TilePtr& Cell(int32_t x, int32_t y) {
        return _tiles[std::size_t(x) + std::size_t(y) * std::size_t(width)];
    }
    [[nodiscard]] const TilePtr& Cell(int32_t x, int32_t y) const {
        return _tiles[std::size_t(x) + std::size_t(y) * std::size_t(width)];
    }
    // Checks every tile of a list before a bulk operation touches the grid, so it fails whole.
    void CheckPositions(const TileList& tiles, const char* operation) const;

    TileList _tiles;
};

}  // namespace Stackrise
