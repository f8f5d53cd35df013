// BoardController: the turn driver. It answers the input events, runs each turn and undo as an ordered
// sequence of board-logic steps whose commands it stacks, waits for each step's animation before the
// next step is computed, keeps the running game's score, combo and move log up to date through GameData,
// counts the game clock and runs the game-over sequence (greying, then three automatic undos, or the end
// of the game). All long work runs in frame tasks. The animations of the steps are in
// BoardAnimations.cpp.
//
// Settings (scene values): board, pointColumn, tilePool, vfxPool, easingCurve, acceleration, maxSpeed,
// smoothMoveTimePerTile, matchAnimationTime and the clips; clips play on the sound manager.
// Depends on the board rules and commands, the event service, the game's DataCenter and GameData,
// TilePool, VFXPool and platform/core (frame tasks, time, light, curve, audio clip, log).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "board/BoardLogic.h"
#include "board/GameCommand.h"
#include "board/GravityCommand.h"
#include "board/IntVector2.h"
#include "board/MoveCommand.h"
#include "board/NewLineCommand.h"
#include "board/RemoveCommand.h"
#include "board/StaticData.h"
#include "board/Tile.h"
#include "effects/VFXPool.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/render/AnimationCurve.h"
#include "presentation/TilePrefab.h"

namespace Nuvik::EventsService {
class ColumnSelectedEvent;
class ColumnSlideEvent;
class ColumnDropEvent;
}  // namespace Nuvik::EventsService

namespace Platform {
class AudioClip;
class Light2D;
class SceneNode;
}  // namespace Platform

namespace Stackrise {

class TilePool;

// The one component that runs the game on the board.
class BoardController : public Platform::Behaviour {
public:
    using AudioClipPtr = std::shared_ptr<const Platform::AudioClip>;
    using CommandPtr = std::shared_ptr<Nuvik::EventsService::GameCommand>;

    static constexpr float kDefaultAcceleration = 0.01f;           // rows per frame, per frame
    static constexpr float kDefaultMaxSpeed = 1.0f;                // rows per frame
    static constexpr float kDefaultSmoothMoveTimePerTile = 0.15f;  // seconds
    static constexpr float kDefaultMatchAnimationTime = 0.2f;      // seconds per removal phase
    static constexpr float kMarkerDepth = 0.00001f;  // units along z: a ghost sits behind its tile
    static constexpr float kLiftRowStep = 0.1f;      // rows between lifted tiles of a move undo
    static constexpr float kLiftDepthStep = 0.001f;  // units along z between lifted tiles

    // The instance created last; null once it is destroyed.
    [[nodiscard]] static BoardController* Instance() { return _instance; }

    Platform::SceneNode* board = nullptr;      // parent of every tile visual on the board
    Platform::Light2D* pointColumn = nullptr;  // lights the column the held run is shown over
    TilePool* tilePool = nullptr;              // the tile visuals
    VFXPool* vfxPool = nullptr;                // the removal bursts
    // Easing of every smooth move: 0 at 0, 1 at 1 and after, so moves end exactly on their cells.
    Platform::AnimationCurve easingCurve = Platform::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    float acceleration = kDefaultAcceleration;                    // board fill speed-up, rows per frame
    float maxSpeed = kDefaultMaxSpeed;                            // board fill top speed, rows per frame
    float smoothMoveTimePerTile = kDefaultSmoothMoveTimePerTile;  // seconds of every smooth move
    float matchAnimationTime = kDefaultMatchAnimationTime;        // seconds of each phase of a removal
    std::vector<AudioClipPtr> matchAudioClip;                     // removal sounds, one per combo level
    AudioClipPtr nextLine;                                        // a normal line enters
    AudioClipPtr death;                                           // overflow or time-out
    AudioClipPtr whiteLine;                                       // a white line enters the playing rows

    std::vector<TilePrefab*> selectedTiles;  // the visuals of the run held now
    std::vector<TilePrefab*> sourceMarkers;  // ghosts left at the held run's old cells
    int32_t sourceColumn = 0;                // the column held now
    BoardLogic boardLogic;                   // the rules, on the running game's grid
    std::vector<CommandPtr> allCommands;     // every command of the game so far, newest last

