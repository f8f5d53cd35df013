// TurnSimulator: the automatic player's fast stand-in for the board rules. It copies a grid's colours
// into a flat array once per search and plays one turn after another on a scratch array (pick up the
// top run, stack it, then removals and falls until a pass removes nothing), giving each turn the value
// the player ranks moves by. The rules are the same as BoardLogic's; the difference is the cost: no
// command objects, no tile objects, no shared pointers, and buffers sized once per grid size, so a
// search allocates nothing once warmed up. Depends on Grid and StaticData.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "board/Grid.h"

namespace Stackrise {

// One-turn simulator over a copy of one grid's colours.
class TurnSimulator {
public:
    // Takes a copy of the grid's colours; the next turns start from it. Allocates only when the grid's
    // size differs from the last one loaded.
    void Load(const Grid& grid);

    // Plays source > dest on a fresh copy of the loaded colours and returns its value: removal passes
    // (the last one, which removes nothing, included) times the tiles removed; 0 when nothing is removed
    // or the move does not fit. Columns must lie inside the loaded grid.
    int32_t PlayTurn(int32_t source, int32_t dest);

    // Length of the top run of one colour in the column (the tiles a move would pick up), on the
    // loaded colours or on the position the last PlayTurn left.
    [[nodiscard]] std::size_t LoadedRunLength(int32_t column) const { return RunLength(_loaded, column); }
    [[nodiscard]] std::size_t RunLength(int32_t column) const { return RunLength(_cells, column); }

private:
    static constexpr int32_t kEmpty = -1;  // colour of a cell without a tile

    [[nodiscard]] std::size_t Index(int32_t x, int32_t y) const {
        return std::size_t(x) + std::size_t(y) * std::size_t(_width);
    }
    [[nodiscard]] std::size_t RunLength(const std::vector<int32_t>& cells, int32_t column) const;
    // Puts back the columns the last turn changed.
    void Restore();
    // Moves the top run of source onto dest; the cells it landed in go to _toCheck. False when it
    // does not fit (nothing moved) or there is nothing to pick up.
    bool Move(int32_t source, int32_t dest);
    // Removes every group of three or more that holds a cell of _toCheck; returns how many went.
    int32_t RemoveGroups();
    // Marks the connected group around cell start; returns its size and leaves it in _group.
    std::size_t CollectGroup(std::size_t start);
    // Lets tiles fall into the holes; the cells they land in go to _toCheck. Only the columns this
    // pass removed from can hold holes, unless the loaded grid had some of its own.
    void ApplyGravity();
    void MarkColumn(std::size_t column) {
        _changedColumns[column] = 1;
        _holedColumns[column] = 1;
    }

    int32_t _width = 0;
    int32_t _height = 0;
    std::vector<int32_t> _loaded;          // colours of the loaded grid
    std::vector<int32_t> _cells;           // the scratch position
    std::vector<uint8_t> _changedColumns;  // columns of _cells that differ from _loaded
    std::vector<uint8_t> _holedColumns;    // columns the current pass removed from
    bool _loadedHasHoles = false;          // some loaded tile stands above an empty cell
    std::vector<std::size_t> _toCheck;     // cells to look for groups around
    std::vector<std::size_t> _picked;      // the run a move picks up, topmost first
    std::vector<std::size_t> _group;       // the group being collected (also its breadth-first queue)
    std::vector<std::size_t> _removed;     // cells this pass removes
    std::vector<uint32_t> _visitStamp;     // per cell: the collection that last reached it
    std::vector<uint32_t> _removeStamp;    // per cell: the pass that last marked it for removal
    uint32_t _visit = 0;                   // stamp of the current collection
    uint32_t _pass = 0;                    // stamp of the current removal pass
};

}  // namespace Stackrise
