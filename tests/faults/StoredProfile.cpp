// The profile in a data folder; see StoredProfile.h.
#include "faults/StoredProfile.h"

#include <gtest/gtest.h>

#include "game/DataCenter.h"
#include "platform/core/StoredSettings.h"

namespace FaultTests {

using Stackrise::PlayerData;

// Gives a test a known profile, puts it into a folder's settings store, reads it back later and
// compares the two readings, so that a fault can be injected in between. Writing and reading each
// open the shared store on the folder and close it again, so no store stays open between the
// calls. The search for set-aside files looks at the folder alone and needs no store.
PlayerData SeasonedProfile() {
    PlayerData profile;
    profile.isNewPlayer = false;
    profile.musicOn = false;
    profile.skinId = 2;
    profile.currentRewardProgress = 17;
    profile.unlockedSkins = 3;
    profile.unlockedReplays = 2;
    profile.statsData.highScore = 4321;
    profile.statsData.lastScores = {310, 2870, 4321, 1200};
    profile.statsData.highestCombo = 6;
    profile.statsData.totalMinutes = 95;
    profile.statsData.totalGames = 41;
    profile.statsData.totalLines = 1650;
    profile.statsData.totalUndos = 77;
    return profile;
}

void WriteProfile(const std::filesystem::path& folder, const PlayerData& profile) {
    Platform::StoredSettings::Open(folder);
    Platform::StoredSettings::SetString(Stackrise::DataCenter::kPlayerDataKey, profile.ToJson());
    // The result is kept until the store is closed, because a failing ASSERT_TRUE returns at once
    // and would leave the store open. It returns from this function only: the caller carries on.
    const bool saved = Platform::StoredSettings::Save();
    Platform::StoredSettings::Close();
    ASSERT_TRUE(saved) << folder;
}

std::optional<PlayerData> ReadProfile(const std::filesystem::path& folder) {
    Platform::StoredSettings::Open(folder);
    const std::string text = Platform::StoredSettings::GetString(Stackrise::DataCenter::kPlayerDataKey);
    Platform::StoredSettings::Close();
    return PlayerData::FromJson(text).profile;
}

std::vector<std::filesystem::path> RescuedFiles(const std::filesystem::path& folder) {
    const std::string corrupt = std::string(Platform::StoredSettings::FileName) + ".corrupt-";
    const std::string unreadable = std::string(Stackrise::DataCenter::kPlayerDataKey) + ".unreadable-";
    std::vector<std::filesystem::path> found;
    // Only the folder's own entries are visited, not its subfolders, and in no fixed order. A
    // missing folder throws.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // Prefixes are compared, so whatever number or time follows is accepted: the database name
        // with ".corrupt-1" matches, with "-journal" it does not.
        if (name.starts_with(corrupt) || name.starts_with(unreadable)) found.push_back(entry.path());
    }
    return found;
}

// EXPECT checks do not stop at the first difference, so one run reports each field that went back.
void ExpectNothingLost(const PlayerData& before, const PlayerData& after, const std::string& context) {
    EXPECT_EQ(after.name, before.name) << context;
    EXPECT_EQ(after.isNewPlayer, before.isNewPlayer) << context;
    EXPECT_EQ(after.sfxOn, before.sfxOn) << context;
    EXPECT_EQ(after.musicOn, before.musicOn) << context;
    EXPECT_EQ(after.skinId, before.skinId) << context;
    EXPECT_GE(after.UnlockedRewards(), before.UnlockedRewards()) << context;
    EXPECT_GE(after.unlockedSkins, before.unlockedSkins) << context;
    EXPECT_GE(after.unlockedReplays, before.unlockedReplays) << context;
    const auto& was = before.statsData;
    const auto& is = after.statsData;
    EXPECT_GE(is.highScore, was.highScore) << context;
    EXPECT_GE(is.highestCombo, was.highestCombo) << context;
    EXPECT_GE(is.totalMinutes, was.totalMinutes) << context;
    EXPECT_GE(is.totalGames, was.totalGames) << context;
    EXPECT_GE(is.totalLines, was.totalLines) << context;
    EXPECT_GE(is.totalUndos, was.totalUndos) << context;
    // A finished game may change the list of scores, so it must be identical only while the count
    // stands still: 41 games before and after compares the lists, 41 and then 42 does not.
    if (is.totalGames == was.totalGames) {
        EXPECT_EQ(is.lastScores, was.lastScores) << context;
    }
}

}  // namespace FaultTests