    // True while a turn, an undo, the board fill or the game-over sequence runs. Setting a different
    // value raises InputBlockEvent with it; setting the same value does nothing.
    [[nodiscard]] bool IsExecutingCommands() const { return isExecutingCommand; }
    void SetIsExecutingCommands(bool value);
    // True while the game view is hidden: the clock and the smooth moves stand still.
    [[nodiscard]] bool IsPaused() const { return _isPaused; }
    void SetIsPaused(bool value) { _isPaused = value; }
    // True from the start of the game-over sequence until a game is loaded or an undo revives the board.
    [[nodiscard]] bool IsGameOver() const { return _isGameOver; }
    void SetIsGameOver(bool value) { _isGameOver = value; }
    // True once the running game has ended (LevelFailedEvent): nothing is played on it any more.
    [[nodiscard]] bool HasEnded() const { return _hasEnded; }
    // No turn, undo, board fill or game-over sequence is running.
    [[nodiscard]] bool IsIdle() const;

    // Frame tasks of the turn driver (start them with StartTask).
    Platform::Task ProcessTurn(int32_t source, int32_t dest);
    Platform::Task ProcessUndo();
    Platform::Task HandleGameOver();
    Platform::Task UpdateCurrentGameTime();

    // The grid visual at each tile's (or position's) cell, in list order; null where there is none.
    [[nodiscard]] std::vector<TilePrefab*> GetPrefabsFromTiles(const TileList& tiles) const;
    [[nodiscard]] std::vector<TilePrefab*> GetPrefabsFromPositions(
        const std::vector<IntVector2>& positions) const;
    // Returns every ghost marker to the pool.
    void ClearMarkers();

    // Frame tasks of the animations (BoardAnimations.cpp).
    // The board fill: the grid visuals (lent when the game was loaded) start lowered by the board's height
    // and rise to their cells, faster each frame.
    Platform::Task FillBoard();
    Platform::Task PointSequence(int32_t column);
    Platform::Task HandleMoveCommand(std::shared_ptr<Nuvik::EventsService::MoveCommand> mc);
    Platform::Task UndoMoveCommand(std::shared_ptr<Nuvik::EventsService::MoveCommand> mc);
    Platform::Task HandleRemoveCommand(std::shared_ptr<Nuvik::EventsService::RemoveCommand> command);
    Platform::Task UndoRemoveCommand(std::shared_ptr<Nuvik::EventsService::RemoveCommand> rc);
    Platform::Task HandleGravityCommand(std::shared_ptr<Nuvik::EventsService::GravityCommand> command);
    Platform::Task UndoGravityCommand(std::shared_ptr<Nuvik::EventsService::GravityCommand> gc);
    Platform::Task HandleNewLineCommand(std::shared_ptr<Nuvik::EventsService::NewLineCommand> nlc,
                                        bool isWhiteLine);
    Platform::Task UndoNewLineCommand(std::shared_ptr<Nuvik::EventsService::NewLineCommand> nlc);
    // Moves each visual to its own tile's cell, both axes, in smoothMoveTimePerTile.
    Platform::Task SmoothMove(std::vector<TilePrefab*> prefabs);
    // Moves each visual toward its end position over duration seconds along the chosen axes (z stays).
    Platform::Task SmoothMove(std::vector<TilePrefab*> prefabs, std::vector<Platform::Vector3> endPositions,
                              float duration, bool changeX, bool changeY);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void HandleStaticDataLoadedEvent();
    void HandleGameDataLoadedEvent();
    void HandleLevelFailedEvent();
    void HandleColumnSelectedEvent(Nuvik::EventsService::ColumnSelectedEvent& evt);
    void HandleColumnSlideEvent(Nuvik::EventsService::ColumnSlideEvent& evt);
    void HandleColumnDropEvent(Nuvik::EventsService::ColumnDropEvent& evt);
    void HandlePressUndoButtonEvent();
    void HandlePressNewLineButtonEvent();

    // The tuning record in use (the default values before DataCenter has one).
    [[nodiscard]] static const StaticData& Tuning();
    // True for a column index of the running game's grid.
    [[nodiscard]] bool IsColumn(int32_t column) const;
    // Puts a visual under the board node, keeping its local position (its cell).
    void PutOnBoard(TilePrefab* visual) const;
    // Plays the removal clip of a combo level (1 = the first clip), clamped to the clips there are.
    void PlayMatchClip(int64_t level);
    // Gives every visual of the pool whose tile stands in that row the state.
    void SetRowState(const std::vector<TilePrefab*>& visuals, int32_t row, TilePrefabState state) const;

    static inline BoardController* _instance = nullptr;

    bool isExecutingCommand = false;
    bool _isPaused = false;
    bool _isGameOver = false;
    bool _hasEnded = false;  // LevelFailedEvent raised for the current game
    bool _noMatchClipLogged = false;
    Platform::TaskHandle _gameOverTask;
    std::vector<VFXPool::Burst> _bursts;  // a removal's bursts, kept with its capacity for the next one
};

}  // namespace Stackrise
