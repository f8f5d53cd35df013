// The in-game header; see GameHeader.h.
#include "app/GameHeader.h"

#include "events/DataEvents.h"
#include "events/EventDispatcher.h"
#include "events/TurnEvents.h"
#include "game/DataCenter.h"
#include "game/FormatUtils.h"
#include "platform/core/ui/Text.h"

namespace Stackrise {

using namespace Nuvik::EventsService;

// The direct call at the end fills the texts at once, since events sent before this point never
// reached these handlers.
void GameHeader::Awake() {
    EventDispatcher::RegisterEventHandler<GameDataLoadedEvent>(this, &GameHeader::RefreshScore);
    EventDispatcher::RegisterEventHandler<ScoreUpdateEvent>(this, &GameHeader::RefreshScore);
    EventDispatcher::RegisterEventHandler<ComboFactorUpdateEvent>(this, &GameHeader::RefreshScore);
    RefreshScore();
}

// Handlers are found by the pointer they were registered with, so each registration in Awake needs
// its counterpart here; a leftover one would call into a destroyed header.
void GameHeader::OnDestroy() {
    const void* target = this;
    EventDispatcher::UnregisterEventHandler<GameDataLoadedEvent>(target);
    EventDispatcher::UnregisterEventHandler<ScoreUpdateEvent>(target);
    EventDispatcher::UnregisterEventHandler<ComboFactorUpdateEvent>(target);
}

void GameHeader::Update() {
    RefreshTime();
}

// Without a game the header shows a score of 0 and a factor of 1. A text that is not set is
// skipped.
void GameHeader::RefreshScore() {
    const auto game = DataCenter::GameData();
    if (scoreText != nullptr) scoreText->SetText(FormatUtils::GroupedInteger(game ? game->score : 0));
    if (comboText != nullptr) comboText->SetText(FormatUtils::Multiplier(game ? game->comboFactor : 1));
}

// Turns elapsed time into time left: a matchTime of 120 with a gameTime of 45 gives 75.
void GameHeader::RefreshTime() {
    const auto game = DataCenter::GameData();
    if (timeText != nullptr)
        timeText->SetText(DataCenter::TimeAttackString(game ? game->matchTime - game->gameTime : 0.0f));
}

}  // namespace Stackrise
