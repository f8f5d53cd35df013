// The rewards: the current reward, crediting a game's lines frame by frame as the rewards panel's
// animation does (exact reach, overshoot within a frame not carried, several unlocks in one game, the
// end of the list, entries with nothing left to unlock), uncounted games, finishing the crediting at
// once on a pause or quit, stored and authored values that must not break it, and the list reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "game/DataCenter.h"
#include "game/GameData.h"
#include "game/GameStateFixture.h"
#include "game/PlayerData.h"
#include "game/RewardsController.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneNode.h"
#include "platform/core/StoredSettings.h"

namespace Stackrise {
namespace {

// S and R build list entries, where the number is the lines required. SkinNo and ReplayNo build
// results, where it is the zero-based number of the skin or replay unlocked. S(20) therefore costs
// 20 lines, while SkinNo(1) is the second skin.
constexpr RewardInfo S(int32_t lines) { return {RewardType::Skin, lines}; }
constexpr RewardInfo R(int32_t lines) { return {RewardType::Replay, lines}; }
constexpr RewardUnlock SkinNo(int32_t n) { return {RewardType::Skin, n}; }
constexpr RewardUnlock ReplayNo(int32_t n) { return {RewardType::Replay, n}; }

constexpr float kIncreaseTime = 3.0f;  // seconds: the panel's increaseProgressBarTime
// At 60 frames a second the 3 s animation takes about 180 frames. 25 lines come to roughly 0.14 of
// a line per frame, so no frame credits more than one line and a reward is reached without
// overshoot.
constexpr float kFrame60 = 1.0f / 60.0f;

// Drives a RewardsController the way its panel does. A test sets the reward list, ends a game with
// a known number of lines, credits them by Animate or by direct calls, then reads the result from
// the profile. The profile's owned skins and replays together select the current entry, so
// changing either count moves the position in the list.
class RewardsControllerTest : public GameTests::GameStateTest {
protected:
    RewardsControllerTest() {
        DataCenter::LoadStaticData();
        DataCenter::LoadPlayerData();
        rewards = &engine.CreateNode("Rewards").AddComponent<RewardsController>();
    }

    // Looks the profile up on each call, because tests replace it with SetPlayerData. It must not
    // be called while the profile is null.
    PlayerData& Profile() { return *DataCenter::PlayerData(); }

    // An ended game that cleared `lines` lines.
    const GameData* EndedGame(int32_t lines, bool tutorial = false) {
        DataCenter::NewGameData(-1, tutorial);
        auto game = DataCenter::GameData();
        // The board's first fill is not credited, so it is added on top of `lines`. With `lines` 0
        // the game ends at BoardPreviewRows + 1 and earns nothing.
        game->lineNumber = kDefaultStaticData.BoardPreviewRows + 1 + lines;
        // The DataCenter still holds the game after the local pointer is gone, so the raw pointer
        // stays usable until another game replaces this one.
        return game.get();
    }

    // The panel's animation: a frame at t = 0, dt, 2 dt ... until every line is credited or everything
    // is unlocked, unlocking whenever a frame reaches the current reward.
    std::vector<RewardUnlock> Animate(const GameData* game, float dt, int32_t skins = 4, int32_t replays = 5) {
        std::vector<RewardUnlock> unlocks;
        // With nothing left to earn, no crediting is begun and the empty list is returned.
        if (rewards->HasUnlockedEverything()) return unlocks;
        rewards->BeginCredit(game, skins, replays);
        // The frame at t = 0 credits no line. Repeated float addition need not land exactly on
        // 3.0, so the last fraction may fall slightly off 1, and the loop ends on the controller's
        // own count instead of on the time.
        for (float t = 0.0f; !rewards->IsCreditDone(); t += dt) {
            if (!rewards->CreditFrame(t / kIncreaseTime)) continue;
            // Unlock gives no value when the entry reached has nothing left to unlock. The
            // progress still starts again from 0 and the crediting goes on.
            if (auto unlocked = rewards->Unlock()) unlocks.push_back(*unlocked);
            // Lines beyond the last reward are dropped: 30 lines against a single 5-line entry
            // leave progress 0, not 25.
            if (rewards->HasUnlockedEverything()) break;
        }
        rewards->EndCredit();
        return unlocks;
    }

