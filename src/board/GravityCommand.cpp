// GravityCommand construction and undo.
#include "board/GravityCommand.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace Nuvik::EventsService {

GravityCommand::GravityCommand(const Stackrise::TileList& impactedTiles,
                               std::vector<Stackrise::IntVector2> initialPositions,
                               std::vector<Stackrise::IntVector2> finalPositions)
    : updatedTiles(CopyTilesList(impactedTiles)),
      startPositions(std::move(initialPositions)),
      finalPositions(std::move(finalPositions)) {
    // The parameter finalPositions hides the member and has already been moved from, so the check
    // must read the member through this.
    if (startPositions.size() != updatedTiles.size() || this->finalPositions.size() != updatedTiles.size()) {
        throw std::invalid_argument("GravityCommand: " + std::to_string(updatedTiles.size()) + " tiles but " +
                                    std::to_string(startPositions.size()) + " start and " +
                                    std::to_string(this->finalPositions.size()) + " final positions");
    }
}

void GravityCommand::UndoOn(Stackrise::Grid& grid) {
    // Check every start cell first, so a bad list fails before the grid is touched.
    for (const Stackrise::IntVector2& cell : startPositions) (void)grid.Item(cell);
    // Clear every landing cell before restoring any tile, because one tile's start can be
    // another's landing. If tiles fell from rows 3 and 4 to 2 and 3, clearing row 3 after the
    // first was restored would erase it.
    grid.RemoveTiles(updatedTiles);
    // SetItem stores the copy itself and rewrites its position to the start cell, so the landing
    // cells must be cleared first.
    for (std::size_t i = 0; i < updatedTiles.size(); ++i) grid.SetItem(startPositions[i], updatedTiles[i]);
}

}  // namespace Nuvik::EventsService
