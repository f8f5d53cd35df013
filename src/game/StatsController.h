// StatsController: keeps the profile's lifetime statistics in step with the counted games and sends one
// "Game" analytics event when a counted game ends. A plain scene component that lives for the whole run
// and only reacts: to UndoStartEvent, EndOfTurnEvent and LevelFailedEvent (registered in that order when
// it wakes, removed when it is destroyed) and to the application being paused, which counts an
// intermission of the running counted game. Games with IsTutorial (the title's automatic game, replays)
// are never counted. Depends on the event service, DataCenter's records and platform/core (Analytics,
// log, the component lifecycle).
//
// The "Game" event's parameters, in this order: "lines" (GameData.lineNumber), "score", "undos",
// "gameSeconds" (gameTime rounded halves to even), "maxCombo" and "avgCombo" (over the move log, only
// when it has entries), "skin", "gamesPlayed" (this game included), "revenue".
#pragma once

#include "platform/core/Analytics.h"
#include "platform/core/Component.h"

namespace Stackrise {

class GameData;
class PlayerData;

class StatsController : public Platform::Behaviour {
public:
    static constexpr const char* kGameEvent = "Game";

    // An undo starts: one more undo in the profile for a counted game.
    void HandleUndoEvent();
    // A turn ended with a new line: the profile's high score, highest combo and lines for a counted game.
    void HandleEndOfTurnEvent();
    // The game ended: for a counted game the profile takes the final score and is saved, then the "Game"
    // event is sent.
    void HandleLevelFailedEvent();

    // The "Game" event's parameters for a game that ended and the profile that already counts it.
    [[nodiscard]] static Platform::Analytics::Parameters GameEventParameters(const GameData& game,
                                                                             const PlayerData& profile);

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
};

}  // namespace Stackrise
