// LevelMap: the board's line source. It decides what kind of line a number gets (a generated line, the
// blank last line of a finite level, or a white line every WhiteLineFactor lines) and returns its
// colours. Reads the default StaticData. Depends on LevelData.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "board/LevelData.h"

namespace Stackrise {

// The line source of one game: its level and the rule for white and last lines.
class LevelMap {
public:
    // The kinds of line; GetLine returns only the colours.
    enum class LineType : int32_t { NORMAL = 0, LAST = 1, EMPTY = 2 };

    LevelData currentLevel;  // the level whose lines are dealt

    // currentLevel = the endless level of id and seed l.
    void LoadLevel(int32_t l);

    // The colours of line lineNumber, or none past the end of a finite level. Lines 0 to 9 use three
    // colours and later lines four; white lines are blank.
    [[nodiscard]] std::optional<std::vector<int32_t>> GetLine(int32_t lineNumber);

    // Whether lineNumber is a white line for the given interval: a multiple of it, from 1 on; an
    // interval of 0 gives no white lines.
    [[nodiscard]] static bool IsWhiteLine(int32_t lineNumber, int32_t whiteLineFactor);
};

}  // namespace Stackrise
