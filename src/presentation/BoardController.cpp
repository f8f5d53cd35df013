// BoardController: the turn driver — event reactions, turns, undos, the game clock and game over.
#include "presentation/BoardController.h"

#include <algorithm>
#include <limits>

#include "audio/SoundManager.h"
#include "board/ForwardCommand.h"
#include "board/ScoreCommand.h"
#include "events/Events.h"
#include "game/DataCenter.h"
#include "game/GameData.h"
#include "platform/core/Log.h"
#include "platform/core/SceneNode.h"
#include "platform/core/Time.h"
#include "platform/core/render/Light2D.h"
#include "presentation/TilePool.h"

namespace Stackrise {

using namespace Nuvik::EventsService;

namespace {

// Plays an effect on the sound manager's players; a scene without a sound manager (the simulator's) is
// silent.
void PlaySingle(const std::shared_ptr<const Platform::AudioClip>& clip) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySingle(clip);
}

}  // namespace

// Awake makes this the current instance and starts from fresh rules before the handlers go in, so
// the first event already finds both in place. Every event type registered here needs its matching
// line in OnDestroy.
void BoardController::Awake() {
    _instance = this;
    boardLogic = BoardLogic();
    EventDispatcher::RegisterEventHandler<StaticDataLoadedEvent>(
        this, &BoardController::HandleStaticDataLoadedEvent);
    EventDispatcher::RegisterEventHandler<GameDataLoadedEvent>(this,
                                                               &BoardController::HandleGameDataLoadedEvent);
    EventDispatcher::RegisterEventHandler<LevelFailedEvent>(this, &BoardController::HandleLevelFailedEvent);
    EventDispatcher::RegisterEventHandler<ColumnSelectedEvent>(this,
                                                               &BoardController::HandleColumnSelectedEvent);
    EventDispatcher::RegisterEventHandler<ColumnSlideEvent>(this, &BoardController::HandleColumnSlideEvent);
    EventDispatcher::RegisterEventHandler<ColumnDropEvent>(this, &BoardController::HandleColumnDropEvent);
    EventDispatcher::RegisterEventHandler<PressUndoButtonEvent>(this,
                                                                &BoardController::HandlePressUndoButtonEvent);
    EventDispatcher::RegisterEventHandler<PressNewLineButtonEvent>(
        this, &BoardController::HandlePressNewLineButtonEvent);
}

void BoardController::OnDestroy() {
    // The dispatcher outlives scenes; handlers left behind would call a destroyed component.
    const void* target = static_cast<const void*>(this);
    EventDispatcher::UnregisterEventHandler<StaticDataLoadedEvent>(target);
    EventDispatcher::UnregisterEventHandler<GameDataLoadedEvent>(target);
    EventDispatcher::UnregisterEventHandler<LevelFailedEvent>(target);
    EventDispatcher::UnregisterEventHandler<ColumnSelectedEvent>(target);
    EventDispatcher::UnregisterEventHandler<ColumnSlideEvent>(target);
    EventDispatcher::UnregisterEventHandler<ColumnDropEvent>(target);
    EventDispatcher::UnregisterEventHandler<PressUndoButtonEvent>(target);
    EventDispatcher::UnregisterEventHandler<PressNewLineButtonEvent>(target);
    // Cleared only if it still points here: when a newer controller has already run Awake,
    // destroying the older one must not wipe the newer registration.
    if (_instance == this) _instance = nullptr;
}

void BoardController::SetIsExecutingCommands(bool value) {
    if (isExecutingCommand == value) return;
    // The field changes before the event goes out, so a handler that asks IsExecutingCommands
    // during the raise reads the new value.
    isExecutingCommand = value;
    EventDispatcher::Raise(InputBlockEvent(value));
}

// Both tests are needed. The automatic undos at the end of HandleGameOver each release the command
// lock when they finish, so between two of them only the running _gameOverTask shows that the
// board is still busy.
bool BoardController::IsIdle() const {
    return !isExecutingCommand && !_gameOverTask.Running();
}

const StaticData& BoardController::Tuning() {
    const auto tuning = DataCenter::StaticData();
    return tuning ? *tuning : kDefaultStaticData;
}

// Valid indexes run from 0 to width - 1. The grid is tested first, so before a game is loaded
// every column is refused instead of a null grid being read.
bool BoardController::IsColumn(int32_t column) const {
    return boardLogic.grid && column >= 0 && column < boardLogic.grid->width;
}

void BoardController::PutOnBoard(TilePrefab* visual) const {
    if (visual != nullptr && board != nullptr) visual->Node().SetParent(board, false);
}

