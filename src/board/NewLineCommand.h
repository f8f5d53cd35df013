// NewLineCommand: the tiles of a line pushed in at row 0.
#pragma once

#include "board/GameCommand.h"

namespace Nuvik::EventsService {

// A new line entering the board from the bottom, which pushed every column up one row.
class NewLineCommand : public GameCommand {
public:
    Stackrise::TileList tiles;  // copies at cells (column, 0), column 0 first

    // Stores a copy of the list.
    explicit NewLineCommand(const Stackrise::TileList& tiles) : tiles(CopyTilesList(tiles)) {}

    // Empties row 0 under the line's tiles, then lets every column fall back down one row. (The game's
    // line number is taken back by the turn driver.)
    void UndoOn(Stackrise::Grid& grid) override {
        grid.RemoveTiles(tiles);
        grid.ApplyGravity();
    }
};

}  // namespace Nuvik::EventsService
