// ReplayController: plays the authored replays (one per scene, SingletonBehaviour) and knows them all:
// replayAssets, in the order of their numbers, is set in the scene.
//
// A replay (LoadReplay) puts the player's game aside (previousGameData), opens the game view without its
// buttons, loads the replay's uncounted game and, once the board has landed, plays its entries through
// the same events as a finger or the buttons (select, one slide per column, drop; undo; new line) while
// the hand image shows each move and the comment popup shows its timed comments. A touch on the board
// (the popup answers to any) or the end of the entries closes it: the menu opens in its Replay mode and
// the player's game is current again. A second LoadReplay while one runs is ignored: it would overwrite
// the kept game.
//
// Taking over ("Play from here", PlayFromHere): the replay stops, the game view gets its buttons back
// and a practice game (uncounted, the time of a player's game) starts from the board as it stands, with
// the replay's seed and line number. When that game ends the replay closes as usual, so the player's
// kept game comes back then. Without a take-over nothing differs from a plain replay.
//
// Each entry is checked as it comes (EntryProblem): one that the turn driver would ignore — the board
// still executing, the game over, nothing to undo, an empty column — is logged and reported to
// onRefusedEntry (the simulator fails the replay on it).
// Settings (scene values): delayAfterReplay, handTransform, the three hand times, replayAssets,
// takeOverControl. Depends on ui/views (ViewController, GameView, PopupView, IMenuOpener), presentation
// (BoardController), game (DataCenter, GameData), the event service and the localization facade.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Task.h"
#include "replay/ReplayData.h"
#include "scene/SingletonBehaviour.h"

namespace Platform {
class RectTransform;
class SceneNode;
}  // namespace Platform

namespace Stackrise {

class GameData;

class ReplayController : public SingletonBehaviour<ReplayController> {
public:
    static constexpr float kDefaultDelayAfterReplay = 2.0f;    // seconds
    static constexpr float kDefaultTimeBeforeSliding = 0.3f;   // seconds
    static constexpr float kDefaultTimeBetweenSlides = 0.2f;   // seconds
    static constexpr float kDefaultTimeBeforeDropping = 0.5f;  // seconds

    // What the controller is doing.
    enum class State { Idle, Playing, Practising };

    float delayAfterReplay = kDefaultDelayAfterReplay;    // after the last move has finished, before closing
    Platform::RectTransform* handTransform = nullptr;     // the hand; its parent's width spans the columns
    float timeBeforeSliding = kDefaultTimeBeforeSliding;  // pause after picking up
    float timeBetweenSlides = kDefaultTimeBetweenSlides;  // the hand's travel by one column
    float timeBeforeDropping = kDefaultTimeBeforeDropping;  // pause over the destination before the drop
    std::vector<ReplayData> replayAssets;                   // every replay, in the order of their numbers
    std::shared_ptr<GameData> previousGameData;             // the player's game, kept while a replay runs
    Platform::SceneNode* takeOverControl = nullptr;         // "Play from here": shown while a replay plays
    // Told of every entry the turn driver would ignore: its index in moves and why.
    std::function<void(std::size_t entry, const std::string& problem)> onRefusedEntry;

    // The replays of the scene's controller; empty when the scene has none.
    [[nodiscard]] static const std::vector<ReplayData>& Replays();
    // Starts Play(replayId) on the instance; ignored while a replay or its practice game runs, or for a
    // number that is not a replay's.
    static void LoadReplay(int replayId);

    // Frame tasks (LoadReplay starts Play, Play starts ShowComments).
    Platform::Task Play(int replayId);
    Platform::Task ShowComments(ReplayData replayData);
    // Ends the replay (or its practice game): its tasks stop, the menu opens in Replay mode and the
    // player's game is current again. Nothing while idle.
    void Close();
    // Takes the replay over: a practice game from the board as it stands. Nothing unless a replay plays.
    void PlayFromHere();

    [[nodiscard]] State CurrentState() const { return _state; }
    // The number of the replay playing or taken over; -1 while idle.
    [[nodiscard]] int CurrentReplay() const { return _state == State::Idle ? -1 : _replayId; }
    // Why the turn driver would not play entry now, or empty when it would.
    [[nodiscard]] static std::string EntryProblem(const MoveData& entry);

protected:
    void OnSingletonAwake() override;
    void OnSingletonDestroy() override;

private:
    Platform::Task StartPractice();
    Platform::Task EndPractice();
    void HandleLevelFailedEvent();
    // Checks an entry before it is played; a problem is logged and reported.
    void CheckEntry(std::size_t index, const MoveData& entry) const;
    // Raises one move's events while the hand shows it.
    Platform::Task PlayMove(const MoveData& entry, float columnSize, float handStart);
    void ShowHand(bool shown) const;
    void PlaceHand(float x) const;
    [[nodiscard]] float HandX() const;
    void ShowTakeOver(bool shown) const;

    State _state = State::Idle;
    int _replayId = -1;
    int32_t _heldColumn = -1;                 // the column the hand holds now; -1 when none
    std::shared_ptr<GameData> _practiceGame;  // the game started by PlayFromHere
};

}  // namespace Stackrise
