// BoardPictures: boards written as pictures for scene tests, and the finger's path as the touch input
// raises it. A picture lists rows from the highest given row down to row 0 (the last string): '.' is an
// empty cell, a digit a tile of that colour. Depends on board (Grid, Tile), game (GameData) and events.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/Grid.h"
#include "game/GameData.h"

namespace TestSupport {

using BoardPicture = std::vector<std::string>;

// A 7 x 20 grid holding the picture.
[[nodiscard]] std::shared_ptr<Stackrise::Grid> GridFromPicture(const BoardPicture& rows);
// A game on the picture (combo factor 1), not yet loaded anywhere.
[[nodiscard]] std::shared_ptr<Stackrise::GameData> GameOnPicture(const BoardPicture& rows, int32_t lineNumber,
                                                                 int32_t seed, bool tutorial,
                                                                 float matchTime);
// The events of a finger held on source, slid column by column to dest and released there; false when
// the turn driver did not select source (nothing more is raised then).
bool DragByEvents(int32_t source, int32_t dest);

}  // namespace TestSupport
