// The rewards tab and its animations; see RewardsPanel.h.
#include "ui/menu/RewardsPanel.h"

#include <algorithm>

#include "events/DataEvents.h"
#include "events/EventDispatcher.h"
#include "game/DataCenter.h"
#include "game/RewardsController.h"
#include "localization/Localization.h"
#include "localization/LocalizationUtils.h"
#include "platform/core/Log.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneNode.h"
#include "platform/core/Templates.h"
#include "platform/core/Time.h"
#include "platform/core/ui/Text.h"
#include "platform/core/ui/UIImage.h"
#include "replay/ReplayController.h"
#include "skins/SkinsController.h"

namespace Stackrise {
namespace {

using Nuvik::EventsService::EventDispatcher;
using Nuvik::EventsService::SkinModifiedEvent;

constexpr float kListRefreshDelay = 0.5f;  // seconds from an unlock to the lists' refresh
constexpr float kEmptyBarAlpha = 0.3f;     // 0..1: the bar's background under the fills

// A bar fill's width is its right anchor: anchors (0, 0) to (fraction, 1).
void SetFill(Platform::UIImage* fill, float fraction) {
    Platform::RectTransform* rect = fill != nullptr ? fill->Node().GetRectTransform() : nullptr;
    if (rect == nullptr) return;
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({std::clamp(fraction, 0.0f, 1.0f), 1.0f});
}

RewardsController* Rewards() { return RewardsController::Exists() ? RewardsController::Instance() : nullptr; }

// Credits what an interrupted animation left, so no line of the game is lost.
struct CreditOnStop {
    ~CreditOnStop() {
        if (RewardsController* rewards = Rewards(); rewards != nullptr && rewards->IsCrediting())
            rewards->CreditRemaining();
    }
};

// Removes the cloud of an unlock when its animation ends or is stopped.
struct CloudOnStage {
    Platform::NodeRef cloud;
    ~CloudOnStage() {
        if (Platform::SceneNode* node = cloud.Get()) Platform::Destroy(node);
    }
};

}  // namespace

int32_t RewardsPanel::SkinCount() { return SkinsController::SkinCount(); }

int32_t RewardsPanel::ReplayCount() { return static_cast<int32_t>(ReplayController::Replays().size()); }

void RewardsPanel::Awake() {
    EventDispatcher::RegisterEventHandler<SkinModifiedEvent>(this, &RewardsPanel::HandleSkinModifiedEvent);
    HandleSkinModifiedEvent();
}

void RewardsPanel::OnDestroy() {
    EventDispatcher::UnregisterEventHandler<SkinModifiedEvent>(static_cast<const void*>(this));
}

void RewardsPanel::HandleSkinModifiedEvent() {
    const auto colors = SkinsController::SkinColors();
    if (colors == nullptr) return;
    if (fillBackground != nullptr) {
        // Dimmed: the empty part of the bar must not read as filled.
        Platform::Color empty = colors->mainGradient.Evaluate(1.0f);
        empty.a *= kEmptyBarAlpha;
        fillBackground->SetColor(empty);
    }
    if (fillGained != nullptr) fillGained->SetColor(colors->mainGradient.Evaluate(0.5f));
    if (fillCurrent != nullptr) fillCurrent->SetColor(colors->mainGradient.Evaluate(0.0f));
}

void RewardsPanel::OnEnable() {
    RewardsController* rewards = Rewards();
    if (rewards == nullptr || rewards->HasUnlockedEverything()) {
        if (progressPanel != nullptr) progressPanel->SetActive(false);
        return;
    }
    if (progressPanel != nullptr) progressPanel->SetActive(true);
    SetFill(fillCurrent, rewards->ProgressFraction());
    SetFill(fillGained, 0.0f);
    UpdateRemainingMovesText();
}

void RewardsPanel::UpdateRemainingMovesText() {
    RewardsController* rewards = Rewards();
    if (unlockText == nullptr || rewards == nullptr) return;
    const std::string format = Nuvik::Localization::Localization::GetString("REWARDS_REMAINING");
    const std::string args[] = {std::to_string(rewards->RemainingLines())};
    try {
        unlockText->SetText(Nuvik::Localization::LocalizationUtils::FormatComposite(format, args));
    } catch (const Nuvik::Localization::FormatError&) {
        // A translation with a broken placeholder still shows the count.
        Platform::Log::Warning("MENU: \"REWARDS_REMAINING\" is not a format with {0} -> the count alone");
        unlockText->SetText(args[0]);
    }
}

void RewardsPanel::ShowGained() {
    if (RewardsController* rewards = Rewards()) SetFill(fillGained, rewards->ProgressFraction());
    UpdateRemainingMovesText();
}

void RewardsPanel::EmptyBars() {
    SetFill(fillCurrent, 0.0f);
    SetFill(fillGained, 0.0f);
}

Platform::Task RewardsPanel::ShowEndGameAnimation() {
    RewardsController* rewards = Rewards();
    if (rewards == nullptr || rewards->HasUnlockedEverything()) co_return;
    // Begun before the first wait: a pause or quit from here on credits the game's lines at once.
    rewards->BeginCredit(DataCenter::GameData().get(), SkinCount(), ReplayCount());
    const CreditOnStop creditOnStop;
    co_await Platform::WaitSeconds{startAnimationTime};
    float elapsed = 0.0f;  // seconds of crediting
    for (;;) {
        rewards = Rewards();
        // Finished elsewhere (paused or quitting credits everything at once): show the result.
        if (rewards == nullptr || !rewards->IsCrediting()) {
            OnEnable();
            co_return;
        }
        if (rewards->IsCreditDone()) {
            rewards->EndCredit();
            co_await Platform::WaitSeconds{endAnimationTime};
            co_return;
        }
        const float fraction = increaseProgressBarTime > 0.0f ? elapsed / increaseProgressBarTime : 1.0f;
        const bool reached = rewards->CreditFrame(fraction);
        ShowGained();
        co_await Platform::WaitFrame{};
        if (reached) {
            co_await StartTask(ShowUnlockAnimation());
            rewards = Rewards();
            if (rewards == nullptr || rewards->HasUnlockedEverything()) {
                if (rewards != nullptr) rewards->EndCredit();
                if (progressPanel != nullptr) progressPanel->SetActive(false);
                co_await Platform::WaitSeconds{endAnimationTime};
                co_return;
            }
            EmptyBars();
        }
        elapsed += Platform::Time::DeltaTime();
    }
}

void RewardsPanel::ShowUnlocked(const RewardUnlock& unlock) {
    const bool skin = unlock.type == RewardType::Skin;
    if (unlockText != nullptr)
        unlockText->SetText(Nuvik::Localization::Localization::GetString(skin ? "SKINS_UNLOCKED" : "TIPS_UNLOCKED"));
    if (unlockIcon == nullptr) return;
    const auto number = static_cast<std::size_t>(unlock.number);
    if (skin) {
        const auto icons = SkinsController::SkinIcons();
        if (number < icons.size()) unlockIcon->SetSprite(icons[number]);
    } else {
        const auto& replays = ReplayController::Replays();
        if (number < replays.size()) unlockIcon->SetSprite(replays[number].icon);
    }
}

Platform::Task RewardsPanel::ShowUnlockAnimation() {
    RewardsController* rewards = Rewards();
    if (rewards == nullptr) co_return;
    // An entry with nothing left of its kind resets the progress and unlocks nothing: text and icon stay.
    if (const auto unlocked = rewards->Unlock()) ShowUnlocked(*unlocked);
    CloudOnStage stage;
    if (unlockIcon != nullptr && !skinCloudFX.empty())
        stage.cloud = Platform::Templates::Instantiate(skinCloudFX, &unlockIcon->Node());
    co_await Platform::WaitSeconds{kListRefreshDelay};
    // Off and on: the skin toggles and replay buttons refresh from the new counts.
    for (Platform::SceneNode* list : {skinsPanel, replaysPanel}) {
        if (list == nullptr) continue;
        list->SetActive(false);
        list->SetActive(true);
    }
    co_await Platform::WaitSeconds{unlockWaitTime};
    if (unlockIcon != nullptr) unlockIcon->SetSprite(lockedSprite);
}

}  // namespace Stackrise
