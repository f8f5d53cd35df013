// StatsController: the statistics of counted games and the end-of-game analytics event.
#include "game/StatsController.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

#include "events/EventDispatcher.h"
#include "events/TurnEvents.h"
#include "events/UndoEvents.h"
#include "game/DataCenter.h"
#include "game/GameData.h"
#include "game/PlayerData.h"
#include "game/RoundingUtils.h"
#include "platform/core/Log.h"

namespace Stackrise {

using Nuvik::EventsService::EndOfTurnEvent;
using Nuvik::EventsService::EventDispatcher;
using Nuvik::EventsService::LevelFailedEvent;
using Nuvik::EventsService::UndoStartEvent;

namespace {

// The running game when it counts; null for no game or an uncounted one.
std::shared_ptr<GameData> CountedGame() {
    auto game = DataCenter::GameData();
    if (!game || game->IsTutorial()) return nullptr;
    return game;
}

// The profile, or null with a warning naming what was not counted (the profile is loaded at start-up,
// before any game, so this only happens in a scene assembled without it).
std::shared_ptr<PlayerData> Profile(const char* what) {
    auto profile = DataCenter::PlayerData();
    if (!profile) Platform::Log::Warning(std::string("STATS: no profile loaded -> ") + what + " not counted");
    return profile;
}

}  // namespace

void StatsController::Awake() {
    EventDispatcher::RegisterEventHandler<UndoStartEvent>(this, &StatsController::HandleUndoEvent);
    EventDispatcher::RegisterEventHandler<EndOfTurnEvent>(this, &StatsController::HandleEndOfTurnEvent);
    EventDispatcher::RegisterEventHandler<LevelFailedEvent>(this, &StatsController::HandleLevelFailedEvent);
}

void StatsController::OnDestroy() {
    // The dispatcher outlives scenes; handlers left behind would call a destroyed component.
    const void* target = static_cast<const void*>(this);
    EventDispatcher::UnregisterEventHandler<UndoStartEvent>(target);
    EventDispatcher::UnregisterEventHandler<EndOfTurnEvent>(target);
    EventDispatcher::UnregisterEventHandler<LevelFailedEvent>(target);
}

void StatsController::HandleUndoEvent() {
    if (!CountedGame()) return;
    if (const auto profile = Profile("undo")) profile->HandleUndoEvent();
}

void StatsController::HandleEndOfTurnEvent() {
    if (!CountedGame()) return;
    if (const auto profile = Profile("turn")) profile->HandleEndOfTurnEvent();
}

void StatsController::HandleLevelFailedEvent() {
    const auto game = CountedGame();
    if (!game) return;
    const auto profile = Profile("game");
    if (!profile) return;
    profile->HandleLevelFailedEvent();  // saves the profile
    (void)Platform::Analytics::CustomEvent(kGameEvent, GameEventParameters(*game, *profile));
}

void StatsController::OnApplicationPause(bool paused) {
    if (!paused) return;
    if (const auto game = CountedGame(); game && game->intermissions < std::numeric_limits<int32_t>::max())
        ++game->intermissions;
}

Platform::Analytics::Parameters StatsController::GameEventParameters(const GameData& game,
                                                                     const PlayerData& profile) {
    Platform::Analytics::Parameters parameters;
    parameters.emplace_back("lines", game.lineNumber);
    parameters.emplace_back("score", game.score);
    parameters.emplace_back("undos", game.undosUsed);
    parameters.emplace_back("gameSeconds", RoundingUtils::RoundToInt(game.gameTime));
    if (!game.moves.empty()) {
        // Every entry of the log takes part, undo and pass entries included.
        int32_t maxCombo = std::numeric_limits<int32_t>::min();
        int64_t comboSum = 0;
        for (const MoveData& move : game.moves) {
            maxCombo = std::max(maxCombo, move.combo);
            comboSum += move.combo;
        }
        parameters.emplace_back("maxCombo", maxCombo);
        parameters.emplace_back("avgCombo",
                                static_cast<double>(comboSum) / static_cast<double>(game.moves.size()));
    }
    parameters.emplace_back("skin", profile.skinId);
    parameters.emplace_back("gamesPlayed", profile.statsData.totalGames);
    parameters.emplace_back("revenue", game.revenue);
    return parameters;
}

}  // namespace Stackrise
