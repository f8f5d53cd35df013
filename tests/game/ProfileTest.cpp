// The stored profile: its JSON text and member order, loading and saving through the stored settings,
// the settings and statistics operations, unreadable texts and missing or mistyped members.
#include <gtest/gtest.h>

#include <limits>

#include <nlohmann/json.hpp>

#include "game/DataCenter.h"
#include "game/GameStateFixture.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/StoredSettings.h"

namespace Stackrise {
namespace {

using GameTests::GameStateTest;
using Platform::LogLevel;
using Platform::StoredSettings;

// Member names of a JSON object, in the order of the text.
std::vector<std::string> MemberOrder(const nlohmann::ordered_json& object) {
    // ordered_json is needed here: the plain json type sorts its member names and would lose the
    // order of the text.
    std::vector<std::string> names;
    for (const auto& item : object.items()) names.push_back(item.key());
    return names;
}

std::string StoredText() {
    // This is the text in the store, which follows SavePlayerData and not a change to a field of
    // the loaded profile.
    return StoredSettings::GetString(DataCenter::kPlayerDataKey);
}

// The warnings and errors logged so far, in order.
std::vector<Platform::LogEntry> Problems() {
    // Entries stay in the recent log until ClearRecent, so a test that looks at the last problem
    // clears the log before the load it checks.
    std::vector<Platform::LogEntry> problems;
    for (const auto& entry : Platform::Log::Recent())
        if (entry.level != Platform::LogLevel::Info) problems.push_back(entry);
    return problems;
}

TEST_F(GameStateTest, ProfileRoundTripKeepsEveryFieldAndTheMemberOrder) {
    DataCenter::LoadPlayerData();
    auto& p = *DataCenter::PlayerData();
    // The accented letter and the quotes make the name pass through both UTF-8 and JSON escaping.
    p.name = "Zoë \"Z\"";
    p.isNewPlayer = false;
    p.sfxOn = false;
    p.skinId = 2;
    p.currentRewardProgress = 17;
    p.unlockedSkins = 3;
    p.unlockedReplays = 1;
    p.totalRevenue = 0.1f;
    p.statsData = StatsData{912, {10, 0, 2147483647}, 61.25f, 9, 44, 3, 250, 12};
    DataCenter::SavePlayerData();

    const auto text = nlohmann::ordered_json::parse(StoredText());
    EXPECT_EQ(MemberOrder(text),
              (std::vector<std::string>{"name", "version", "isNewPlayer", "sfxOn", "musicOn", "skinId",
                                        "currentRewardProgress", "unlockedSkins", "unlockedReplays",
                                        "totalRevenue", "statsData"}));
    EXPECT_EQ(MemberOrder(text["statsData"]),
              (std::vector<std::string>{"highScore", "lastScores", "timeAttack", "highestCombo",
                                        "totalMinutes", "totalGames", "totalLines", "totalUndos"}));
    EXPECT_EQ(text["version"], Platform::Application::Version());
    // The raw text is searched because parsing would hide the digits: 0.1f widened to double would
    // be written as 0.10000000149011612. The comma in the pattern keeps such a longer number from
    // matching.
    EXPECT_NE(StoredText().find("\"totalRevenue\":0.1,"), std::string::npos) << StoredText();

    // p refers to the record that ResetData lets go, so its values are copied first and p is not
    // used after that.
    const PlayerData saved = p;
    // Both steps are needed: reopening drops what the store held in memory and the reset drops the
    // loaded profile, so the values compared below can only have come from the file.
    ReopenStore();  // from disk
    DataCenter::ResetData();
    DataCenter::LoadPlayerData();
    EXPECT_EQ(*DataCenter::PlayerData(), saved);
}

TEST_F(GameStateTest, TheLargestFloatsSurviveASaveAndALoad) {
    // The shortest decimal form of the largest float, 3.4028235e38, is slightly above its exact
    // value when read as a double. A reader that simply compared that double with the float limit
    // would refuse a value the profile had written itself.
    for (const float value : {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()}) {
        PlayerData p;
        p.totalRevenue = value;
        p.statsData.timeAttack = value;
        const auto read = PlayerData::FromJson(p.ToJson());
        ASSERT_TRUE(read.profile) << read.error;
        // A number taken as out of range would be listed here and replaced by its new-profile
        // value.
        EXPECT_TRUE(read.wrongTypeMembers.empty()) << p.ToJson();
        EXPECT_EQ(read.profile->totalRevenue, value);
        EXPECT_EQ(read.profile->statsData.timeAttack, value);
    }
    // 3.41e38 is really beyond the largest float, about 3.4028e38. It is reported like a member of
    // the wrong type, while the profile as a whole still reads.
    const auto beyond = PlayerData::FromJson(R"({"totalRevenue": 3.41e38})");
    ASSERT_TRUE(beyond.profile);
    EXPECT_EQ(beyond.wrongTypeMembers, std::vector<std::string>{"totalRevenue"});
}

TEST_F(GameStateTest, AFirstStartStoresNothingUntilTheFirstSave) {
    DataCenter::LoadPlayerData();
    // Loading without a stored text creates the new profile in memory only. The key is checked
    // again after reopening, so that neither the store in memory nor the disk has it.
    EXPECT_FALSE(StoredSettings::HasKey(DataCenter::kPlayerDataKey));
    ReopenStore();
    EXPECT_FALSE(StoredSettings::HasKey(DataCenter::kPlayerDataKey));

    DataCenter::SavePlayerData();  // as the game controller does when the application is paused
    // Reopening right after the save shows that SavePlayerData reaches the disk without a further
    // call.
    ReopenStore();
    const auto text = nlohmann::json::parse(StoredText());
    EXPECT_EQ(text["name"], "Anonymous");
    EXPECT_EQ(text["isNewPlayer"], true);
    EXPECT_EQ(text["unlockedSkins"], 1);
    EXPECT_EQ(text["unlockedReplays"], 0);
    EXPECT_EQ(text["sfxOn"], true);
    EXPECT_EQ(text["musicOn"], true);
    // An empty list is written as an empty array, neither left out nor null.
    EXPECT_EQ(text["statsData"]["lastScores"], nlohmann::json::array());
}

TEST_F(GameStateTest, SavingWithoutAProfileOnlyWarns) {
    // Nothing was loaded, so there is no profile to write. The key must stay absent, since a text
    // stored here would be taken for a real profile at the next load.
    DataCenter::SavePlayerData();
    EXPECT_TRUE(Platform::Log::Contains(LogLevel::Warning, "Trying to save game data but is null!"));
    EXPECT_FALSE(StoredSettings::HasKey(DataCenter::kPlayerDataKey));
}

TEST_F(GameStateTest, LastScoresKeepTheTenNewestGamesAndEachEndSaves) {
    DataCenter::LoadStaticData();
    DataCenter::LoadPlayerData();
    // Eleven games are one more than the list holds: the score 100 of the first drops out, while
    // totalGames still counts it.
    for (int game = 1; game <= 11; ++game) {
        DataCenter::NewGameData(game, false);
        DataCenter::GameData()->score = game * 100;
        // The handler takes its score from the current game, so the game and its score must be set
        // first. It also saves by itself: nothing else here writes the profile before the store is
        // reopened.
        DataCenter::PlayerData()->HandleLevelFailedEvent();
    }
    ReopenStore();
    DataCenter::LoadPlayerData();
    const StatsData& stats = DataCenter::PlayerData()->statsData;
    EXPECT_EQ(stats.lastScores, (std::vector<int32_t>{200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100}));
    EXPECT_EQ(stats.totalGames, 11);
}

// A stored list longer than the limit (written by hand or by an older version) is cut at load, keeping
// the newest games: the end of the list.
TEST_F(GameStateTest, ALongStoredLastScoresIsCutToTheTenNewestAtLoad) {
    StoredSettings::SetString(
        DataCenter::kPlayerDataKey,
        R"({"statsData": {"lastScores": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13]}})");
    DataCenter::LoadPlayerData();
    // Of the thirteen scores the first three go, so the list starts at 4.
    EXPECT_EQ(DataCenter::PlayerData()->statsData.lastScores,
              (std::vector<int32_t>{4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
}

TEST_F(GameStateTest, StatisticsOperationsReadTheRunningGame) {
    DataCenter::LoadStaticData();
    DataCenter::LoadPlayerData();
    auto& p = *DataCenter::PlayerData();
    DataCenter::NewGameData(1, false);
    auto game = DataCenter::GameData();
    game->score = 50;
    game->comboFactor = 4;
    p.HandleEndOfTurnEvent();
    // The second turn is worse in both values, so the highs stay at 50 and 4. The line count still
    // grows by one for each turn ended.
    game->score = 30;
    game->comboFactor = 2;
    p.HandleEndOfTurnEvent();
    EXPECT_EQ(p.statsData.highScore, 50);
    EXPECT_EQ(p.statsData.highestCombo, 4);
    EXPECT_EQ(p.statsData.totalLines, 2);

    // For time attack the lower value is the better one: 80 stays when 95 follows, the opposite of
    // the high score.
    game->gameTime = 80.0f;
    p.HandleTimeAttackEvent();
    game->gameTime = 95.0f;
    p.HandleTimeAttackEvent();
    EXPECT_EQ(p.statsData.timeAttack, 80.0f);
    p.HandleUndoEvent();
    EXPECT_EQ(p.statsData.totalUndos, 1);
    EXPECT_EQ(p.UnlockedRewards(), 1);
}

TEST_F(GameStateTest, LoadAppliesTheStoredSkinBeforeItsEvents) {
    // Three unlocked skins make skin 2 an owned one; without them the load would fall back and the
    // trace would begin with applySkin(0).
    StoredSettings::SetString(DataCenter::kPlayerDataKey, R"({"skinId": 2, "unlockedSkins": 3})");
    TraceDataEventsAndServices();
    DataCenter::LoadPlayerData();
    // The skin is in place before any handler runs, so handlers of these events can already rely
    // on it.
    EXPECT_EQ(trace, (std::vector<std::string>{"applySkin(2)", "PlayerDataLoadedEvent",
                                               "SoundDataModifiedEvent", "SkinModifiedEvent"}));
    RemoveServices();  // no skins controller yet: loading still works and raises the same events
    trace.clear();
    DataCenter::LoadPlayerData();
    EXPECT_EQ(trace, (std::vector<std::string>{"PlayerDataLoadedEvent", "SoundDataModifiedEvent",
                                               "SkinModifiedEvent"}));
}

TEST_F(GameStateTest, SettingsRaiseOnlyWhenTheyChange) {
    DataCenter::LoadPlayerData();
    // Tracing begins after the load, because the load raises these same events and trace has to be
    // empty for the check below.
    TraceDataEventsAndServices();
    auto& p = *DataCenter::PlayerData();
    p.SetMusic(true);  // already on
    p.SetSfx(true);
    p.SetSkin(0);  // the current skin: neither applied again nor raised
    EXPECT_TRUE(trace.empty());

    // Five calls make three changes, since each repeated call finds its value already set. The
    // skin change gives two entries, the controller call before the event.
    p.SetMusic(false);
    p.SetSfx(false);
    p.SetSfx(false);
    // SetSkin takes skin 3 although a new profile has one unlocked skin: the comparison with
    // unlockedSkins belongs to the load, not to this setter.
    p.SetSkin(3);
    p.SetSkin(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"SoundDataModifiedEvent", "SoundDataModifiedEvent",
                                               "applySkin(3)", "SkinModifiedEvent"}));
    EXPECT_FALSE(p.musicOn);
    EXPECT_FALSE(p.sfxOn);
    EXPECT_EQ(p.skinId, 3);
}

TEST_F(GameStateTest, AnUnreadableProfileIsKeptInAFileAndANewOneStarts) {
    // Three kinds of unreadable text: an object without its closing brace, valid JSON that is not
    // an object, and nothing but spaces.
    for (const std::string text : {R"({"name": "Ada", "skinId": 4)", "[1, 2, 3]", "   "}) {
        SCOPED_TRACE(text);
        // Files of the previous pass are removed so that the count of one below belongs to this
        // load. The list is complete before the first removal, so the directory is not changed
        // while it is being read.
        for (const auto& old : FilesStartingWith("PlayerData.unreadable-")) std::filesystem::remove(old);
        Platform::Log::ClearRecent();
        StoredSettings::SetString(DataCenter::kPlayerDataKey, text);

        DataCenter::LoadPlayerData();
        // Even a text with readable parts, such as the name in the first one, gives a completely
        // new profile; nothing is salvaged from it.
        EXPECT_EQ(*DataCenter::PlayerData(), PlayerData());
        const auto kept = FilesStartingWith("PlayerData.unreadable-");
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0].extension(), ".json");
        // The file holds the stored text byte for byte, not a rewritten form of it.
        EXPECT_EQ(ReadFile(kept[0]), text);
        const auto log = Problems();  // the information that no skins controller is there aside
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back().level, LogLevel::Error);
        EXPECT_EQ(log.back().message.rfind("DATA: stored profile is not ", 0), 0u) << log.back().message;
        EXPECT_NE(log.back().message.find("-> new profile, old text kept in " + kept[0].string()),
                  std::string::npos)
            << log.back().message;
        EXPECT_EQ(StoredText(), text);  // nothing is overwritten before the next save
    }
    // A second unreadable load in the same second gets its own file.
    DataCenter::LoadPlayerData();
    // The last pass left one file, and its blank text is still stored, so this load fails too and
    // adds the second.
    EXPECT_EQ(FilesStartingWith("PlayerData.unreadable-").size(), 2u);
}

