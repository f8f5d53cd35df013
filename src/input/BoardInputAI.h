// BoardInputAI: the automatic player behind the title view. When it becomes active it starts an
// uncounted game and plays it through the same column events as a finger (select, one slide per column,
// drop), while a hand image travels over the columns. Each move is the best of a one-turn look-ahead:
// every (source, destination) pair is simulated by a board logic of its own on a scratch copy of the
// game's grid. It keeps ColumnInput's shared drag state up to date, so a touch can take over a shown
// move. A GameOverEvent, or becoming inactive, stops it (flags cleared, hand hidden, its frame tasks
// stopped: disabling a behaviour alone does not stop them in this engine).
//
// Settings (scene values): handTransform, startTutorialDelay and the four timing ranges; Build assembles
// the node, the hand and the values of BoardInputAISettings. gameSeed picks the seed of its games (the
// frame counter by default, as the title wants; the simulator sets it so runs repeat).
// Depends on the board rules, the event service, DataCenter, ColumnInput and platform/core (components,
// frame tasks, time, rect layout, UI image).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "board/BoardLogic.h"
#include "board/Grid.h"
#include "board/MinMax.h"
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
    BoardLogic boardLogic;                                  // simulates moves on a scratch copy of the grid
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
    // The value of one simulated move on boardLogic's grid: removal steps (the last one, which removes
    // nothing, included) times the tiles removed; 0 when nothing is removed.
    int32_t ProcessTurn(int32_t source, int32_t dest);
    // ProcessTurn of the pair on a fresh copy of grid, the game's grid the search looks at: one scratch
    // grid serves every pair, and only the columns the previous pair changed are copied back. A grid
    // other than the previous call's is copied whole; FindBestMove copies whole at its start, since the
    // game's grid changes between searches.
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
    // Makes the scratch grid a copy of the game's grid again (only the columns the last simulated move
    // changed, after the first) and gives it to boardLogic.
    void PrepareScratch(const std::shared_ptr<Grid>& game);
    // Notes the columns of the tiles a simulated step moved or removed.
    void MarkChanged(const TileList& tiles);

    mutable std::mutex _lock;           // guards isCalculating
    std::shared_ptr<Grid> _scratch;     // reused for every simulated move: one grid, not one per pair
    std::vector<bool> _changedColumns;  // columns of _scratch that differ from the game's grid
    bool _scratchStale = true;          // _scratch holds no copy of the current grid yet
    // The grid _scratch was last copied from; held weakly, so no other grid can take its place unnoticed.
    std::weak_ptr<Grid> _scratchSource;
};

}  // namespace Stackrise
