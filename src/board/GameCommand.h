// GameCommand: base of the commands the board logic returns, one per rule step, recording what changed
// (with copies of the tiles) so the turn driver can animate the step and later take it back on the grid.
// Commands are raised and stacked like events. Depends on events/IEvent, Tile and Grid.
#pragma once

#include "board/Grid.h"
#include "board/Tile.h"
#include "events/IEvent.h"

namespace Nuvik::EventsService {

// One rule step of a turn; handled through std::shared_ptr<GameCommand> on the game's command stack.
class GameCommand : public IEvent {
public:
    GameCommand() = default;

    // A new list holding a new copy (same type and position) of each tile, in the same order.
    [[nodiscard]] static Stackrise::TileList CopyTilesList(const Stackrise::TileList& tiles);

    // Takes this step back on the grid. The base step changes nothing on the grid.
    virtual void UndoOn(Stackrise::Grid& grid) {}
};

}  // namespace Nuvik::EventsService
