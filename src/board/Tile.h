// Tile: one coloured tile with its cell, shared by std::shared_ptr and compared by identity, where an
// empty reference and a tile of type -1 both mean "no tile". Depends on IntVector2 and TileAllocator.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/IntVector2.h"
#include "board/TileAllocator.h"

namespace Stackrise {

struct Tile;
using TilePtr = std::shared_ptr<Tile>;
using TileList = std::vector<TilePtr>;

// A tile of the board: its colour index and the cell it stands in.
struct Tile {
    static constexpr int32_t kNoType = -1;  // colour index meaning "no tile"

    int32_t type = kNoType;  // colour index: 0-3 play colours, 4 blank, -1 no tile
    IntVector2 position;     // the cell (column, row) the tile occupies

    Tile() = default;
    Tile(int32_t t, int32_t columnID, int32_t rowID) : type(t), position(columnID, rowID) {}
    // The copy constructor makes a new tile with the same type and position.

    // Identity equality: true for the same object, or when other is empty and this tile has type -1.
    [[nodiscard]] bool Equals(const TilePtr& other) const {
        return other ? other.get() == this : type == kNoType;
    }

    // The colour index followed by a vertical bar, e.g. "3|".
    [[nodiscard]] std::string ToString() const { return std::to_string(type) + "|"; }
};

// Tile equality: the same object, or one empty and the other of type -1 (two empties are equal too).
// Two distinct tiles are never equal, whatever their type and position.
[[nodiscard]] inline bool SameTile(const TilePtr& a, const TilePtr& b) {
    if (a && b) return a == b;
    if (a) return a->type == Tile::kNoType;
    if (b) return b->type == Tile::kNoType;
    return true;
}

// True when the reference holds a real tile: not empty and not of type -1. Every presence test of the
// board rules goes through here, so a type -1 tile counts as an empty cell everywhere.
[[nodiscard]] inline bool HasTile(const TilePtr& tile) {
    return tile && tile->type != Tile::kNoType;
}

// A new tile object of that colour at that cell.
[[nodiscard]] inline TilePtr MakeTile(int32_t type, int32_t columnID, int32_t rowID) {
    return std::allocate_shared<Tile>(TileAllocator<Tile>{}, type, columnID, rowID);
}

// A new tile object with the same type and position.
[[nodiscard]] inline TilePtr CopyTile(const Tile& tile) {
    return std::allocate_shared<Tile>(TileAllocator<Tile>{}, tile);
}

}  // namespace Stackrise
