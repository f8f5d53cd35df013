// The turn rules. Every step checks its arguments before it changes the grid, so a refused step leaves
// the grid as it was.
#include "board/BoardLogic.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/StaticData.h"

namespace Stackrise {

using Nuvik::EventsService::GameCommand;
using Nuvik::EventsService::GravityCommand;
using Nuvik::EventsService::MoveCommand;
using Nuvik::EventsService::NewLineCommand;
using Nuvik::EventsService::RemoveCommand;

Grid& BoardLogic::TheGrid() const {
    if (!grid) throw std::logic_error("BoardLogic: no grid set");
    return *grid;
}

void BoardLogic::SetLevel(int32_t level) {
    levelMap = LevelMap();
    levelMap.LoadLevel(level);
}

std::shared_ptr<MoveCommand> BoardLogic::PerformMove(int32_t source, int32_t dest) {
    Grid& board = TheGrid();
    const TileList picked = board.GetTilesInColumn(source);
    (void)board.MaxHeight(dest);  // refuses a destination outside the grid before anything moves

    board.RemoveTiles(picked);
    const int32_t landing = board.MaxHeight(dest) + 1;
    if (landing + int64_t(picked.size()) > board.height) {
        // The run does not fit under the top row: put it back where it was, untouched.
        for (const TilePtr& tile : picked) board.SetItem(tile->position, tile);
        return std::make_shared<MoveCommand>(TileList{}, TileList{});
    }
    // Both of the command's lists are copies taken at the old cells; its moved copies then follow
    // the run to its new cells (one copy per list rather than a copy of a copy).
    auto command = std::make_shared<MoveCommand>(picked, picked);
    // The topmost source tile lands lowest; the run is of one colour, so this does not show.
    for (std::size_t i = 0; i < picked.size(); ++i) {
        board.SetItem(dest, landing + int32_t(i), picked[i]);
        command->movedTiles[i]->position = picked[i]->position;
    }
    return command;
}

std::shared_ptr<RemoveCommand> BoardLogic::PerformCombo(const TileList& movedTiles) {
    Grid& board = TheGrid();
    TileList removed;
    for (const TilePtr& tile : movedTiles) {
        if (!tile) continue;
        if (std::find(removed.begin(), removed.end(), tile) != removed.end()) continue;
        const TileList group = board.GetConnectedTiles(*tile);
        if (group.size() < std::size_t(kMinGroupSize)) continue;
        for (const TilePtr& member : group) {
            if (std::find(removed.begin(), removed.end(), member) == removed.end()) removed.push_back(member);
        }
    }
    board.RemoveTiles(removed);
    return std::make_shared<RemoveCommand>(removed);
}

std::shared_ptr<GravityCommand> BoardLogic::PerformGravity() {
    std::vector<IntVector2> initialPositions;
    std::vector<IntVector2> finalPositions;
    const TileList moved = TheGrid().ApplyGravity(&initialPositions, &finalPositions);
    return std::make_shared<GravityCommand>(moved, std::move(initialPositions), std::move(finalPositions));
}

namespace {

// The colours of line number line, checked against the board it is to be pushed into.
std::vector<int32_t> CheckedLineColours(LevelMap& levelMap, const Grid& board, int32_t line) {
    const int32_t columns = kDefaultStaticData.BoardWidth;
    std::optional<std::vector<int32_t>> colours = levelMap.GetLine(line);
    if (!colours || colours->size() < std::size_t(columns)) {
        throw std::logic_error("BoardLogic: line " + std::to_string(line) +
                               " has fewer than " + std::to_string(columns) + " colours");
    }
    if (board.width < columns || board.height < 1) {
        throw std::logic_error("BoardLogic: the grid is smaller than " +
                               std::to_string(columns) + " x 1");
    }
    return std::move(*colours);
}

}  // namespace

std::shared_ptr<NewLineCommand> BoardLogic::PerformNewLine(int32_t line) {
    Grid& board = TheGrid();
    const int32_t columns = kDefaultStaticData.BoardWidth;
    const std::vector<int32_t> colours = CheckedLineColours(levelMap, board, line);
    // The grid stores its own copy of each new tile, so the command can keep the tiles made here as
    // its copies.
    auto command = std::make_shared<NewLineCommand>(TileList{});
    command->tiles.reserve(std::size_t(columns));
    for (int32_t c = 0; c < columns; ++c) {
        TilePtr tile = MakeTile(colours[std::size_t(c)], c, 0);
        board.InsertTile(*tile);
        command->tiles.push_back(std::move(tile));
    }
    return command;
}

void BoardLogic::InsertNewLines(int32_t firstLine, int32_t count) {
    Grid& board = TheGrid();
    const int32_t columns = kDefaultStaticData.BoardWidth;
    std::vector<std::vector<int32_t>> lines;
    lines.reserve(std::size_t(std::max(count, 0)));
    for (int32_t i = 0; i < count; ++i) lines.push_back(CheckedLineColours(levelMap, board, firstLine + i));
    std::vector<int32_t> column(lines.size());  // one column's colours, in the order the lines come
    for (int32_t c = 0; c < columns; ++c) {
        for (std::size_t i = 0; i < lines.size(); ++i) column[i] = lines[i][std::size_t(c)];
        board.PushIntoColumn(c, column);
    }
}

bool BoardLogic::IsGameOver() const {
    return TheGrid().MaxHeight() >= kDefaultStaticData.BoardTotalHeight();
}

}  // namespace Stackrise
