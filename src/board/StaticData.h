// StaticData: the fixed tuning numbers of the game (board size, blank colour, white-line interval, undo
// numbers, time limit). Plain data with no dependencies, so the board rules can read it directly.
#pragma once

#include <cstdint>

namespace Stackrise {

// The tuning record; construction gives the game's values, which never change at run time.
struct StaticData {
    int32_t BoardPreviewRows = 3;    // rows (at the bottom) of lines already pushed in but not in play
    int32_t BoardWidth = 7;          // columns
    int32_t BoardHeight = 10;        // playing rows above the preview rows; a game's grid has twice this
    int32_t BlankColor = 4;          // tile type of the tiles of a white line
    int32_t WhiteLineFactor = 25;    // lines: every 25th line is white (0 = no white lines)
    int32_t UndoStartAmount = 3;     // undos; read by no rule
    int32_t UndoRechargeAmount = 0;  // undos; read by no rule
    int32_t UndoMaxAmount = 3;       // undos; read by no rule
    int32_t UndosOnFail = 3;         // automatic undos after an overflow with time left
    int32_t MaxCombo = 7;            // combo factor at the end of the score history's colour gradient
    int32_t GameTime = 120;          // seconds: time limit of a game started by the player

    // Rows: preview rows plus playing rows; a tile in this row or above has overflowed the board.
    [[nodiscard]] constexpr int32_t BoardTotalHeight() const { return BoardHeight + BoardPreviewRows; }
};

// The values the board rules read. The game's DataCenter creates its own instance with the same values.
inline constexpr StaticData kDefaultStaticData{};

}  // namespace Stackrise
