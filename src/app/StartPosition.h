// StartPosition: a chosen state for the counted game a scripted run starts, so a demonstration or a
// picture of a rare moment (a nearly full board, a high combo, the last seconds) comes out the same on
// every run: the grid as rows of text, the combo factor, and the seconds left on the clock. Each part
// is optional; what is not given stays as the game began. The game keeps its seed, line number and time
// limit, and the position is loaded as a saved game is (DataCenter::LoadGameData), after which moves
// play on from it.
//   --start-grid ROWS   rows from the highest given down to row 0, comma-separated, 7 cells each:
//                       '.' empty, 0-4 a tile of that colour, e.g. '1......,10.....,0303030'
//   --start-combo N     the combo factor, 1 or more
//   --time-left S       seconds left, 0 to the game's time limit
// Depends on board (Grid, Tile, StaticData) and game (DataCenter, GameData).
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Stackrise {

struct StartPosition {
    std::optional<std::vector<std::string>> rows;  // highest given row first
    std::optional<int> comboFactor;
    std::optional<float> secondsLeft;

    [[nodiscard]] bool Empty() const { return !rows && !comboFactor && !secondsLeft; }

    // The rows of text, or a one-line error naming what is wrong with them.
    [[nodiscard]] static std::variant<std::vector<std::string>, std::string> ParseRows(const std::string& text);
    // Replaces the running game by the same game at this position; false when no game is running.
    bool Apply() const;
};

}  // namespace Stackrise
