// GameData: the state of the one running game — seed, next line, grid, score and combo factor, clocks
// and the move log — with the scoring operations that the turn driver calls in a fixed order at the end
// of every turn and undo. Depends on the board's Grid and StaticData, the event service and MoveData.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "board/Grid.h"
#include "board/StaticData.h"
#include "game/MoveData.h"

namespace Stackrise {

// The running game's record; DataCenter holds the current one through a std::shared_ptr.
class GameData {
public:
    static constexpr float kDefaultMatchTime = 60.0f;  // seconds: time limit of a new record

    int32_t seed = 0;                     // seed of the line generator
    int32_t lineNumber = 0;               // number of the next line to push in
    std::shared_ptr<Grid> grid;           // the board, shared with the board logic
    int32_t score = 0;                    // points, within 0 and 2 147 483 647
    int32_t comboFactor = 0;              // multiplier of points; DataCenter starts a game at 1
    int32_t undosUsed = 0;                // undos taken, manual and automatic
    float gameTime = 0.0f;                // seconds of play
    float matchTime = kDefaultMatchTime;  // seconds: time limit
    float prevMoveTime = 0.0f;            // seconds: gameTime at the end of the previous turn
    std::vector<MoveData> moves;          // every turn, pass and undo, oldest first
    int32_t maxCombo = 0;                 // highest combo factor after any turn
    float avgCombo = 0.0f;                // running mean of removal steps per logged entry
    int32_t intermissions = 0;            // times the application was paused during a counted game
    float revenue = 0.0f;                 // no rule changes it; reported by the end-of-game analytics
    int32_t maxLineNumber = 0;            // highest lineNumber reached when an undo began
    // The game's end (LevelFailedEvent) was raised. A record made current again (the player's game after
    // a replay) that has ended stays ended: it never ends, and is never counted, a second time.
    bool hasEnded = false;

    // True for a game that does not count (the title view's automatic game, replays).
    [[nodiscard]] bool IsTutorial() const { return _isTutorial; }
    void SetIsTutorial(bool value) { _isTutorial = value; }
    // No rule sets or reads it.
    [[nodiscard]] bool IsCash() const { return _isCash; }
    void SetIsCash(bool value) { _isCash = value; }

    // Lines pushed after the first fill of the board: lineNumber - preview rows - 1.
    [[nodiscard]] int32_t LinesCleared() const {
        return lineNumber - kDefaultStaticData.BoardPreviewRows - 1;
    }

    // Adds deletedTilesCount x comboFactor to the score, held within 0 and 2 147 483 647, then raises
    // ScoreUpdateEvent. Runs after HandleComboUp, whose factor it uses.
    void AddScore(int32_t deletedTilesCount);
    // Sets the combo factor from the removal steps of the turn just ended (more than one step raises it
    // by steps - 1, otherwise it drops by one down to 1), then raises ComboFactorUpdateEvent.
    void HandleComboUp(int32_t combo);
    // Bookkeeping at the start of an undo: factor back to 1, one more undo, maxLineNumber taken before
    // any line is removed; then raises ComboFactorUpdateEvent.
    void UseUndo();

    // Seconds since the end of the previous turn, kept to hundredths (halves to even).
    [[nodiscard]] float MoveTime() const;
    // Appends the log entry of a turn (sourceCol, destCol), a pass (sourceCol == destCol) or an undo
    // (-1, -1) with the current combo factor, score and MoveTime(), then raises MoveDataEvent with a
    // copy of it. Returns the appended entry (valid until the log grows again).
    const MoveData& AppendMove(int32_t sourceCol, int32_t destCol);

private:
    bool _isTutorial = false;
    bool _isCash = false;
};

}  // namespace Stackrise
