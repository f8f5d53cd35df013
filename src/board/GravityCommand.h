// GravityCommand: the tiles that fell, with the cell each fell from and the cell it fell to.
#pragma once

#include <vector>

#include "board/GameCommand.h"
#include "board/IntVector2.h"

namespace Nuvik::EventsService {

// A fall of tiles into the holes below them; the three lists match index by index.
class GravityCommand : public GameCommand {
public:
    Stackrise::TileList updatedTiles;                   // copies at their new cells
    std::vector<Stackrise::IntVector2> startPositions;  // the cell each tile fell from
    std::vector<Stackrise::IntVector2> finalPositions;  // the cell each tile fell to

    // Stores a copy of the tiles and takes the two position lists as they are. Throws
    // std::invalid_argument when the three lists differ in length.
    GravityCommand(const Stackrise::TileList& impactedTiles,
                   std::vector<Stackrise::IntVector2> initialPositions,
                   std::vector<Stackrise::IntVector2> finalPositions);

    // Empties the landing cells, then puts this command's own tiles back at their start cells.
    void UndoOn(Stackrise::Grid& grid) override;
};

}  // namespace Nuvik::EventsService
