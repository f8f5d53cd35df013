// The result object of the play-like subcommands (play, replay, game): a game's numbers, its grid as rows of
// text (the top row first, '.' empty, '0'-'4' a tile; the rows replay assets are written in), its move
// log and the board events in raising order. Depends on the board's Grid and SimGame (the recorder, the game's
// classes).
#pragma once

#include <cstdint>
#include <string>

#include "SimGame.h"
#include "board/Grid.h"

namespace StackriseSim {

// One grid row as text.
std::string GridRow(const Stackrise::Grid& grid, int32_t y);
// The game as one JSON object (no newline: `game` embeds it in its own object).
std::string GameJson(const Stackrise::GameData& game, const Stackrise::BoardController& board,
                     const EventRecorder& recorder, int ignoredActions);

}  // namespace StackriseSim