// The result has exactly one entry per tile, with null kept in place, so entry i still belongs to
// tile i. Callers that need real visuals must drop the nulls themselves, as
// HandleColumnSelectedEvent does.
std::vector<TilePrefab*> BoardController::GetPrefabsFromTiles(const TileList& tiles) const {
    std::vector<TilePrefab*> visuals;
    visuals.reserve(tiles.size());
    for (const TilePtr& tile : tiles)
        visuals.push_back(tilePool != nullptr && tile ? tilePool->GetPrefabAt(*tile) : nullptr);
    return visuals;
}

std::vector<TilePrefab*> BoardController::GetPrefabsFromPositions(
    const std::vector<IntVector2>& positions) const {
    std::vector<TilePrefab*> visuals;
    visuals.reserve(positions.size());
    for (const IntVector2& position : positions)
        visuals.push_back(tilePool != nullptr ? tilePool->GetPrefabAt(position) : nullptr);
    return visuals;
}

void BoardController::ClearMarkers() {
    if (tilePool != nullptr) {
        for (TilePrefab* marker : sourceMarkers) tilePool->ReleaseTile(marker);
    }
    sourceMarkers.clear();
}

void BoardController::PlayMatchClip(int64_t level) {
    if (matchAudioClip.empty()) {
        // The flag is not reset here, so a controller without clips warns once and not at every
        // removal.
        if (!_noMatchClipLogged) {
            Platform::Log::Warning("BOARD: matchAudioClip holds no clip -> removals play no sound");
            _noMatchClipLogged = true;
        }
        return;
    }
    // The empty list has returned above, so the upper bound is at least 1, as std::clamp needs.
    // With 5 clips, level 7 plays the fifth and level 0 the first.
    const int64_t k = std::clamp<int64_t>(level, 1, static_cast<int64_t>(matchAudioClip.size()));
    PlaySingle(matchAudioClip[static_cast<std::size_t>(k - 1)]);
}

void BoardController::SetRowState(const std::vector<TilePrefab*>& visuals, int32_t row,
                                  TilePrefabState state) const {
    // Rows are matched by the tile's grid position, not by where the visual is drawn. The list
    // must hold no null entries, since each one is dereferenced.
    for (TilePrefab* visual : visuals) {
        if (visual->Tile().position.y == row) visual->SetState(state);
    }
}

// ---- event reactions ----

void BoardController::HandleStaticDataLoadedEvent() {
    selectedTiles.clear();
    sourceMarkers.clear();
}

void BoardController::HandleGameDataLoadedEvent() {
    const auto game = DataCenter::GameData();
    if (!game || !game->grid) {
        Platform::Log::Error("BOARD: game data loaded without a grid -> board left as it was");
        return;
    }
    // A game that has ended before (the player's, made current again after a replay) comes back greyed
    // and stays over: no clock, no input, no second end.
    _hasEnded = game->hasEnded;
    SetIsGameOver(_hasEnded);
    SetIsExecutingCommands(true);
    // Work left over from the previous game stops here. This must come before the clock and the
    // fill are started, or they would be stopped too.
    StopAllTasks();
    if (!_hasEnded) StartTask(UpdateCurrentGameTime());

    boardLogic.SetGrid(game->grid);
    boardLogic.SetLevel(game->seed);
    // Only a game that has never had a line gets this fill; one that already has lines keeps its
    // grid. With BoardPreviewRows 2, three lines go in and lineNumber becomes 3, the line the
    // first turn will insert.
    if (game->lineNumber == 0) {
        // The first lines fill a new board at once: not stacked, not animated.
        const int32_t lines = Tuning().BoardPreviewRows + 1;
        boardLogic.InsertNewLines(game->lineNumber, lines);
        game->lineNumber += lines;
    }

    // The new board's visuals, at their cells; the fill then lowers them and lets them rise.
    if (tilePool != nullptr) tilePool->LendGrid(*game->grid, board);
    sourceMarkers.clear();
    selectedTiles.clear();
    if (pointColumn != nullptr) pointColumn->SetEnabled(false);
    // The stacked commands belong to the previous game, so undo can't reach back past a load.
    allCommands.clear();

    StartTask(FillBoard());
}

void BoardController::HandleLevelFailedEvent() {
    _hasEnded = true;
    StopAllTasks();
}

