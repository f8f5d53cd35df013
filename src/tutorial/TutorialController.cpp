// The first-game hints; see TutorialController.h.
#include "tutorial/TutorialController.h"

#include "events/DataEvents.h"
#include "events/EventDispatcher.h"
#include "events/TurnEvents.h"
#include "events/UndoEvents.h"
#include "game/DataCenter.h"
#include "game/GameData.h"
#include "game/PlayerData.h"
#include "localization/Localization.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/StoredSettings.h"
#include "platform/core/ui/Text.h"
#include "ui/views/PopupView.h"
#include "ui/views/ViewController.h"

#include <string>
#include <utility>
#include <vector>

namespace Stackrise {

using Nuvik::EventsService::EventDispatcher;
using Nuvik::EventsService::GameDataLoadedEvent;
using Nuvik::EventsService::ScoreUpdateEvent;
using Nuvik::EventsService::UndoStartEvent;

void TutorialController::Awake() {
    EventDispatcher::RegisterEventHandler<GameDataLoadedEvent>(
        this, &TutorialController::HandleGameDataLoadedEvent);
    EventDispatcher::RegisterEventHandler<ScoreUpdateEvent>(this,
                                                            &TutorialController::HandleScoreUpdateEvent);
    EventDispatcher::RegisterEventHandler<UndoStartEvent>(this, &TutorialController::HandleUndoStartEvent);
}

void TutorialController::Start() {
    PopupView* popup = Platform::Engine::ActiveScene().FindFirstObjectOfType<PopupView>(true);
    if (popup == nullptr || popup->bodyText == nullptr) return;
    std::vector<std::string> pending;
    for (const Hint& hint : kHints) {
        if (IsPending(hint)) pending.push_back(Nuvik::Localization::Localization::GetString(hint.textKey));
    }
    popup->bodyText->SetExpectedTexts(std::move(pending));
}

void TutorialController::OnDestroy() {
    const void* target = static_cast<const void*>(this);
    EventDispatcher::UnregisterEventHandler<GameDataLoadedEvent>(target);
    EventDispatcher::UnregisterEventHandler<ScoreUpdateEvent>(target);
    EventDispatcher::UnregisterEventHandler<UndoStartEvent>(target);
}

bool TutorialController::IsPending(const Hint& hint) {
    return Platform::StoredSettings::GetInt(hint.settingsKey, hint.notShown) == hint.notShown;
}

bool TutorialController::HintsApply() {
    const auto profile = DataCenter::PlayerData();
    const auto game = DataCenter::GameData();
    return profile != nullptr && profile->isNewPlayer && game != nullptr && !game->IsTutorial();
}

void TutorialController::HandleGameDataLoadedEvent() {
    if (HintsApply() && IsPending(kFirstGame)) Show(kFirstGame);
}

void TutorialController::HandleScoreUpdateEvent() {
    if (!HintsApply()) return;
    if (IsPending(kFirstMove))
        Show(kFirstMove);
    else if (IsPending(kSecondMove))
        Show(kSecondMove);
}

void TutorialController::HandleUndoStartEvent() {
    if (HintsApply() && IsPending(kUndo)) Show(kUndo);
}

void TutorialController::Show(const Hint& hint) {
    if (ViewController* views = ViewController::Instance()) {
        if (PopupView* popup = views->LoadView<PopupView>(true, true)) {
            popup->Init(
                Nuvik::Localization::Localization::GetString(hint.textKey),
                [] {
                    if (ViewController* open = ViewController::Instance()) open->HideTopView();
                },
                nullptr, true);
        }
    }
    // Saved at once (in the background, so the frame does not wait for the disk): a hint is shown once
    // per installation, even if the game ends before the next save.
    Platform::StoredSettings::SetInt(hint.settingsKey, hint.shown);
    Platform::StoredSettings::SaveInBackground();
}

}  // namespace Stackrise
