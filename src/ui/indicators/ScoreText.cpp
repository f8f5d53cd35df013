// The score label; see ScoreText.h.
#include "ui/indicators/ScoreText.h"

#include "events/DataEvents.h"
#include "events/EventDispatcher.h"
#include "events/TurnEvents.h"
#include "game/DataCenter.h"
#include "game/FormatUtils.h"
#include "game/GameData.h"
#include "localization/Localization.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/core/ui/Text.h"

namespace Stackrise {

using Nuvik::EventsService::EventDispatcher;
using Nuvik::EventsService::GameDataLoadedEvent;
using Nuvik::EventsService::ScoreUpdateEvent;
using Nuvik::Localization::CultureDefinition;
using Nuvik::Localization::Localization;

namespace {

// The uncounted game's word in the current culture; the key itself where no loc file has it.
std::string UncountedText() {
    std::string text;
    return Localization::TryGetString(ScoreText::kUncountedText, text) ? text : ScoreText::kUncountedText;
}

}  // namespace

void ScoreText::OnEnable() {
    SetScore();
    EventDispatcher::RegisterEventHandler<GameDataLoadedEvent>(this, &ScoreText::HandleGameDataLoadedEvent);
    EventDispatcher::RegisterEventHandler<ScoreUpdateEvent>(this, &ScoreText::HandleScoreUpdateEvent);
    // Only the uncounted game's word depends on the culture; a counted score is left to its count-up.
    // Subscribed once and kept while hidden (each subscription copies the event's handler list, and the
    // game view is hidden and shown again at every start): a hidden label ignores the change, its next
    // showing sets the score anyway.
    if (localeHandler == 0) {
        localeHandler = Localization::LocaleChanged.Subscribe([this](const CultureDefinition&) {
            if (!IsActiveAndEnabled()) return;
            const auto game = DataCenter::GameData();
            if (game != nullptr && game->IsTutorial()) SetScore();
        });
    }
}

void ScoreText::OnDisable() {
    EventDispatcher::UnregisterEventHandler<GameDataLoadedEvent>(static_cast<const void*>(this));
    EventDispatcher::UnregisterEventHandler<ScoreUpdateEvent>(static_cast<const void*>(this));
}

void ScoreText::OnDestroy() {
    UnsubscribeLocale();
}

ScoreText::~ScoreText() {
    UnsubscribeLocale();  // released without OnDestroy (the scene torn down at exit)
}

void ScoreText::UnsubscribeLocale() {
    if (localeHandler == 0) return;
    Localization::LocaleChanged.Unsubscribe(localeHandler);
    localeHandler = 0;
}

void ScoreText::ListFirstStrings() {
    if (scoreText != nullptr) scoreText->SetExpectedTexts({UncountedText(), FormatUtils::GroupedInteger(0)});
}

void ScoreText::Show(int32_t score) {
    if (scoreText != nullptr) scoreText->SetText(FormatUtils::GroupedInteger(score));
}

void ScoreText::SetScore() {
    const auto game = DataCenter::GameData();
    if (game == nullptr) {
        if (scoreText != nullptr) scoreText->SetText("");
        return;
    }
    if (game->IsTutorial()) {
        if (scoreText != nullptr) scoreText->SetText(UncountedText());
        return;
    }
    currentScore = game->score;
    Show(currentScore);
}

void ScoreText::HandleGameDataLoadedEvent() {
    // A count-up of the previous game must not run on into the new one.
    StopTask(updateScoreRoutine);
    updateScoreRoutine.Reset();
    SetScore();
}

void ScoreText::HandleScoreUpdateEvent() {
    if (!Node().ActiveInHierarchy()) return;
    const auto game = DataCenter::GameData();
    if (game == nullptr || game->IsTutorial()) return;
    StopTask(updateScoreRoutine);
    updateScoreRoutine = StartTask(CountUp());
}

Platform::Task ScoreText::CountUp() {
    const double start = currentScore;
    float t = 0.0f;
    while (t < scoreUpdateTime) {
        const auto game = DataCenter::GameData();
        if (game == nullptr) break;
        const double blend = Platform::Clamp01(t / scoreUpdateTime);
        // Truncated toward zero, as the label never shows a value the score has not reached.
        currentScore = static_cast<int32_t>(start + (static_cast<double>(game->score) - start) * blend);
        Show(currentScore);
        co_await Platform::WaitFrame{};
        t += Platform::Time::DeltaTime();
    }
    SetScore();
}

}  // namespace Stackrise
