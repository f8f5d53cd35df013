// The combo label and meter; see ComboCounterUI.h.
#include "ui/indicators/ComboCounterUI.h"

#include "events/DataEvents.h"
#include "events/EventDispatcher.h"
#include "events/TurnEvents.h"
#include "game/DataCenter.h"
#include "game/FormatUtils.h"
#include "game/GameData.h"
#include "platform/core/ui/Text.h"
#include "ui/indicators/ValueBarController.h"

#include <string>
#include <utility>
#include <vector>

namespace Stackrise {

using Nuvik::EventsService::ComboFactorUpdateEvent;
using Nuvik::EventsService::EventDispatcher;
using Nuvik::EventsService::GameDataLoadedEvent;

// Keeps the combo label and the combo meter in step with the running game's factor. Both events
// call the same UpdateCombo, which reads the factor from DataCenter rather than from the event.
// ListMultipliersItCanShow stands apart from that path and needs comboText set before it is
// called.
void ComboCounterUI::OnEnable() {
    EventDispatcher::RegisterEventHandler<GameDataLoadedEvent>(this, &ComboCounterUI::UpdateCombo);
    EventDispatcher::RegisterEventHandler<ComboFactorUpdateEvent>(this, &ComboCounterUI::UpdateCombo);
}

void ComboCounterUI::OnDisable() {
    EventDispatcher::UnregisterEventHandler<GameDataLoadedEvent>(static_cast<const void*>(this));
    EventDispatcher::UnregisterEventHandler<ComboFactorUpdateEvent>(static_cast<const void*>(this));
}

void ComboCounterUI::ListMultipliersItCanShow() {
    if (comboText == nullptr) return;
    std::vector<std::string> multipliers;
    // Starts at 1 and includes the last factor, so ten strings are listed; a higher multiplier
    // still shows, only without having been announced.
    for (int factor = 1; factor <= kListedMultipliers; ++factor) multipliers.push_back(FormatUtils::Multiplier(factor));
    comboText->SetExpectedTexts(std::move(multipliers));
}

void ComboCounterUI::UpdateCombo() {
    const auto game = DataCenter::GameData();
    if (game == nullptr) return;
    if (comboText != nullptr) comboText->SetText(FormatUtils::Multiplier(game->comboFactor));
    // The factor itself goes in as an int, whereas GameTimerUI hands its meter a float fraction of
    // the match time.
    if (valueBarController != nullptr) valueBarController->SetValue(static_cast<int>(game->comboFactor));
}

}  // namespace Stackrise
