// MoveCommand: the run a move picked up, at its old cells and at the cells it landed in.
#pragma once

#include "board/GameCommand.h"

namespace Nuvik::EventsService {

// A move: the picked-up tiles before and after, topmost source tile first in both lists.
class MoveCommand : public GameCommand {
public:
    Stackrise::TileList originalTiles;  // copies at the cells the run was taken from
    Stackrise::TileList movedTiles;     // copies at the cells the run landed in, same order

    // Stores copies of both lists.
    MoveCommand(const Stackrise::TileList& originalTiles, const Stackrise::TileList& movedTiles)
        : originalTiles(CopyTilesList(originalTiles)), movedTiles(CopyTilesList(movedTiles)) {}

    // Empties the landing cells, then puts copies of the run back at its old cells.
    void UndoOn(Stackrise::Grid& grid) override {
        grid.RemoveTiles(movedTiles);
        grid.SetTiles(originalTiles);
    }
};

}  // namespace Nuvik::EventsService
