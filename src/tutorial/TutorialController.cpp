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
#include <string_view>
#include <utility>
#include <vector>

namespace Stackrise {

using Nuvik::EventsService::EventDispatcher;
using Nuvik::EventsService::GameDataLoadedEvent;
using Nuvik::EventsService::ScoreUpdateEvent;
using Nuvik::EventsService::UndoStartEvent;

// Both localization callbacks only raise a flag, because they may run on another thread; the
// strings themselves are looked up later, in TextOf. The callbacks capture this, so everything
// registered here has to be undone in OnDestroy.
void TutorialController::Awake() {
    _localeHandler = Nuvik::Localization::Localization::LocaleChanged.Subscribe(
        [this](const Nuvik::Localization::CultureDefinition&) { _textsStale = true; });
    _entriesHandler = Nuvik::Localization::Localization::EntriesChanged.Subscribe(
        [this](const std::vector<std::string>&) { _textsStale = true; });
    EventDispatcher::RegisterEventHandler<GameDataLoadedEvent>(
        this, &TutorialController::HandleGameDataLoadedEvent);
    EventDispatcher::RegisterEventHandler<ScoreUpdateEvent>(this,
                                                            &TutorialController::HandleScoreUpdateEvent);
    EventDispatcher::RegisterEventHandler<UndoStartEvent>(this, &TutorialController::HandleUndoStartEvent);
}

void TutorialController::Start() {
    LoadTexts();
    PopupView* popup = Platform::Engine::ActiveScene().FindFirstObjectOfType<PopupView>(true);
    // The texts are already loaded at this point, so leaving early only skips announcing them to
    // the popup; Show still gets its string through TextOf.
    if (popup == nullptr || popup->bodyText == nullptr) return;
    std::vector<std::string> pending;
    for (std::size_t i = 0; i < kHints.size(); ++i) {
        // The index i serves both arrays: _texts[i] holds the string of kHints[i], so the two must
        // keep the same order.
        if (IsPending(kHints[i])) pending.push_back(_texts[i]);
    }
    popup->bodyText->SetExpectedTexts(std::move(pending));
}

void TutorialController::LoadTexts() {
    _textsStale = false;  // first: a change during the look-ups marks them stale again
    for (std::size_t i = 0; i < kHints.size(); ++i)
        _texts[i] = Nuvik::Localization::Localization::GetString(kHints[i].textKey);
    _textsLoaded = true;
}

// Reloads all the texts first if they were never loaded or a change event has marked them stale.
// The returned reference points into _texts, and a later LoadTexts overwrites the string behind
// it.
const std::string& TutorialController::TextOf(const Hint& hint) {
    if (!_textsLoaded || _textsStale) LoadTexts();
    // Compares the keys by content, not by pointer. The search stops at the last index, so a hint
    // that is not in kHints would get the last text; kSecondMove, for example, stops at i = 2.
    std::size_t i = 0;
    while (i + 1 < kHints.size() && std::string_view(kHints[i].textKey) != hint.textKey) ++i;
    return _texts[i];
}

void TutorialController::OnDestroy() {
    Nuvik::Localization::Localization::LocaleChanged.Unsubscribe(_localeHandler);
    Nuvik::Localization::Localization::EntriesChanged.Unsubscribe(_entriesHandler);
    // The dispatcher's handlers are removed by this object's address, the same object that Awake
    // passed when registering them.
    const void* target = static_cast<const void*>(this);
    EventDispatcher::UnregisterEventHandler<GameDataLoadedEvent>(target);
    EventDispatcher::UnregisterEventHandler<ScoreUpdateEvent>(target);
    EventDispatcher::UnregisterEventHandler<UndoStartEvent>(target);
}

// An absent key reads as notShown, so a fresh installation has every hint pending. Any other
// stored value counts as shown: for kUndo, 0 or no value is pending and 1 is not.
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

// At most one hint opens per event. The first event shows kFirstMove and Show stores 0 for it, so
// the next event falls through to kSecondMove; after that neither is pending and nothing opens.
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
                TextOf(hint),
                [] {
                    // The controller is fetched again when the player answers, since the one that
                    // opened the popup may be gone by then.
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