TEST_F(GameStateTest, AStoredSkinOutsideTheUnlockedSkinsFallsBackToSkinZero) {
    struct Case {
        const char* stored;
        int32_t applied;
    };
    // The owned skins are 0 to unlockedSkins - 1: with 2 unlocked, skin 1 is kept and skin 2 is
    // not. An upper limit alone would let -3 through.
    const Case cases[] = {
        {R"({"skinId": 1, "unlockedSkins": 2})", 1},   // owned
        {R"({"skinId": 2, "unlockedSkins": 2})", 0},   // one past the owned skins
        {R"({"skinId": -3, "unlockedSkins": 4})", 0},  // negative
        {R"({"skinId": 0, "unlockedSkins": -5})", 0},  // skin 0 is always owned
        {R"({"skinId": 7, "unlockedSkins": 2147483647})", 7},  // owned; the skins controller logs and shows skin 0
    };
    TraceDataEventsAndServices();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        StoredSettings::SetString(DataCenter::kPlayerDataKey, c.stored);
        trace.clear();
        DataCenter::LoadPlayerData();
        EXPECT_EQ(DataCenter::PlayerData()->skinId, c.applied);
        // The skin is applied before the events, so it is the first entry. This shows that the
        // fallback reaches the skins controller and not just the profile field.
        EXPECT_EQ(trace.front(), "applySkin(" + std::to_string(c.applied) + ")");
    }
}