void BoardController::HandleColumnSelectedEvent(ColumnSelectedEvent& evt) {
    const auto game = DataCenter::GameData();
    if (!game || !IsColumn(evt.columnId)) {
        evt.SetIsColumnSelected(false);
        return;
    }
    sourceColumn = evt.columnId;
    // The event object carries the answer back to its sender: the column counts as selected only
    // if at least one of its tiles has a visual to hold.
    selectedTiles = GetPrefabsFromTiles(game->grid->GetTilesInColumn(evt.columnId));
    // A tile without a visual cannot be shown held.
    std::erase(selectedTiles, nullptr);
    if (selectedTiles.empty()) {
        evt.SetIsColumnSelected(false);
        return;
    }
    evt.SetIsColumnSelected(true);
    if (pointColumn != nullptr) pointColumn->SetEnabled(true);
    for (TilePrefab* held : selectedTiles) {
        if (tilePool != nullptr) {
            TilePrefab* marker = tilePool->AcquireTile(held->Tile(), false);
            PutOnBoard(marker);
            // The position is read after PutOnBoard has set the parent, so the depth offset is
            // added to the cell position under the board node.
            Platform::Transform& place = marker->GetTransform();
            Platform::Vector3 position = place.LocalPosition();
            position.z += kMarkerDepth;
            place.SetLocalPosition(position);
            marker->SetState(TilePrefabState::Marker);
            sourceMarkers.push_back(marker);
        }
        held->SetState(TilePrefabState::Grabbed);
    }
    StartTask(PointSequence(sourceColumn));
}

void BoardController::HandleColumnSlideEvent(ColumnSlideEvent& evt) {
    if (IsGameOver() || !IsColumn(evt.destColumnId)) return;
    StartTask(PointSequence(evt.destColumnId));
}

void BoardController::HandleColumnDropEvent(ColumnDropEvent& evt) {
    // Ghosts and light go away before any test, so they vanish however the drop ends, even when
    // the game is already over.
    ClearMarkers();
    if (pointColumn != nullptr) pointColumn->SetEnabled(false);
    if (IsGameOver()) return;
    // The drop is judged here because ProcessTurn would simply return on these conditions and
    // leave the held visuals in their grabbed state.
    const bool turnRefused =
        isExecutingCommand || !IsColumn(evt.sourceColumnId) || !IsColumn(evt.destColumnId);
    if (evt.sourceColumnId == evt.destColumnId || turnRefused) {
        // Put back (or a move that cannot run now): the held run stands on its own cells again.
        for (TilePrefab* held : selectedTiles) {
            held->SetState(TilePrefabState::Normal);
            if (turnRefused) held->SetPrefabPosition(held->Tile().position.x, held->Tile().position.y);
        }
    } else {
        StartTask(ProcessTurn(evt.sourceColumnId, evt.destColumnId));
    }
    selectedTiles.clear();
}

void BoardController::HandlePressUndoButtonEvent() {
    // Once the game has ended (LevelFailedEvent) its frame tasks, the clock among them, are stopped:
    // an undo then would revive a game that can never end again. During the greying an undo still
    // revives the board, as the automatic undos do.
    if (_hasEnded) return;
    StartTask(ProcessUndo());
}

void BoardController::HandlePressNewLineButtonEvent() {
    // Equal columns mean a turn without a move: ProcessTurn skips moving, removal and scoring and
    // goes straight to the new line. Column 0 serves because it exists in any grid with a width
    // above 0.
    StartTask(ProcessTurn(0, 0));
}

// ---- turn, undo, game over, clock ----

