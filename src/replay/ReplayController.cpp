// Playing the authored replays and taking them over; see ReplayController.h.
#include "replay/ReplayController.h"

#include <algorithm>
#include <utility>

#include "events/EventDispatcher.h"
#include "events/Events.h"
#include "game/DataCenter.h"
#include "game/GameData.h"
#include "localization/Localization.h"
#include "platform/core/Log.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneNode.h"
#include "platform/core/Time.h"
#include "presentation/BoardController.h"
#include "ui/views/GameView.h"
#include "ui/views/IMenuOpener.h"
#include "ui/views/PopupView.h"
#include "ui/views/ViewController.h"

namespace Stackrise {

using namespace Nuvik::EventsService;

namespace {

// The turn driver is busy with the running game: a turn, an undo, the board fill or the greying. A game
// that has ended stays blocked for good, so it never counts as busy.
bool BoardBusy() {
    // With no board this is false, so the loops that wait on it end instead of spinning for good.
    const BoardController* board = BoardController::Instance();
    return board != nullptr && board->IsExecutingCommands() && !board->HasEnded();
}

// The view stack is still fading a load in or out.
bool ViewsLoading() {
    const ViewController* views = ViewController::Instance();
    return views != nullptr && views->RunningTaskCount() > 0;
}

std::string EntryText(const MoveData& entry) {
    // Tested in the same order as in Play, so the log names what is really raised: 2 to 5 gives
    // "2>5", 0 to 0 gives "pass".
    if (entry.sourceCol == MoveData::kUndoColumn) return "undo";
    if (entry.sourceCol == 0 && entry.destCol == 0) return "pass";
    return std::to_string(entry.sourceCol) + ">" + std::to_string(entry.destCol);
}

}  // namespace

void ReplayController::OnSingletonAwake() {
    EventDispatcher::RegisterEventHandler<LevelFailedEvent>(this, &ReplayController::HandleLevelFailedEvent);
    ShowHand(false);
    ShowTakeOver(false);
}

void ReplayController::OnSingletonDestroy() {
    // The handler is found by the pointer it was registered with, so both calls must pass this
    // same object.
    EventDispatcher::UnregisterEventHandler<LevelFailedEvent>(static_cast<const void*>(this));
}

const std::vector<ReplayData>& ReplayController::Replays() {
    // Static because a reference is returned: it must outlive the call when there is no
    // controller.
    static const std::vector<ReplayData> none;
    const ReplayController* controller = Instance();
    return controller != nullptr ? controller->replayAssets : none;
}

void ReplayController::LoadReplay(int replayId) {
    ReplayController* controller = Instance();
    if (controller == nullptr) {
        Platform::Log::Warning("REPLAY: no replay controller in the scene -> replay not played");
        return;
    }
    if (controller->_state != State::Idle) {
        // A double tap on a replay button: a second start would keep the first replay's game as the
        // player's, and the player's own game would be lost.
        Platform::Log::Warning("REPLAY: a replay is already running -> replay " + std::to_string(replayId) +
                               " ignored");
        return;
    }
    if (replayId < 0 || replayId >= static_cast<int>(controller->replayAssets.size())) {
        Platform::Log::Warning("REPLAY: there is no replay " + std::to_string(replayId) +
                               " -> nothing played");
        return;
    }
    // Set before the task starts: from here a second LoadReplay is refused, Close takes effect,
    // and CheckEntry can look up the replay's name.
    controller->_state = State::Playing;
    controller->_replayId = replayId;
    controller->StartTask(controller->Play(replayId));
}

Platform::Task ReplayController::Play(int replayId) {
    if (ViewController* views = ViewController::Instance()) views->LoadView<GameView>(false, false);
    // Must come before LoadGameData, which makes the replay's game the current one; the other way
    // round the replay's game would be kept as the player's.
    previousGameData = DataCenter::GameData();
    // A copy, because the task uses it across many frames and replayAssets is a public list that
    // may change meanwhile.
    const ReplayData replay = replayAssets.at(static_cast<std::size_t>(replayId));
    DataCenter::LoadGameData(replay);
    // The game view's fades end too: the popup's load would stop them half way, leaving the views
    // half faded.
    while (BoardBusy() || ViewsLoading()) co_await Platform::WaitFrame{};

    // Not awaited: the comments run on their own clock beside the moves, and Close cuts off those
    // still waiting when the moves are done.
    StartTask(ShowComments(replay));
    ShowTakeOver(true);
    const Platform::RectTransform* area =
        handTransform != nullptr && handTransform->Node().Parent() != nullptr
            ? handTransform->Node().Parent()->GetRectTransform()
            : nullptr;
    const float width = area != nullptr ? area->Size().x : 0.0f;
    // With a width of 700 and 7 columns a column is 100 wide and column 0 sits at -300, so column
    // 6 lands at 300. Without a hand these are all 0 and the moves still play.
    const float columnSize = width / static_cast<float>(kDefaultStaticData.BoardWidth);
    const float handStart = -(width - columnSize) / 2.0f;  // x of column 0's centre

    for (std::size_t i = 0; i < replay.moves.size(); ++i) {
        const MoveData& entry = replay.moves[i];
        co_await Platform::WaitSeconds{entry.moveTime};
        // Checked after the pause, against the board as it is at that moment. The check only
        // reports: the entry's event is raised either way.
        CheckEntry(i, entry);
        if (entry.sourceCol == MoveData::kUndoColumn) {
            EventDispatcher::Raise(PressUndoButtonEvent());
        } else if (entry.sourceCol == 0 && entry.destCol == 0) {
            EventDispatcher::Raise(PressNewLineButtonEvent());
        } else {
            // Awaited, so the next entry's moveTime counts from this drop and two moves never
            // overlap.
            co_await StartTask(PlayMove(entry, columnSize, handStart));
        }
    }

    while (BoardBusy()) co_await Platform::WaitFrame{};
    // Counted from the end of the last turn, not from its drop, because the loop above has waited
    // for the board.
    co_await Platform::WaitSeconds{delayAfterReplay};
    Close();
}

Platform::Task ReplayController::PlayMove(const MoveData& entry, float columnSize, float handStart) {
    const int32_t source = entry.sourceCol;
    const int32_t dest = entry.destCol;
    ColumnSelectedEvent select(source);
    EventDispatcher::Raise(select);
    // Marks a run in the hand, which PlayFromHere must put back if it stops this task before the
    // drop.
    _heldColumn = source;
    // Placed before it is shown, so the hand does not flash at the spot of the previous move.
    PlaceHand(handStart + columnSize * static_cast<float>(source));
    ShowHand(true);
    co_await Platform::WaitSeconds{timeBeforeSliding};

    const int32_t direction = dest < source ? -1 : 1;
    // One event per column crossed: 2 to 5 raises 2-3, 3-4 and 4-5, and 5 to 3 raises 5-4 and 4-3.
    // Equal columns raise none.
    for (int32_t current = source; current != dest; current += direction) {
        EventDispatcher::Raise(ColumnSlideEvent(current, current + direction));
        const float from = HandX();
        const float to = from + columnSize * static_cast<float>(direction);
        // With 0.2 seconds per slide and frames of 0.08 the hand is drawn at 0, 0.4 and 0.8 of the
        // way. A slide time of 0 skips the loop, and with it the division.
        for (float t = 0.0f; t < timeBetweenSlides; t += Platform::Time::DeltaTime()) {
            PlaceHand(from + (to - from) * std::clamp(t / timeBetweenSlides, 0.0f, 1.0f));
            co_await Platform::WaitFrame{};
        }
        // Ends exactly on the column's centre: the next slide starts from HandX, so a shortfall
        // here would add up over the columns.
        PlaceHand(to);
    }

    co_await Platform::WaitSeconds{timeBeforeDropping};
    // Cleared before the event, so that whatever the drop sets off no longer sees a held run and
    // cannot drop it twice.
    _heldColumn = -1;
    EventDispatcher::Raise(ColumnDropEvent(source, dest));
    ShowHand(false);
}

// Takes the replay by value, so this task owns its texts and does not depend on Play's copy
// staying alive.
Platform::Task ReplayController::ShowComments(ReplayData replayData) {
    PopupView* popup = nullptr;
    if (ViewController* views = ViewController::Instance()) popup = views->LoadView<PopupView>(true, true);
    if (popup != nullptr)
        popup->Init(
            "", [this] { Close(); }, nullptr, true);
    for (const CommentData& comment : replayData.comments) {
        // A localized comment holds a key such as REPLAY_COMBO_1 to look up; otherwise the text is
        // shown as written.
        const std::string text =
            comment.isLocalized ? Nuvik::Localization::Localization::GetString(comment.text) : comment.text;
        if (popup != nullptr) popup->SetText(text);
        co_await Platform::WaitSeconds{comment.duration};
    }
}

void ReplayController::Close() {
    // The popup, the end of Play and the end of a practice game can all lead here; once one has
    // closed the replay, later calls do nothing.
    if (_state == State::Idle) return;
    // Stopped first, so no move or comment carries on over the menu and the player's restored
    // game.
    StopAllTasks();
    ShowHand(false);
    ShowTakeOver(false);
    _heldColumn = -1;
    _state = State::Idle;
    _practiceGame.reset();
    IMenuOpener::OpenMenuInScene(IMenuOpener::Mode::Replay);
    // The exchange empties the member as it hands the game over, so the next replay starts with
    // nothing kept. If no game was kept, the current one stays.
    if (previousGameData) DataCenter::LoadGameData(std::exchange(previousGameData, nullptr));
}

void ReplayController::PlayFromHere() {
    if (_state != State::Playing) return;
    // Stopped before the held run is dropped; otherwise PlayMove could still slide or drop the
    // same run.
    StopAllTasks();
    ShowHand(false);
    ShowTakeOver(false);
    if (_heldColumn >= 0) {
        // The hand held a run: it goes back on its column, as a finger that lets go where it picked up.
        EventDispatcher::Raise(ColumnDropEvent(_heldColumn, _heldColumn));
        _heldColumn = -1;
    }
    _state = State::Practising;
    StartTask(StartPractice());
}

Platform::Task ReplayController::StartPractice() {
    if (ViewController* views = ViewController::Instance()) views->LoadView<GameView>(true, true);
    // A turn the replay started ends first: the practice game starts from a board that stands still.
    while (BoardBusy()) co_await Platform::WaitFrame{};
    // Read only after the wait, so the grid includes the result of the turn that was still
    // running.
    const auto replayGame = DataCenter::GameData();
    const BoardController* board = BoardController::Instance();
    if (!replayGame || (board != nullptr && board->HasEnded())) {
        // The replay's game is over: there is nothing to play on from.
        Close();
        co_return;
    }
    // Only the seed, line number and grid are carried over; the moves and comments stay empty.
    // previousGameData is left alone, so Close can still bring back the player's game.
    ReplayData start;
    start.seed = replayGame->seed;
    start.lineNumber = replayGame->lineNumber;
    start.grid = replayGame->grid;
    DataCenter::LoadGameData(start);
    // Fetched back after loading, because HandleLevelFailedEvent recognises the practice game by
    // this very pointer.
    _practiceGame = DataCenter::GameData();
    if (_practiceGame && DataCenter::StaticData())
        _practiceGame->matchTime = static_cast<float>(DataCenter::StaticData()->GameTime);
}

void ReplayController::HandleLevelFailedEvent() {
    // While StartPractice still waits, _practiceGame is null, so a failure of the replay's own
    // game is passed over here and caught by the HasEnded test there.
    if (_state == State::Practising && _practiceGame && DataCenter::GameData() == _practiceGame)
        StartTask(EndPractice());
}

Platform::Task ReplayController::EndPractice() {
    co_await Platform::WaitSeconds{delayAfterReplay};
    Close();
}

std::string ReplayController::EntryProblem(const MoveData& entry) {
    const BoardController* board = BoardController::Instance();
    const auto game = DataCenter::GameData();
    // These first three tests apply to every kind of entry, and this one also guards the grid read
    // further down.
    if (board == nullptr || !game || !game->grid) return "comes with no game on the board";
    if (board->HasEnded() || board->IsGameOver()) return "comes after the game is over";
    if (board->IsExecutingCommands()) return "comes while the board is still executing commands";
    if (entry.sourceCol == MoveData::kUndoColumn)
        return board->allCommands.empty() ? "undoes nothing (no turn to take back)" : "";
    // Must precede the equal-column test: 0 to 0 asks for a new line and is fine, while 3 to 3 is
    // reported as no turn.
    if (entry.sourceCol == 0 && entry.destCol == 0) return "";
    if (entry.sourceCol == entry.destCol) return "puts the run back where it was (no turn)";
    if (game->grid->GetTilesInColumn(entry.sourceCol).empty())
        return "lifts nothing (column " + std::to_string(entry.sourceCol) + " is empty)";
    return "";
}

void ReplayController::CheckEntry(std::size_t index, const MoveData& entry) const {
    const std::string problem = EntryProblem(entry);
    if (problem.empty()) return;
    // _replayId was range-checked by LoadReplay. A replay without a name is logged by its number,
    // counted from 0.
    const std::string& name = replayAssets.at(static_cast<std::size_t>(_replayId)).name;
    Platform::Log::Warning("REPLAY: " + (name.empty() ? "replay " + std::to_string(_replayId) : name) +
                           ": moves[" + std::to_string(index) + "] (" + EntryText(entry) + ") " + problem +
                           " -> the turn driver ignores it");
    // Called before the entry's event is raised, so the listener still sees the board that caused
    // the problem.
    if (onRefusedEntry) onRefusedEntry(index, problem);
}

void ReplayController::ShowHand(bool shown) const {
    // The hand is optional: without one the events and pauses stay the same and only the picture
    // is absent.
    if (handTransform != nullptr) handTransform->Node().SetActive(shown);
}

void ReplayController::PlaceHand(float x) const {
    // Only x moves; the height set in the scene is kept.
    if (handTransform != nullptr)
        handTransform->SetAnchoredPosition({x, handTransform->AnchoredPosition().y});
}

float ReplayController::HandX() const {
    return handTransform != nullptr ? handTransform->AnchoredPosition().x : 0.0f;
}

void ReplayController::ShowTakeOver(bool shown) const {
    if (takeOverControl != nullptr) takeOverControl->SetActive(shown);
}

}  // namespace Stackrise