TEST_F(GameStateTest, MissingAndMistypedMembersTakeNewProfileValues) {
    // A number counts as an integer when its value is whole, however it is written: 2.0, 1e3 and
    // 7.0 are taken, 2.5 and 8.5 are not. 99999999999 is whole but does not fit in 32 bits, so it
    // is refused too. The unknown member "extra" is skipped without a report.
    const std::string stored = R"({
        "skinId": 3, "musicOn": "yes", "unlockedSkins": 2.5, "unlockedReplays": 2.0, "version": 7,
        "totalRevenue": "lots", "extra": {"ignored": true},
        "statsData": {"highScore": 1e3, "lastScores": [5, "six", 7.0, 8.5, 9], "totalGames": 99999999999}})";
    StoredSettings::SetString(DataCenter::kPlayerDataKey, stored);
    DataCenter::LoadPlayerData();
    const PlayerData& p = *DataCenter::PlayerData();
    EXPECT_EQ(p.skinId, 0) << "skin 3 is not among the one unlocked skin";
    EXPECT_TRUE(p.musicOn);
    EXPECT_EQ(p.unlockedSkins, 1);
    EXPECT_EQ(p.unlockedReplays, 2);
    EXPECT_EQ(p.version, std::nullopt);
    EXPECT_EQ(p.totalRevenue, 0.0f);
    EXPECT_EQ(p.name, "Anonymous");
    EXPECT_EQ(p.statsData.highScore, 1000);
    // Wrong elements are dropped one by one: "six" and 8.5 go, while 5, 7 and 9 stay in order. The
    // warning still names the list once.
    EXPECT_EQ(p.statsData.lastScores, (std::vector<int32_t>{5, 7, 9}));
    EXPECT_EQ(p.statsData.totalGames, 0);
    const auto kept = FilesStartingWith("PlayerData.unreadable-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadFile(kept[0]), stored);
    // Members are named in the profile's own order, not that of the text: version comes first here
    // although it is stored fifth. skinId is missing because 3 is a proper integer, merely not an
    // owned skin.
    EXPECT_TRUE(Platform::Log::Contains(
        LogLevel::Warning,
        "DATA: stored profile members of the wrong type (version, musicOn, unlockedSkins, totalRevenue, "
        "statsData.lastScores, statsData.totalGames) -> new-profile values, old text kept in " +
            kept[0].string()));

    // Null statistics, a null score list and a text without statistics all end as new statistics.
    for (const char* text : {R"({"statsData": null})", R"({"statsData": {"lastScores": null}})", "{}"}) {
        StoredSettings::SetString(DataCenter::kPlayerDataKey, text);
        DataCenter::LoadPlayerData();
        EXPECT_EQ(DataCenter::PlayerData()->statsData, StatsData()) << text;
    }
}

