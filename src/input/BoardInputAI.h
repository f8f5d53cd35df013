// BoardInputAI: the automatic player behind the title view. When it becomes active it starts an
// uncounted game and plays it through the same column events as a finger (select, one slide per column,
// drop), while a hand image travels over the columns. Each move is the best of a one-turn look-ahead:
// every (source, destination) pair is played by a TurnSimulator on a scratch copy of the game's colours
// (the search runs inside one frame, so it allocates nothing and builds no commands). It keeps ColumnInput's shared drag state up to date, so a touch can take over a shown
// move. A GameOverEvent, or becoming inactive, stops it (flags cleared, hand hidden, its frame tasks
// stopped: disabling a behaviour alone does not stop them in this engine).
//
// Settings (scene values): handTransform, startTutorialDelay and the four timing ranges; Build assembles
// the node, the hand and the values of BoardInputAISettings. gameSeed picks the seed of its games (the
// frame counter by default, as the title wants; the simulator sets it so runs repeat).
// Depends on the board rules, TurnSimulator, the event service, DataCenter, ColumnInput and platform/core
// (components, frame tasks, time, rect layout, UI image).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "board/BoardLogic.h"
#include "board/Grid.h"
#include "board/MinMax.h"
#include "input/TurnSimulator.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Task.h"

namespace Nuvik::EventsService {
class InputBlockEvent;
}

namespace Platform {
class RectTransform;
class SceneNode;
}  // namespace Platform

namespace Stackrise {

class BoardInputAI;

// The scene values of the automatic player, chosen so that it moves like a calm human player: a second
// or so of thought, a short pause after picking up, an unhurried slide, a brief hover before letting go.
struct BoardInputAISettings {
    float startTutorialDelay = 1.0f;                           // seconds before the first move
    Nuvik::Math::MinMaxFloat timeBeforeMoving{0.8f, 1.6f};     // seconds of thinking before a move
    Nuvik::Math::MinMaxFloat timeBeforeSliding{0.15f, 0.35f};  // seconds held before the slide begins
    Nuvik::Math::MinMaxFloat timeBetweenSlides{0.12f, 0.22f};  // seconds of travel from column to column
    Nuvik::Math::MinMaxFloat timeBeforeDropping{0.2f, 0.4f};   // seconds over the destination before release
    float boardWidth = 980.0f;                                 // reference pixels: the player's own rect
    float boardHeight = 1400.0f;                               // reference pixels
    float handSize = 120.0f;                                   // reference pixels: the hand's square
    float handY = -200.0f;  // reference pixels below the rect's centre where the hand travels
    Platform::Color handColor{1.0f, 1.0f, 1.0f, 0.75f};  // a pale fingertip over the tiles
    int32_t gameSeed = -1;                               // seed of its games; -1 takes the frame counter
};

// The automatic player.
class BoardInputAI : public Platform::Behaviour {
public:
    static constexpr float kDefaultStartTutorialDelay = 1.0f;  // seconds
    static constexpr int32_t kFrameCounterSeed = -1;           // gameSeed: the frame counter decides

    Platform::RectTransform* handTransform = nullptr;  // the hand image; shown only while a move is shown
    float startTutorialDelay = kDefaultStartTutorialDelay;  // seconds before the first move
    Nuvik::Math::MinMaxFloat timeBeforeMoving;              // seconds: least thinking time before a move
    Nuvik::Math::MinMaxFloat timeBeforeSliding;             // seconds after the pick-up, before sliding
    Nuvik::Math::MinMaxFloat timeBetweenSlides;             // seconds of the hand's travel per column
    Nuvik::Math::MinMaxFloat timeBeforeDropping;            // seconds over the destination before the drop
    BoardLogic boardLogic;  // the board rules on a grid of the caller's choice, for ProcessTurn
    bool isCalculating = false;            // true while FindBestMove runs (written under the lock)
    bool isInputBlocked = false;           // mirrors InputBlockEvent: the board executes commands
    int32_t sourceColumn = 0;              // chosen source column
    int32_t destColumn = 0;                // chosen destination column
    int32_t gameSeed = kFrameCounterSeed;  // seed of the games it starts; -1 takes the frame counter

    // True while the hand image is shown (a move is being shown).
    [[nodiscard]] bool IsDragging() const;

    // Sets sourceColumn and destColumn to the best move on the running game's grid: the highest
    // ProcessTurn value (ties to the earliest pair, source then destination), else the first move that
    // leaves two or more tiles of one colour on the destination's top, else 0 and 0.
    void FindBestMove();
    // The value of one move played by the board rules on boardLogic's grid (which it changes): removal
    // steps (the last one, which removes nothing, included) times the tiles removed; 0 when nothing is
    // removed. The search ranks moves by this value, computed by its simulator.
    int32_t ProcessTurn(int32_t source, int32_t dest);
    // ProcessTurn's value of the pair on a fresh copy of grid, as the search computes it: the simulator
    // copies the grid's colours when grid is not the one it copied last, and the grid is never changed.
    // FindBestMove copies at its start, since the game's grid changes between searches.
    int32_t SimulateTurn(const std::shared_ptr<Grid>& grid, int32_t source, int32_t dest);
    // isCalculating, read under the lock.
    [[nodiscard]] bool IsCalculating() const;

    // Frame task: plays the running game move after move until stopped.
    Platform::Task Play();

    // Assembles the automatic player under parent: its rect, the hand image and the settings. The
    // component starts disabled; enabling it starts a game.
    static BoardInputAI& Build(Platform::SceneNode* parent, const BoardInputAISettings& settings = {});

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void HandleInputBlockEvent(Nuvik::EventsService::InputBlockEvent& evt);
    void HandleGameOverEvent();
    // Clears the flags, hides the hand and stops every frame task of this component.
    void Stop();
    void SetCalculating(bool value);
    void ShowHand(bool shown) const;
    // The hand's x, reference pixels from the centre of the player's rect; y is kept.
    void PlaceHand(float x) const;
    [[nodiscard]] float HandX() const;
    // Loads grid into the simulator unless it holds that grid's colours already.
    void LoadSimulator(const std::shared_ptr<Grid>& grid);

    mutable std::mutex _lock;      // guards isCalculating
    TurnSimulator _simulator;      // plays every pair the search weighs
    bool _simulatorStale = true;   // _simulator holds no copy of the current grid yet
    // The grid _simulator was last loaded from; held weakly, so no other grid can take its place unnoticed.
    std::weak_ptr<Grid> _simulatorSource;
};

}  // namespace Stackrise
