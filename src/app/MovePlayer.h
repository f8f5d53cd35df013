// MovePlayer: plays a list of moves through the real touch input, as a finger would — first it taps the
// title's start control once it can be pressed (a counted game begins), then, once the board is
// idle, for each move it presses on the source column, rests there a moment, slides across every column to
// the destination at a finger's pace, lets go, and waits for the turn to finish before the next move.
// Headless demos and tests use it to play real turns. Settings: moves (source, destination columns), layout
// (where the columns are), startButton (the title's start control). Depends on BoardController, BoardLayout,
// game (DataCenter), platform/core (pointer router, UI layout, frame tasks).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "app/BoardLayout.h"
#include "app/StartPosition.h"
#include "platform/core/Component.h"
#include "platform/core/SceneRef.h"
#include "platform/core/Task.h"

namespace Platform {
class Button;
}

namespace Stackrise {

// A scripted finger on the board.
class MovePlayer : public Platform::Behaviour {
public:
    static constexpr int kPointerId = 0;             // the finger it plays
    static constexpr int kSettleFrames = 4;          // frames after a release before the turn is awaited
    static constexpr int kHoldFrames = 8;            // frames the finger rests on the source column first
    static constexpr int kFramesPerColumn = 5;       // frames the finger takes from one column to the next
    static constexpr int kIdleTimeoutFrames = 3600;  // frames: a minute of waiting for the board
    static constexpr int kReadFrames = 45;           // frames after the start control before the first
                                                     // move: the board rises, a first hint is read

    std::vector<std::pair<int32_t, int32_t>> moves;
    StartPosition start;  // loaded once the counted game is on, before the first move
    BoardLayout layout;
    Platform::ComponentRef<Platform::Button> startButton;  // none: the moves go to the game already on

    [[nodiscard]] int MovesPlayed() const { return _played; }
    [[nodiscard]] bool Finished() const { return _finished; }

protected:
    void Start() override;

private:
    Platform::Task PlayMoves();
    // Taps the start control once it takes presses and waits for the counted game; false on time-out.
    Platform::Task PressStart();
    [[nodiscard]] Platform::Vector2 OverColumn(int32_t column) const;

    int _played = 0;
    bool _finished = false;
    bool _started = false;  // the start control was pressed and a counted game is on
};

}  // namespace Stackrise
