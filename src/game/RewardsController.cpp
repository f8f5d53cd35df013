// The rewards rules on the profile DataCenter holds; see RewardsController.h.
#include "game/RewardsController.h"

#include <algorithm>
#include <limits>

#include "game/DataCenter.h"
#include "game/GameData.h"
#include "game/PlayerData.h"
#include "game/RoundingUtils.h"

namespace Stackrise {
namespace {

constexpr int64_t kMaxInt32 = std::numeric_limits<int32_t>::max();

// A 0-line reward for an entry whose count is negative.
int64_t LinesRequired(const RewardInfo& reward) { return std::max<int32_t>(0, reward.linesRequired); }

// The raw pointer holds no share of ownership, so it is fetched anew at each use and not kept. It
// is null while no profile is loaded; callers that dereference it first go through
// HasUnlockedEverything.
PlayerData* Profile() { return DataCenter::PlayerData().get(); }

}  // namespace

int64_t RewardsController::CurrentIndex(const PlayerData& profile) {
    // The braces widen the first operand so the sum is taken in 64 bits: 2147483647 skins and 1
    // replay give 2147483648.
    return int64_t{std::max<int32_t>(0, profile.unlockedSkins)} + std::max<int32_t>(0, profile.unlockedReplays);
}

bool RewardsController::HasUnlockedEverything(const PlayerData& profile, const std::vector<RewardInfo>& list) {
    return CurrentIndex(profile) >= static_cast<int64_t>(list.size());
}

bool RewardsController::HasUnlockedEverything() const {
    const PlayerData* profile = Profile();
    // A missing profile answers true, so one false result here proves both that Profile() can be
    // dereferenced and that the current index lies inside the list.
    return profile == nullptr || HasUnlockedEverything(*profile, rewards);
}

std::optional<RewardInfo> RewardsController::CurrentReward() const {
    if (HasUnlockedEverything()) return std::nullopt;
    return rewards[static_cast<std::size_t>(CurrentIndex(*Profile()))];
}

float RewardsController::ProgressFraction() const {
    const auto reward = CurrentReward();
    if (!reward) return 0.0f;
    const int64_t required = LinesRequired(*reward);
    const int64_t progress = std::max<int32_t>(0, Profile()->currentRewardProgress);
    // This test also catches a 0-line reward (0 >= 0), keeping the division below from a zero
    // divisor.
    if (progress >= required) return 1.0f;
    return static_cast<float>(static_cast<double>(progress) / static_cast<double>(required));
}

int32_t RewardsController::RemainingLines() const {
    const auto reward = CurrentReward();
    if (!reward) return 0;
    const int64_t remaining = LinesRequired(*reward) - std::max<int32_t>(0, Profile()->currentRewardProgress);
    return static_cast<int32_t>(std::clamp<int64_t>(remaining, 0, kMaxInt32));
}

// Replaces any crediting still under way, dropping its uncredited lines. An uncounted game still
// starts one, with gained 0, so IsCrediting and IsCreditDone are both true.
void RewardsController::BeginCredit(const GameData* game, int32_t skinCount, int32_t replayCount) {
    Credit credit;
    if (game != nullptr && !game->IsTutorial()) credit.gained = std::max<int32_t>(0, game->LinesCleared());
    credit.skinCount = std::max<int32_t>(0, skinCount);
    credit.replayCount = std::max<int32_t>(0, replayCount);
    _credit = credit;
}

bool RewardsController::IsCreditDone() const { return !_credit || _credit->credited >= _credit->gained; }

void RewardsController::AddProgress(PlayerData& profile, int64_t lines) {
    const int64_t sum = std::max<int32_t>(0, profile.currentRewardProgress) + lines;
    profile.currentRewardProgress = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, kMaxInt32));
}

bool RewardsController::CreditFrame(float fraction) {
    if (!_credit) return false;
    const float blend = static_cast<float>(_credit->gained) * std::clamp(fraction, 0.0f, 1.0f);
    // A float cannot hold every large count: 16777219 becomes 16777220, so the clamp keeps the
    // target from passing gained.
    const int32_t target = std::clamp(RoundingUtils::RoundToInt(blend), 0, _credit->gained);
    // The target is a running total, so only the difference is added: with 5 lines gained,
    // fraction 0.5 gives 2 and then 1.0 gives 5, adding 3. A fraction lower than the last one
    // gives a negative delta and takes progress back.
    const int32_t delta = target - _credit->credited;
    // Recorded before the check below, so IsCreditDone still becomes true when no reward can take
    // the lines.
    _credit->credited = target;
    // With nothing left to earn (or no profile) the lines go nowhere; the animation stops on its own.
    if (HasUnlockedEverything()) return false;
    PlayerData& profile = *Profile();
    AddProgress(profile, delta);
    return profile.currentRewardProgress >= LinesRequired(*CurrentReward());
}

std::optional<RewardUnlock> RewardsController::Unlock() {
    if (HasUnlockedEverything()) return std::nullopt;
    PlayerData& profile = *Profile();
    // Read before a count is raised, since raising one moves the current index to the next entry.
    const RewardType type = CurrentReward()->type;
    const int32_t skinCount = _credit ? _credit->skinCount : 0;
    const int32_t replayCount = _credit ? _credit->replayCount : 0;
    // Progress is cleared even when the entry turns out to have no item left to unlock.
    profile.currentRewardProgress = 0;
    // A negative stored count reads as 0, so the number unlocked always names an existing item.
    const int32_t skinNumber = std::max<int32_t>(0, profile.unlockedSkins);
    const int32_t replayNumber = std::max<int32_t>(0, profile.unlockedReplays);
    if (type == RewardType::Skin && skinNumber < skinCount) {
        profile.unlockedSkins = skinNumber + 1;
        return RewardUnlock{RewardType::Skin, skinNumber};
    }
    if (type == RewardType::Replay && replayNumber < replayCount) {
        profile.unlockedReplays = replayNumber + 1;
        return RewardUnlock{RewardType::Replay, replayNumber};
    }
    return std::nullopt;
}

std::vector<RewardUnlock> RewardsController::CreditRemaining() {
    std::vector<RewardUnlock> unlocks;
    if (!_credit) return unlocks;
    // With 20 lines gained, progress 5 and rewards needing 12 then 30, the first pass takes 7 and
    // unlocks; the second takes the other 13 and stops with progress 13.
    while (_credit->credited < _credit->gained && !HasUnlockedEverything()) {
        PlayerData& profile = *Profile();
        const int64_t progress = std::max<int32_t>(0, profile.currentRewardProgress);
        const int64_t need = std::max<int64_t>(0, LinesRequired(*CurrentReward()) - progress);
        const int32_t take = static_cast<int32_t>(std::min<int64_t>(need, _credit->gained - _credit->credited));
        AddProgress(profile, take);
        _credit->credited += take;
        if (take < need) break;  // the lines ran out before the reward
        // An entry that unlocks nothing but needs lines stays current and is filled again from 0,
        // until the lines run out.
        if (auto unlocked = Unlock()) {
            unlocks.push_back(*unlocked);
        } else if (take == 0) {
            break;  // a 0-line entry that unlocks nothing would stay current for ever
        }
    }
    // Ending the crediting here makes a repeated call, such as quit after pause, return at once
    // without crediting the lines twice.
    _credit.reset();
    return unlocks;
}

void RewardsController::OnApplicationPause(bool paused) {
    if (paused) CreditRemaining();
}

void RewardsController::OnApplicationQuit() { CreditRemaining(); }

}  // namespace Stackrise