// The next save writes new-profile values over mistyped members, so the stored text is kept first; a
// profile that only lacks members (written by an older version) loses nothing and is not copied.
TEST_F(GameStateTest, AProfileWithMistypedMembersIsKeptInAFileBeforeTheNextSave) {
    for (const char* text : {"{}", R"({"name": "Ada", "statsData": {"highScore": 5}})"}) {
        StoredSettings::SetString(DataCenter::kPlayerDataKey, text);
        DataCenter::LoadPlayerData();
    }
    EXPECT_TRUE(FilesStartingWith("PlayerData.unreadable-").empty());

    // In the first text the whole statsData is of the wrong type; in the second a single member
    // is, next to a valid one. Both are readable objects, so the skin and the unlocked skins must
    // survive.
    const std::string texts[] = {R"({"skinId": 2, "unlockedSkins": 3, "statsData": "x"})",
                                 R"({"skinId": 2, "unlockedSkins": 3, "statsData": {"highScore": 1.5, "totalGames": 40}})"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        for (const auto& old : FilesStartingWith("PlayerData.unreadable-")) std::filesystem::remove(old);
        Platform::Log::ClearRecent();
        StoredSettings::SetString(DataCenter::kPlayerDataKey, text);

        DataCenter::LoadPlayerData();
        // Valid members are still used here, whereas an unreadable text gives up the whole
        // profile.
        EXPECT_EQ(DataCenter::PlayerData()->skinId, 2);
        const auto kept = FilesStartingWith("PlayerData.unreadable-");
        ASSERT_EQ(kept.size(), 1u);
        const auto log = Problems();  // the information that no skins controller is there aside
        ASSERT_FALSE(log.empty());
        // Part of the profile was usable, so this is logged as a warning; an unreadable text is
        // logged as an error.
        EXPECT_EQ(log.back().level, LogLevel::Warning);
        EXPECT_NE(log.back().message.find("-> new-profile values, old text kept in " + kept[0].string()),
                  std::string::npos)
            << log.back().message;

        // The save replaces the stored text with one that no longer has the mistyped values. The
        // file was written during the load, so it still holds the old text afterwards.
        DataCenter::SavePlayerData();
        EXPECT_NE(StoredText(), text);
        EXPECT_EQ(ReadFile(kept[0]), text);
    }
}

}  // namespace
}  // namespace Stackrise