Platform::Task BoardController::ProcessTurn(int32_t source, int32_t dest) {
    // A turn asked for while something else runs is dropped, not queued. The lock is taken below
    // before the first co_await, so no second turn can start in between.
    if (isExecutingCommand) co_return;
    const auto game = DataCenter::GameData();
    if (!game || !IsColumn(source) || !IsColumn(dest)) co_return;
    SetIsExecutingCommands(true);
    const StaticData& tuning = Tuning();

    if (source == dest) {
        // The marker gives undo a place to stop: a turn without a move has no MoveCommand at its
        // start, and without the marker an undo would run on into the turn before it.
        allCommands.push_back(std::make_shared<ForwardCommand>());
    } else {
        const auto move = boardLogic.PerformMove(source, dest);
        allCommands.push_back(move);
        co_await StartTask(HandleMoveCommand(move));

        int32_t comboCount = 0;
        int32_t deletedTilesCount = 0;
        TileList toCheck = move->movedTiles;
        // Each round removes, lets tiles fall, and then checks only the tiles that gravity
        // changed. The chain ends when no tile changed or when a check removes nothing; such an
        // empty removal is neither stacked nor counted.
        while (!toCheck.empty()) {
            const auto removal = boardLogic.PerformCombo(toCheck);
            if (removal->tiles.empty()) break;
            allCommands.push_back(removal);
            comboCount += 1;
            deletedTilesCount += static_cast<int32_t>(removal->tiles.size());
            // The event carries the running total of the turn: removals of 4 and then 3 tiles
            // raise it with 4 and then 7.
            EventDispatcher::Raise(ScoreAccumulateEvent(deletedTilesCount));
            // The clip level continues from the combo factor the turn started with, as
            // HandleComboUp runs only after the loop. With factor 1 the first removal plays level
            // 1; with factor 3 the second plays 2 + 3 - 1 = 4.
            PlayMatchClip(int64_t(comboCount) + game->comboFactor - 1);
            co_await StartTask(HandleRemoveCommand(removal));

            const auto gravity = boardLogic.PerformGravity();
            allCommands.push_back(gravity);
            co_await StartTask(HandleGravityCommand(gravity));
            toCheck = gravity->updatedTiles;
        }

        const int32_t scoreBefore = game->score;
        // This must come before maxCombo and AddScore, which both work with the factor it leaves
        // behind.
        game->HandleComboUp(comboCount);
        game->maxCombo = std::max(game->maxCombo, game->comboFactor);
        const float entries = static_cast<float>(game->moves.size());
        // A running mean, weighted by the log size before this turn is appended. An average of 2
        // over 3 entries and a combo of 4 give (2 x 3 + 4) / 4 = 2.5.
        game->avgCombo = (game->avgCombo * entries + static_cast<float>(comboCount)) / (entries + 1.0f);
        game->AddScore(deletedTilesCount);
        // The points actually added: deletedTilesCount x comboFactor, unless the score hit its ceiling,
        // so that an undo always gives back the score from before the turn.
        const int64_t added = int64_t(game->score) - int64_t(scoreBefore);
        // ScoreCommand takes a 32-bit value while the difference is worked out in 64 bits, so it
        // is clamped before the cast. If a turn earns 14 points but only 5 fit under the ceiling,
        // 5 is stored and 5 is taken back by undo.
        allCommands.push_back(std::make_shared<ScoreCommand>(static_cast<int32_t>(std::clamp<int64_t>(
            added, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()))));
    }

    (void)game->AppendMove(source, dest);

    // The rules are asked twice: here, so that a board already lost gets no further line, and
    // again below, because the new line itself can end the game.
    if (!boardLogic.IsGameOver()) {
        const int32_t line = game->lineNumber;
        const int32_t entering = line - tuning.BoardPreviewRows;
        // The same rule as the line source's, so the clip matches the line that enters the playing rows.
        const bool isWhiteLine = LevelMap::IsWhiteLine(entering, tuning.WhiteLineFactor);
        PlaySingle(isWhiteLine ? whiteLine : nextLine);
        game->lineNumber = line + 1;
        const auto newLine = boardLogic.PerformNewLine(line);
        allCommands.push_back(newLine);
        co_await StartTask(HandleNewLineCommand(newLine, isWhiteLine));
        EventDispatcher::Raise(EndOfTurnEvent());
    }

    game->prevMoveTime = game->gameTime;

    if (boardLogic.IsGameOver()) {
        // The handle is kept so that IsIdle can see the sequence running. The command lock stays
        // set on this path; the undo that revives the board releases it.
        _gameOverTask = StartTask(HandleGameOver());
        co_await _gameOverTask;
    } else {
        SetIsExecutingCommands(false);
    }
}

Platform::Task BoardController::HandleGameOver() {
    SetIsGameOver(true);
    SetIsExecutingCommands(true);
    PlaySingle(death);
    EventDispatcher::Raise(GameOverEvent());

    const auto game = DataCenter::GameData();
    if (!game) co_return;
    const std::vector<TilePrefab*> visuals =
        tilePool != nullptr ? tilePool->GetAllPrefabs() : std::vector<TilePrefab*>{};
    // Rows turn grey from the top down, two frames each, row 0 included: a MaxHeight of 10 takes
    // 22 frames. An undo pressed meanwhile clears the game-over flag, and the check after the
    // waits then ends this sequence, so the two don't repaint the same rows.
    for (int32_t row = game->grid->MaxHeight(); row >= 0; --row) {
        SetRowState(visuals, row, TilePrefabState::Blank);
        co_await Platform::WaitFrame{};
        co_await Platform::WaitFrame{};
        if (!IsGameOver()) co_return;
    }

    // A tutorial, or a game whose time is used up, ends for good, even if an overflow started the
    // sequence. hasEnded is stored in the game data before the event, so loading this game again
    // finds it ended.
    if (game->IsTutorial() || game->gameTime >= game->matchTime) {
        game->hasEnded = true;
        EventDispatcher::Raise(LevelFailedEvent());
        co_return;
    }
    const int32_t undos = Tuning().UndosOnFail;
    // The first undo finds the game over and revives the board. The later ones take the ordinary
    // path, which is open because each undo releases the lock at its end.
    for (int32_t i = 0; i < undos; ++i) co_await StartTask(ProcessUndo());
}

