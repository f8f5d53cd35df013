// The game timer label and meter; see GameTimerUI.h.
#include "ui/indicators/GameTimerUI.h"

#include "board/StaticData.h"
#include "events/DataEvents.h"
#include "events/EventDispatcher.h"
#include "game/DataCenter.h"
#include "game/GameData.h"
#include "platform/core/ui/Text.h"
#include "ui/indicators/ValueBarController.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace Stackrise {

using Nuvik::EventsService::EventDispatcher;
using Nuvik::EventsService::GameDataLoadedEvent;

void GameTimerUI::Start() {
    ListTimesItCanShow();
    _started = true;
    _timerTask = StartTask(TimerLoop());
}

void GameTimerUI::ListTimesItCanShow() {
    if (timerText != nullptr) {
        // The longest a game can run: the current one's limit, the player's games' (the static data,
        // perhaps not loaded yet: then its default), a new record's.
        const auto game = DataCenter::GameData();
        const auto limits = DataCenter::StaticData();
        const float longest = std::max({game != nullptr ? game->matchTime : 0.0f, GameData::kDefaultMatchTime,
                                        static_cast<float>(limits != nullptr ? limits->GameTime
                                                                             : StaticData{}.GameTime)});
        const int seconds = static_cast<int>(std::ceil(longest));
        // Start lists them again for the game it finds: the 121 strings of a two-minute game are made
        // only when that changes the list (the frame it starts in need not build them once more).
        if (seconds == _listedSeconds) return;
        _listedSeconds = seconds;
        std::vector<std::string> times;
        for (int second = 0; second <= seconds; ++second) times.push_back(DataCenter::TimeAttackString(second));
        timerText->SetExpectedTexts(std::move(times));
    }
}

void GameTimerUI::OnEnable() {
    ShowTimeNow();
    EventDispatcher::RegisterEventHandler<GameDataLoadedEvent>(this, &GameTimerUI::ShowTimeNow);
    // Deactivation stopped the task; the timer is meant to run for the whole run of the application.
    if (_started && !_timerTask.Running()) _timerTask = StartTask(TimerLoop());
}

void GameTimerUI::OnDisable() {
    EventDispatcher::UnregisterEventHandler<GameDataLoadedEvent>(static_cast<const void*>(this));
}

void GameTimerUI::ShowTimeNow() {
    if (DataCenter::PlayerData() != nullptr) UpdateTimer();
}

void GameTimerUI::UpdateTimer() {
    const auto game = DataCenter::GameData();
    if (game == nullptr) return;
    _shownLimit = game->matchTime;
    const float remaining = game->matchTime - game->gameTime;  // seconds
    if (timerText != nullptr) timerText->SetText(DataCenter::TimeAttackString(remaining));
    if (valueBarController != nullptr && game->matchTime > 0.0f)
        valueBarController->SetValue(remaining / game->matchTime);
}

void GameTimerUI::Update() {
    const auto game = DataCenter::GameData();
    if (game != nullptr && game->matchTime != _shownLimit && DataCenter::PlayerData() != nullptr) UpdateTimer();
}

Platform::Task GameTimerUI::TimerLoop() {
    const Platform::WaitSeconds refresh{kRefreshInterval};
    for (;;) {
        if (DataCenter::PlayerData() != nullptr && DataCenter::GameData() != nullptr) {
            UpdateTimer();
            co_await refresh;
        } else {
            co_await Platform::WaitFrame{};
        }
    }
}

}  // namespace Stackrise
