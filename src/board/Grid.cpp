// Grid operations. Every cell named by a caller goes through IndexOf or CheckColumn, which refuse cells
// outside the grid; only loops bounded by the grid's own size use the unchecked Cell. So no operation
// can touch memory outside the cell array.
#include "board/Grid.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "board/StaticData.h"

namespace Stackrise {

namespace {

std::string SizeText(int32_t w, int32_t h) {
    return std::to_string(w) + " x " + std::to_string(h);
}

}  // namespace

Grid::Grid(int32_t w, int32_t h) : width(w), height(h) {
    if (w < 0 || h < 0) throw std::invalid_argument("Grid: negative size " + SizeText(w, h));
    _tiles.resize(std::size_t(w) * std::size_t(h));
}

Grid::Grid(const Grid& grid) : width(grid.width), height(grid.height), _tiles(grid._tiles.size()) {
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const TilePtr& source = grid.Cell(x, y);
            if (!HasTile(source)) continue;
            TilePtr copy = CopyTile(*source);
            copy->position = IntVector2(x, y);
            Cell(x, y) = std::move(copy);
        }
    }
}

std::size_t Grid::IndexOf(int32_t x, int32_t y) const {
    if (!Contains(x, y)) {
        throw std::out_of_range("Grid: cell " + IntVector2(x, y).ToString() + " is outside the " +
                                SizeText(width, height) + " grid");
    }
    return std::size_t(x) + std::size_t(y) * std::size_t(width);
}

void Grid::CheckColumn(int32_t column) const {
    if (column < 0 || column >= width) {
        throw std::out_of_range("Grid: column " + std::to_string(column) + " is outside the " +
                                SizeText(width, height) + " grid");
    }
}

const TilePtr& Grid::Item(int32_t x, int32_t y) const {
    return _tiles[IndexOf(x, y)];
}

void Grid::SetItem(int32_t x, int32_t y, const TilePtr& value) {
    TilePtr& cell = _tiles[IndexOf(x, y)];
    if (HasTile(value)) value->position = IntVector2(x, y);
    cell = value;
}

void Grid::CheckPositions(const TileList& tiles, const char* operation) const {
    for (const TilePtr& tile : tiles) {
        if (!tile) throw std::invalid_argument(std::string("Grid::") + operation + ": empty tile reference");
        CheckCell(tile->position.x, tile->position.y);
    }
}

int32_t Grid::MaxHeight(int32_t column) const {
    CheckColumn(column);
    for (int32_t y = height - 1; y >= 0; --y) {
        if (HasTile(Cell(column, y))) return y;
    }
    return -1;
}

int32_t Grid::MaxHeight() const {
    int32_t highest = -1;
    for (int32_t x = 0; x < width; ++x) highest = std::max(highest, MaxHeight(x));
    return highest;
}

TileList Grid::GetAllTiles() const {
    TileList result;
    result.reserve(TileCount());
    ForEachTile([&result](const TilePtr& tile) { result.push_back(tile); });
    return result;
}

std::size_t Grid::TileCount() const {
    return std::size_t(std::count_if(_tiles.begin(), _tiles.end(), HasTile));
}

void Grid::InsertTile(const Tile& tile) {
    // The tile may itself stand in the column being shifted, so take what is needed before moving.
    const Tile copy = tile;
    const int32_t x = copy.position.x;
    const int32_t y = copy.position.y;
    CheckCell(x, y);
    // Cells above the column's highest reference are empty and stay so: the shift starts there.
    int32_t top = height - 1;
    while (top >= y && !Cell(x, top)) --top;
    for (int32_t i = std::min(top, height - 2); i >= y; --i) {
        TilePtr& above = Cell(x, i + 1);
        above = std::move(Cell(x, i));  // the top row's tile, if any, is dropped here
        if (HasTile(above)) above->position = IntVector2(x, i + 1);
    }
    Cell(x, y) = CopyTile(copy);
}

