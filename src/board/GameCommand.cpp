// The tile-list copy shared by every command.
#include "board/GameCommand.h"

namespace Nuvik::EventsService {

Stackrise::TileList GameCommand::CopyTilesList(const Stackrise::TileList& tiles) {
    Stackrise::TileList copies;
    copies.reserve(tiles.size());
    for (const Stackrise::TilePtr& tile : tiles) {
        copies.push_back(tile ? Stackrise::CopyTile(*tile) : nullptr);
    }
    return copies;
}

}  // namespace Nuvik::EventsService