Platform::Task BoardController::ProcessUndo() {
    if (allCommands.empty()) co_return;
    const auto game = DataCenter::GameData();
    if (!game) co_return;

    if (IsGameOver()) {
        // Revival after an overflow: the board comes back row by row from the bottom.
        SetIsGameOver(false);
        co_await Platform::WaitFrame{};
        EventDispatcher::Raise(UndoStartEvent());
        const std::vector<TilePrefab*> visuals =
            tilePool != nullptr ? tilePool->GetAllPrefabs() : std::vector<TilePrefab*>{};
        const int32_t top = game->grid->MaxHeight();
        // The loop includes the top row itself, so it covers the same rows as the greying, at one
        // frame per row instead of two.
        for (int32_t row = 0; row <= top; ++row) {
            SetRowState(visuals, row, TilePrefabState::Normal);
            co_await Platform::WaitFrame{};
        }
    } else {
        // The lock is tested only on this path. During the game-over sequence it is held by
        // HandleGameOver, so testing it earlier would block every revival.
        if (isExecutingCommand) co_return;
        UndoStartEvent start;
        // A turn without a move leaves a ForwardCommand and then a NewLineCommand, so the marker
        // is second from the top. The size test comes first because the unsigned index would wrap
        // with fewer than two commands.
        start.isShortUndo = allCommands.size() >= 2 && std::dynamic_pointer_cast<ForwardCommand>(
                                                           allCommands[allCommands.size() - 2]) != nullptr;
        EventDispatcher::Raise(start);
    }

    SetIsExecutingCommands(true);
    game->UseUndo();

    // Takes back one whole turn, newest command first, for example new line, score, gravity,
    // removal, move. Each step waits for the one before, since it needs the board in the state
    // that step restores. MoveCommand and ForwardCommand are the first of their turn, so reaching
    // either ends the loop.
    while (!allCommands.empty()) {
        const CommandPtr command = allCommands.back();
        allCommands.pop_back();
        if (const auto newLine = std::dynamic_pointer_cast<NewLineCommand>(command)) {
            co_await StartTask(UndoNewLineCommand(newLine));
        } else if (const auto points = std::dynamic_pointer_cast<ScoreCommand>(command)) {
            // The command holds the points really added, so plain subtraction restores the earlier
            // score without working out any combo factor again.
            game->score -= points->score;
            EventDispatcher::Raise(ScoreUpdateEvent());
        } else if (const auto gravity = std::dynamic_pointer_cast<GravityCommand>(command)) {
            co_await StartTask(UndoGravityCommand(gravity));
        } else if (const auto removal = std::dynamic_pointer_cast<RemoveCommand>(command)) {
            co_await StartTask(UndoRemoveCommand(removal));
        } else if (const auto move = std::dynamic_pointer_cast<MoveCommand>(command)) {
            co_await StartTask(UndoMoveCommand(move));
            break;
        } else if (std::dynamic_pointer_cast<ForwardCommand>(command)) {
            break;
        }
    }

    (void)game->AppendMove(MoveData::kUndoColumn, MoveData::kUndoColumn);
    EventDispatcher::Raise(UndoFinishEvent());
    // Released last, after UndoFinishEvent, so input stays blocked while the handlers of that
    // event run.
    SetIsExecutingCommands(false);
}

Platform::Task BoardController::UpdateCurrentGameTime() {
    while (true) {
        const auto game = DataCenter::GameData();
        // The clock stands still until a line has been cleared, and while the game is paused. It
        // does run during turns and their animations.
        if (game && game->LinesCleared() > 0 && !IsPaused()) {
            game->gameTime += Platform::Time::DeltaTime();
            co_await Platform::WaitFrame{};
            // Time running out in the middle of a turn or undo doesn't interrupt it: the test
            // fails while commands run and is repeated on later frames until the board is free.
            // The IsGameOver test keeps a second sequence from starting during the first.
            if (!isExecutingCommand && !IsGameOver() && game->gameTime >= game->matchTime)
                _gameOverTask = StartTask(HandleGameOver());
        } else {
            co_await Platform::WaitFrame{};
        }
    }
}

}  // namespace Stackrise
