// RewardsController: the rewards list, which reward is current, and the rules that credit a counted
// game's cleared lines toward it and unlock rewards in order. The rewards panel's end-game animation
// drives the crediting frame by frame (BeginCredit, CreditFrame, Unlock); whoever stops it early, and
// the application's pause and quit, finish it at once with CreditRemaining so that no line is lost
// before the profile is saved. The profile (DataCenter's PlayerData) holds the progress and the numbers
// of unlocked skins and replays; the index of the current reward is unlockedSkins + unlockedReplays,
// so entry 0 (the starting skin) is never current.
//
// Stored counts are untrusted: negative counts read as 0, the index is summed in 64 bits (two huge
// counts mean "everything unlocked", never a wrapped index), progress is added with saturation, and an
// entry with a negative linesRequired counts as 0 lines. Depends on the scene singleton base,
// DataCenter's records and RewardInfo.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "game/RewardInfo.h"
#include "scene/SingletonBehaviour.h"

namespace Stackrise {

class GameData;
class PlayerData;

// What one unlock gave: the skin or replay number now owned.
struct RewardUnlock {
    RewardType type = RewardType::Skin;
    int32_t number = 0;
    friend bool operator==(const RewardUnlock&, const RewardUnlock&) = default;
};

class RewardsController : public SingletonBehaviour<RewardsController> {
public:
    std::vector<RewardInfo> rewards;  // set in the scene (normally RewardInfo::LoadList())

    // --- The current reward, for the profile DataCenter holds (no profile: nothing to earn). ---
    [[nodiscard]] bool HasUnlockedEverything() const;
    // The entry at the current index; none once everything is unlocked.
    [[nodiscard]] std::optional<RewardInfo> CurrentReward() const;
    // Bar fill: progress / linesRequired held within 0 and 1 (1 for a 0-line reward; 0 with no reward).
    [[nodiscard]] float ProgressFraction() const;
    // Lines still to credit: max(0, linesRequired - progress); 0 with no reward.
    [[nodiscard]] int32_t RemainingLines() const;

    // The same for a given profile and list.
    [[nodiscard]] static int64_t CurrentIndex(const PlayerData& profile);
    [[nodiscard]] static bool HasUnlockedEverything(const PlayerData& profile, const std::vector<RewardInfo>& list);

    // --- Crediting one ended game. ---
    // Starts crediting the game: its LinesCleared for a counted game, nothing for an uncounted one (the
    // title's automatic game, replays, practice) or when there is no game. skinCount and replayCount
    // are the numbers of skins and replays that exist; an unlock never goes beyond them.
    void BeginCredit(const GameData* game, int32_t skinCount, int32_t replayCount);
    [[nodiscard]] bool IsCrediting() const { return _credit.has_value(); }
    // True when every line of the game has been credited (or none is being credited).
    [[nodiscard]] bool IsCreditDone() const;
    [[nodiscard]] int32_t GainedLines() const { return _credit ? _credit->gained : 0; }
    [[nodiscard]] int32_t CreditedLines() const { return _credit ? _credit->credited : 0; }

    // One frame of the bar: credited becomes round-half-even(gained x fraction), fraction held within 0
    // and 1, and the difference is added to the progress. True when the current reward is reached,
    // so the caller unlocks it (Unlock) before the next frame.
    bool CreditFrame(float fraction);

    // Unlocks the current reward: progress back to 0 (lines of the same frame beyond linesRequired are
    // not carried over); a Skin entry unlocks skin number unlockedSkins while skins remain, a Replay
    // entry replay number unlockedReplays while replays remain; otherwise nothing (the entry stays
    // current). Uses the counts given to BeginCredit (0 and 0 when none was begun).
    std::optional<RewardUnlock> Unlock();

    // Credits at once every line not yet credited, unlocking in order with lines carried over (as the
    // animation does at one line per frame), and ends the crediting. The unlocks, in order.
    std::vector<RewardUnlock> CreditRemaining();
    // Forgets the crediting (after the animation has credited everything).
    void EndCredit() { _credit.reset(); }

protected:
    // Paused or quitting during the animation: the rest is credited before the profile is saved.
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    struct Credit {
        int32_t gained = 0;
        int32_t credited = 0;
        int32_t skinCount = 0;
        int32_t replayCount = 0;
    };

    // Adds lines to the profile's progress, saturating; a negative stored progress counts from 0.
    static void AddProgress(PlayerData& profile, int64_t lines);

    std::optional<Credit> _credit;
};

}  // namespace Stackrise