void Grid::PushIntoColumn(int32_t column, std::span<const int32_t> types) {
    CheckColumn(column);
    if (types.empty()) return;
    if (types.size() > std::size_t(height)) {
        // More tiles than rows: some would be pushed out again; one at a time is exact, and rare.
        for (const int32_t type : types) InsertTile(Tile(type, column, 0));
        return;
    }
    const auto count = static_cast<int32_t>(types.size());
    int32_t top = height - 1;
    while (top >= 0 && !Cell(column, top)) --top;
    for (int32_t i = std::min(top, height - 1 - count); i >= 0; --i) {
        TilePtr& above = Cell(column, i + count);
        above = std::move(Cell(column, i));  // tiles pushed past the top row are dropped here
        if (HasTile(above)) above->position = IntVector2(column, i + count);
    }
    for (int32_t j = 0; j < count; ++j) {
        // One at a time, a placeholder (type -1) would keep the cell it was stored at: row 0.
        const int32_t type = types[std::size_t(j)];
        const int32_t row = count - 1 - j;
        Cell(column, row) = MakeTile(type, column, type == Tile::kNoType ? 0 : row);
    }
}

void Grid::PlaceAtBottom(const TilePtr& tile, int32_t columnID) {
    if (!tile) throw std::invalid_argument("Grid::PlaceAtBottom: empty tile reference");
    SetItem(columnID, MaxHeight(columnID) + 1, tile);
}

void Grid::SetTiles(const TileList& tiles) {
    CheckPositions(tiles, "SetTiles");
    for (const TilePtr& tile : tiles) _tiles[IndexOf(tile->position.x, tile->position.y)] = CopyTile(*tile);
}

void Grid::RemoveTiles(const TileList& tiles) {
    CheckPositions(tiles, "RemoveTiles");
    for (const TilePtr& tile : tiles) SetItem(tile->position, nullptr);
}

TileList Grid::ApplyGravity(std::vector<IntVector2>* initialPositions,
                            std::vector<IntVector2>* finalPositions) {
    TileList moved;
    for (int32_t column = 0; column < width; ++column) {
        int32_t gap = 0;
        for (int32_t row = 0; row < height; ++row) {
            TilePtr& cell = Cell(column, row);
            if (!HasTile(cell)) {
                ++gap;
            } else if (gap > 0) {
                TilePtr tile = std::move(cell);  // leaves the old cell empty
                tile->position = IntVector2(column, row - gap);
                Cell(column, row - gap) = tile;
                moved.push_back(std::move(tile));
                if (initialPositions) initialPositions->emplace_back(column, row);
                if (finalPositions) finalPositions->emplace_back(column, row - gap);
            }
        }
    }
    return moved;
}

TileList Grid::GetTilesInColumn(int32_t column) const {
    TileList run;
    CheckColumn(column);
    int32_t colour = Tile::kNoType;
    for (int32_t row = height - 1; row >= kDefaultStaticData.BoardPreviewRows; --row) {
        const TilePtr& tile = Cell(column, row);
        if (!HasTile(tile)) continue;
        if (run.empty()) {
            colour = tile->type;
        } else if (tile->type != colour) {
            break;
        }
        run.push_back(tile);
    }
    return run;
}

TileList Grid::GetConnectedTiles(const Tile& tile) const {
    const int32_t colour = tile.type;
    const TilePtr& start = Item(tile.position);
    if (!HasTile(start)) {
        throw std::invalid_argument("Grid::GetConnectedTiles: no tile at " + tile.position.ToString());
    }
    // Neighbour offsets in visiting order: below, left, right, above.
    static constexpr IntVector2 kNeighbours[] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};
    const int32_t lowestRow = kDefaultStaticData.BoardPreviewRows;

    TileList result{start};
    // The result doubles as the first-in first-out queue: everything queued is appended to it, in order.
    for (std::size_t next = 0; next < result.size(); ++next) {
        const IntVector2 at = result[next]->position;
        for (const IntVector2 offset : kNeighbours) {
            const IntVector2 cell = at + offset;
            if (cell.x < 0 || cell.x >= width || cell.y < lowestRow || cell.y >= height) continue;
            const TilePtr& neighbour = Cell(cell.x, cell.y);
            if (!HasTile(neighbour) || neighbour->type != colour) continue;
            if (std::find(result.begin(), result.end(), neighbour) != result.end()) continue;
            result.push_back(neighbour);
        }
    }
    return result;
}

}  // namespace Stackrise
