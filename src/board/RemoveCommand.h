// RemoveCommand: the tiles a combo step removed, at the cells they were removed from.
#pragma once

#include "board/GameCommand.h"

namespace Nuvik::EventsService {

// A removal of matched groups; the list is empty when nothing matched.
class RemoveCommand : public GameCommand {
public:
    Stackrise::TileList tiles;  // copies at the cells they were removed from

    // Stores a copy of the list.
    explicit RemoveCommand(const Stackrise::TileList& tiles) : tiles(CopyTilesList(tiles)) {}

    // Puts copies of the removed tiles back.
    void UndoOn(Stackrise::Grid& grid) override { grid.SetTiles(tiles); }
};

}  // namespace Nuvik::EventsService