    RewardsController* rewards = nullptr;
};

TEST_F(RewardsControllerTest, ANewProfileEarnsEntryOneFirst) {
    // A new profile owns one skin and no replay, so the current entry is number 1 and S(0) counts
    // as already earned.
    rewards->rewards = {S(0), S(20), R(30)};
    EXPECT_FALSE(rewards->HasUnlockedEverything());
    EXPECT_EQ(rewards->CurrentReward(), S(20));
    EXPECT_EQ(rewards->RemainingLines(), 20);
    Profile().currentRewardProgress = 5;
    // 5 of 20 lines is 0.25, which leaves 15.
    EXPECT_FLOAT_EQ(rewards->ProgressFraction(), 0.25f);
    EXPECT_EQ(rewards->RemainingLines(), 15);
}

// One row of the table: the list and game to credit, then the unlocks and profile values expected
// afterwards.
struct CreditCase {
    const char* name;
    std::vector<RewardInfo> list;
    int32_t lines;
    float dt;  // seconds per frame
    // How many skins and replays exist. An entry whose kind is used up can be reached but unlocks
    // nothing, as with replayCount 0 below.
    int32_t skinCount;
    int32_t replayCount;
    std::vector<RewardUnlock> unlocks;
    // Profile values after the crediting. Skins start from the one already owned, so a single skin
    // unlock gives 2.
    int32_t skins, replays, progress;
    bool everything;
};

TEST_F(RewardsControllerTest, CreditingTable) {
    const float oneFrame = kIncreaseTime;  // all lines in the second frame (the first is at t = 0)
    // In the row with several rewards, 11 lines pay 3 + 3 + 3 for entries 1 to 3 and leave 2
    // toward R(10). In the overshoot row all 25 lines arrive in one frame, reach the 20-line entry
    // and lose the other 5, whereas the first row keeps those 5 because its frames are short.
    const std::vector<CreditCase> cases = {
        {"one line per frame, then the rest toward the next", {S(0), S(20), R(30)}, 25, kFrame60, 4, 5,
         {SkinNo(1)}, 2, 0, 5, false},
        {"exact reach", {S(0), S(10), R(10)}, 10, kFrame60, 4, 5, {SkinNo(1)}, 2, 0, 0, false},
        {"overshoot in one frame is not carried", {S(0), S(20), R(30)}, 25, oneFrame, 4, 5, {SkinNo(1)}, 2, 0, 0,
         false},
        {"several rewards in one game", {S(0), S(3), R(3), S(3), R(10)}, 11, kFrame60, 4, 5,
         {SkinNo(1), ReplayNo(0), SkinNo(2)}, 3, 1, 2, false},
        {"end of the list stops the crediting", {S(0), S(5)}, 30, kFrame60, 4, 5, {SkinNo(1)}, 2, 0, 0, true},
        {"no lines, nothing credited", {S(0), S(5)}, 0, kFrame60, 4, 5, {}, 1, 0, 0, false},
        {"a skin entry with every skin owned resets and unlocks nothing", {S(0), S(5), S(5)}, 7, kFrame60, 2, 5,
         {SkinNo(1)}, 2, 0, 2, false},
        {"a replay entry with no replay left unlocks nothing", {S(0), R(4)}, 6, kFrame60, 4, 0, {}, 1, 0, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The controller is shared by all rows, so each row needs a new profile; otherwise the
        // unlocks of one row would move the next row's starting entry.
        DataCenter::SetPlayerData(std::make_shared<PlayerData>());
        rewards->rewards = c.list;
        EXPECT_EQ(Animate(EndedGame(c.lines), c.dt, c.skinCount, c.replayCount), c.unlocks);
        EXPECT_EQ(Profile().unlockedSkins, c.skins);
        EXPECT_EQ(Profile().unlockedReplays, c.replays);
        EXPECT_EQ(Profile().currentRewardProgress, c.progress);
        EXPECT_EQ(rewards->HasUnlockedEverything(), c.everything);
    }
}

TEST_F(RewardsControllerTest, UncountedGamesAndMissingGamesCreditNothing) {
    rewards->rewards = {S(0), S(5)};
    // 25 lines would pay for the 5-line skin five times over, so an empty result shows that the
    // tutorial flag alone stops the crediting.
    EXPECT_TRUE(Animate(EndedGame(25, /*tutorial=*/true), kFrame60).empty());
    // A null game is accepted and counts as having no lines, so the crediting is done as soon as
    // it begins.
    rewards->BeginCredit(nullptr, 4, 5);
    EXPECT_TRUE(rewards->IsCreditDone());
    EXPECT_TRUE(rewards->CreditRemaining().empty());
    EXPECT_EQ(Profile().unlockedSkins, 1);
    EXPECT_EQ(Profile().currentRewardProgress, 0);
}

TEST_F(RewardsControllerTest, WithEverythingUnlockedThereIsNoCurrentReward) {
    rewards->rewards = {S(0), S(5)};
    // Two owned skins and no replay make 2, the length of the list, so the index is past the last
    // entry.
    Profile().unlockedSkins = 2;
    EXPECT_TRUE(rewards->HasUnlockedEverything());
    EXPECT_FALSE(rewards->CurrentReward().has_value());
    EXPECT_EQ(rewards->RemainingLines(), 0);
    EXPECT_FALSE(rewards->Unlock().has_value());
    EXPECT_EQ(Profile().unlockedSkins, 2);
}

TEST_F(RewardsControllerTest, CreditRemainingCarriesOverAndUnlocksInOrder) {
    rewards->rewards = {S(0), S(20), R(30), S(2), R(10)};
    rewards->BeginCredit(EndedGame(53), 4, 5);
    EXPECT_FALSE(rewards->CreditFrame(0.1f));  // 5 lines so far
    // 48 of the 53 lines remain: 15 complete the 20-line entry, 30 pay for the replay and 2 for
    // the next skin, leaving 1 toward R(10). Unlike the overshoot of an animated frame, what
    // exceeds one entry here counts toward the next.
    EXPECT_EQ(rewards->CreditRemaining(), (std::vector<RewardUnlock>{SkinNo(1), ReplayNo(0), SkinNo(2)}));
    EXPECT_EQ(Profile().currentRewardProgress, 1);
    // CreditRemaining also closes the crediting, so no EndCredit is needed after it.
    EXPECT_FALSE(rewards->IsCrediting());
}

TEST_F(RewardsControllerTest, PauseAndQuitCreditWhatRemainsBeforeTheSave) {
    rewards->rewards = {S(0), S(20), R(30)};
    rewards->BeginCredit(EndedGame(25), 4, 5);
    rewards->CreditFrame(0.2f);  // 5 of 25
    // The pause credits the other 20 lines at once: 15 complete the skin's 20 and 5 go toward the
    // replay.
    Platform::Application::Pause();
    DataCenter::SavePlayerData();
    // Reads the saved text instead of the live profile, which shows that the pause had finished
    // the crediting by the time of the save.
    const auto stored = PlayerData::FromJson(Platform::StoredSettings::GetString("PlayerData", ""));
    ASSERT_TRUE(stored.profile.has_value());
    EXPECT_EQ(stored.profile->unlockedSkins, 2);
    EXPECT_EQ(stored.profile->currentRewardProgress, 5);

    Platform::Application::Resume();
    rewards->BeginCredit(EndedGame(7), 4, 5);
    // No frame has run for these 7 lines, so quitting credits them all: 5 + 7 = 12 of the replay's
    // 30.
    Platform::Application::Quit();
    EXPECT_EQ(Profile().currentRewardProgress, 12);
}

TEST_F(RewardsControllerTest, AZeroLineEntryThatUnlocksNothingEndsTheCrediting) {
    rewards->rewards = {S(0), S(0)};
    // The only existing skin is already owned, so entry 1 can be reached but not unlocked. It also
    // uses up no lines, so neither the position in the list nor the remaining lines would change
    // from one pass to the next.
    rewards->BeginCredit(EndedGame(5), /*skinCount=*/1, 0);
    EXPECT_TRUE(rewards->CreditRemaining().empty());  // returns instead of looping for ever
    EXPECT_EQ(Profile().unlockedSkins, 1);
}

TEST_F(RewardsControllerTest, StoredCountsOutsideTheirRangeNeverIndexOutsideTheList) {
    rewards->rewards = {S(0), S(5), R(5)};
    Profile().unlockedSkins = -7;
    Profile().unlockedReplays = -1;
    EXPECT_EQ(rewards->CurrentReward(), S(0));  // read as 0 owned: the starting skin is earned first
    EXPECT_FALSE(rewards->Unlock().has_value());  // no crediting begun: no skin counted as existing
    EXPECT_EQ(Profile().unlockedSkins, -7);

    rewards->BeginCredit(EndedGame(1), 4, 5);
    // The count is raised from its clamped value: -7 is read as 0 and becomes 1, not -6.
    EXPECT_EQ(rewards->Unlock(), SkinNo(0));
    EXPECT_EQ(Profile().unlockedSkins, 1);
    rewards->EndCredit();

    const int32_t huge = std::numeric_limits<int32_t>::max();
    Profile().unlockedSkins = huge;
    Profile().unlockedReplays = huge;  // their 32-bit sum would wrap to a negative index
    // Twice the largest 32-bit value would wrap to -2, which must not be used as an index.
    EXPECT_TRUE(rewards->HasUnlockedEverything());
    EXPECT_FALSE(rewards->CurrentReward().has_value());
}

TEST_F(RewardsControllerTest, ProgressSaturatesAndNegativeValuesCountFromZero) {
    const int32_t max = std::numeric_limits<int32_t>::max();
    rewards->rewards = {S(0), S(max)};
    Profile().currentRewardProgress = max - 3;
    rewards->BeginCredit(EndedGame(10), 4, 5);
    // Adding 10 to max - 3 would overflow. The progress stops at max instead, which is also the
    // requirement, so the reward is reached.
    EXPECT_TRUE(rewards->CreditFrame(1.0f));
    EXPECT_EQ(Profile().currentRewardProgress, max);

    rewards->rewards = {S(0), S(-4)};  // a negative count in a list set in code: 0 lines
    Profile().currentRewardProgress = -50;  // a negative stored progress counts from 0
    // An entry of 0 lines reads as full instead of dividing by zero.
    EXPECT_FLOAT_EQ(rewards->ProgressFraction(), 1.0f);
    EXPECT_EQ(rewards->RemainingLines(), 0);
    rewards->BeginCredit(EndedGame(3), 4, 5);
    // 0.34 of 3 lines is 1.02, so one whole line is credited. Counting from 0 gives progress 1,
    // where counting from the stored -50 would give -49.
    EXPECT_TRUE(rewards->CreditFrame(0.34f));
    EXPECT_EQ(Profile().currentRewardProgress, 1);
}

TEST_F(RewardsControllerTest, WithoutAProfileNothingIsEarnedAndNothingFails) {
    rewards->rewards = {S(0), S(5)};
    DataCenter::SetPlayerData(nullptr);
    EXPECT_TRUE(rewards->HasUnlockedEverything());
    // The methods are called directly because Animate would return at its first check and never
    // reach them.
    rewards->BeginCredit(EndedGame(9), 4, 5);
    EXPECT_FALSE(rewards->CreditFrame(1.0f));
    EXPECT_FALSE(rewards->Unlock().has_value());
    EXPECT_TRUE(rewards->CreditRemaining().empty());
}

// --- The list reader. ---

TEST(RewardListReader, ReadsTheEntriesInOrder) {
    // The second argument is the label that starts each error message.
    const auto read = RewardInfo::ParseList(
        R"({"rewards": [{"type": "Skin", "linesRequired": 0}, {"type": "Replay", "linesRequired": 12}]})", "list");
    ASSERT_TRUE(read.Ok()) << read.error;
    EXPECT_EQ(read.rewards, (std::vector<RewardInfo>{S(0), R(12)}));
}

TEST(RewardListReader, RefusesABadListNamingTheEntry) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{", "list: is not valid JSON"},
        {"[]", "list: is not a JSON object"},
        {R"({"reward": []})", "list: has no \"rewards\" array"},
        {R"({"rewards": [{"type": "Skin", "linesRequired": 0}, 3]})", "list: reward 1 is not an object"},
        {R"({"rewards": [{"type": "Hat", "linesRequired": 0}]})", "list: reward 0 has type \"Hat\""},
        {R"({"rewards": [{"linesRequired": 0}]})", "list: reward 0 has no \"type\""},
        {R"({"rewards": [{"type": "Skin"}]})", "list: reward 0 has no \"linesRequired\""},
        {R"({"rewards": [{"type": "Skin", "linesRequired": -1}]})", "list: reward 0 has linesRequired -1"},
        {R"({"rewards": [{"type": "Skin", "linesRequired": 2147483648}]})", "reward 0 has linesRequired 2147483648"},
        {R"({"rewards": [{"type": "Skin", "linesRequired": 2.5}]})", "expected a whole number"},
        {R"({"rewards": [{"type": "Skin", "lineRequired": 3, "linesRequired": 3}]})",
         "reward 0 has an unknown member \"lineRequired\""},
    };
    // The expected text only has to occur somewhere in the error, so some rows leave out the
    // label. Entries are numbered from 0.
    for (const auto& [text, message] : cases) {
        const auto read = RewardInfo::ParseList(text, "list");
        EXPECT_FALSE(read.Ok()) << text;
        EXPECT_NE(read.error.find(message), std::string::npos) << read.error;
        // One bad entry discards the whole list, including valid entries before it.
        EXPECT_TRUE(read.rewards.empty());
    }
    // 2147483647 is the largest count accepted; one more is refused above.
    EXPECT_TRUE(RewardInfo::ParseList(R"({"rewards": [{"type": "Skin", "linesRequired": 2147483647}]})", "l").Ok());
}

TEST(RewardListReader, AListThatCannotBeReadIsLoggedAndGivesNoRewards) {
    const auto folder = std::filesystem::temp_directory_path() / "stackrise-rewards-test";
    std::filesystem::create_directories(folder);
    const auto bad = folder / "bad.json";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // LoadList opens it.
    std::ofstream(bad) << R"({"rewards": [{"type": "Skin", "linesRequired": 0}, {"type": "Sk"}]})";
    EXPECT_TRUE(RewardInfo::LoadList(bad).empty());
    EXPECT_TRUE(Platform::Log::Contains(Platform::LogLevel::Error,
                                        "REWARDS: the rewards list " + bad.string() +
                                            ": reward 1 has type \"Sk\" (expected \"Skin\" or \"Replay\") -> "
                                            "no rewards this run"));
    EXPECT_TRUE(RewardInfo::LoadList(folder / "missing.json").empty());
    EXPECT_TRUE(Platform::Log::Contains(Platform::LogLevel::Error, "REWARDS: the rewards list " +
                                                                       (folder / "missing.json").string() +
                                                                       ": cannot be read -> no rewards this run"));
    std::filesystem::remove_all(folder);
}

// The shipped list: the starting skin first, then the three other skins and the replays.
TEST(RewardListReader, TheShippedListHoldsEverySkinAndReplaySlot) {
    const auto read = RewardInfo::ReadListFile(std::filesystem::path(STACKRISE_SOURCE_DIR) / "content/rewards/rewards.json");
    ASSERT_TRUE(read.Ok()) << read.error;
    ASSERT_FALSE(read.rewards.empty());
    EXPECT_EQ(read.rewards[0], S(0));
    int skins = 0, replays = 0;
    // Entry 0 is the starting skin, which costs nothing, so the counts and the check for a
    // positive price begin at 1.
    for (std::size_t i = 1; i < read.rewards.size(); ++i) {
        (read.rewards[i].type == RewardType::Skin ? skins : replays) += 1;
        EXPECT_GT(read.rewards[i].linesRequired, 0) << "reward " << i;
    }
    // With the starting skin this makes 4, the skin count Animate uses by default.
    EXPECT_EQ(skins, 3);
    EXPECT_GE(replays, 5);
    const auto built = std::filesystem::path(STACKRISE_BINARY_DIR) / "resources" / RewardInfo::kListFileName;
    // The copy in the build's resources must match the source list. An unreadable copy fails too,
    // since its empty list cannot equal the non-empty one checked above.
    EXPECT_EQ(RewardInfo::ReadListFile(built).rewards, read.rewards);
}

}  // namespace
}  // namespace Stackrise
