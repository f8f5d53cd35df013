// BoardLogic: the rules of one turn on a shared grid - pick up a column's top run and stack it on
// another, remove the groups of three or more it joins, let tiles fall, push a new line in - each step
// returning the command that records it. Knows nothing of time, score or visuals. Reads the default
// StaticData. Depends on Grid, LevelMap and the commands.
#pragma once

#include <cstdint>
#include <memory>

#include "board/GravityCommand.h"
#include "board/Grid.h"
#include "board/LevelMap.h"
#include "board/MoveCommand.h"
#include "board/NewLineCommand.h"
#include "board/RemoveCommand.h"

namespace Stackrise {

// The board rules acting on one grid, which is shared with its owner (never copied here). Each step
// returns its command ready for the command stack (std::shared_ptr<GameCommand>).
class BoardLogic {
public:
    static constexpr int32_t kMinGroupSize = 3;  // tiles: the smallest group that is removed

    std::shared_ptr<Grid> grid;  // the grid the rules act on
    LevelMap levelMap;           // the line source

    void SetGrid(std::shared_ptr<Grid> grid) { this->grid = std::move(grid); }
    // A new line source dealing the endless level of that seed.
    void SetLevel(int32_t level);

    // Moves the top run of column source onto column dest (source = dest puts it back). When the run
    // would be stacked above the grid's top row, nothing moves and both lists are empty (see
    // docs/board.md). Throws std::out_of_range for a column outside the grid.
    std::shared_ptr<Nuvik::EventsService::MoveCommand> PerformMove(int32_t source, int32_t dest);
    // Removes every group of kMinGroupSize or more tiles that contains one of the given tiles (which
    // may be copies); the command lists the removed tiles, empty when nothing matched.
    std::shared_ptr<Nuvik::EventsService::RemoveCommand> PerformCombo(const TileList& movedTiles);
    // Lets tiles fall into the holes.
    std::shared_ptr<Nuvik::EventsService::GravityCommand> PerformGravity();
    // Pushes line number line in at row 0. Throws std::logic_error when the line source has no such
    // line or the grid is narrower than the board (the grid is left unchanged).
    std::shared_ptr<Nuvik::EventsService::NewLineCommand> PerformNewLine(int32_t line);
    // Pushes lines firstLine to firstLine + count - 1 in at row 0, one after the other, as PerformNewLine
    // does but with no command made: a new board's first lines are never undone. Each column is shifted
    // once for all of them. Throws as PerformNewLine before anything is pushed (the grid is unchanged).
    void InsertNewLines(int32_t firstLine, int32_t count);

    // True when some tile stands in an overflow row (BoardTotalHeight or above).
    [[nodiscard]] bool IsGameOver() const;

private:
    Grid& TheGrid() const;
};

}  // namespace Stackrise
