// MoveData: one entry of a game's move log (a turn, a pass or an undo), also the move format of authored
// replays. Plain data; depends on the standard library only.
#pragma once

#include <cstdint>

namespace Stackrise {

// What one turn, pass or undo did: the columns, the combo factor and score after it, and its time.
struct MoveData {
    static constexpr int32_t kUndoColumn = -1;  // sourceCol and destCol of an undo entry

    int32_t sourceCol = 0;  // column the tiles were taken from; -1 for an undo
    int32_t destCol = 0;    // column they were dropped on; -1 for an undo, sourceCol for a pass
    int32_t combo = 0;      // combo factor after the entry
    int32_t score = 0;      // score after the entry
    float moveTime = 0.0f;  // seconds since the previous entry, kept to hundredths

    [[nodiscard]] bool IsUndo() const { return sourceCol == kUndoColumn && destCol == kUndoColumn; }
    [[nodiscard]] bool IsPass() const { return sourceCol == destCol && !IsUndo(); }

    friend bool operator==(const MoveData&, const MoveData&) = default;
};

}  // namespace Stackrise
