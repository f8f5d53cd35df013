// The statistics controller: a counted game's turns, undos and end reach the profile, which is saved,
// and one "Game" line with its parameters in order and with their types; uncounted games change
// nothing; the pause counts an intermission of a counted game; the parameters' edge cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "events/Events.h"
#include "game/DataCenter.h"
#include "game/GameStateFixture.h"
#include "game/StatsController.h"
#include "platform/core/Analytics.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneNode.h"
#include "platform/core/StoredSettings.h"

namespace Stackrise {
namespace {

using namespace Nuvik::EventsService;
using Platform::Analytics;

// The "params" object of an analytics line, as written (integers without, floats with a fraction).
std::string ParamsText(const std::string& line) {
    const auto at = line.find("\"params\":");
    return at == std::string::npos ? line : line.substr(at + 9, line.size() - at - 10);
}

class StatsControllerTest : public GameTests::GameStateTest {
protected:
    StatsControllerTest() {
        DataCenter::LoadStaticData();
        DataCenter::LoadPlayerData();
        stats = &engine.CreateNode("Stats").AddComponent<StatsController>();
    }

    // A game as the game controller starts one, with the board's first fill already pushed.
    std::shared_ptr<GameData> StartGame(bool tutorial) {
        DataCenter::NewGameData(-1, tutorial);
        auto game = DataCenter::GameData();
        game->lineNumber = kDefaultStaticData.BoardPreviewRows + 1;
        return game;
    }

    // A turn as the turn driver scores and ends it: removal steps, tiles removed, the log entry, the new
    // line and EndOfTurnEvent.
    void Turn(int32_t steps, int32_t tiles) {
        auto& game = *DataCenter::GameData();
        const int32_t before = game.score;
        game.HandleComboUp(steps);
        game.maxCombo = std::max(game.maxCombo, game.comboFactor);
        game.AddScore(tiles);
        lastTurnPoints = game.score - before;
        game.AppendMove(0, 1);
        ++game.lineNumber;
        EventDispatcher::Raise(EndOfTurnEvent());
    }

    // An undo of the last turn, in the order the turn driver runs it.
    void Undo() {
        EventDispatcher::Raise(UndoStartEvent());
        auto& game = *DataCenter::GameData();
        game.UseUndo();
        game.score -= lastTurnPoints;
        --game.lineNumber;
        game.AppendMove(MoveData::kUndoColumn, MoveData::kUndoColumn);
    }

    void EndGame() { EventDispatcher::Raise(LevelFailedEvent()); }

    [[nodiscard]] std::vector<std::string> AnalyticsLines() const {
        std::vector<std::string> lines;
        std::ifstream in(folder / Analytics::FileName);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    StatsController* stats = nullptr;
    int32_t lastTurnPoints = 0;
};

TEST_F(StatsControllerTest, ACountedGameIsCountedSavedAndSentAsOneGameLine) {
    for (int round = 1; round <= 2; ++round) {
        StartGame(false);
        Turn(1, 3);  // combo 1, score 3
        Turn(3, 9);  // combo 3, score 30
        Turn(0, 0);  // combo 2, score 30
        Undo();      // combo 1
        DataCenter::GameData()->gameTime = 90.5f;
        EndGame();
    }

    const auto lines = AnalyticsLines();
    ASSERT_EQ(lines.size(), 2u) << "one line per counted game";
    EXPECT_EQ(nlohmann::json::parse(lines[0])["event"], "Game");
    EXPECT_EQ(ParamsText(lines[0]),
              R"({"lines":6,"score":30,"undos":1,"gameSeconds":90,"maxCombo":3,"avgCombo":1.75,)"
              R"("skin":0,"gamesPlayed":1,"revenue":0.0})");
    EXPECT_EQ(nlohmann::json::parse(lines[1])["params"]["gamesPlayed"], 2);

    // The profile counted both games and reached the disk.
    ReopenStore();
    const auto stored = PlayerData::FromJson(Platform::StoredSettings::GetString(DataCenter::kPlayerDataKey));
    ASSERT_TRUE(stored.profile);
    const StatsData expected{.highScore = 30,
                             .lastScores = {30, 30},
                             .highestCombo = 3,
                             .totalGames = 2,
                             .totalLines = 6,
                             .totalUndos = 2};
    EXPECT_EQ(stored.profile->statsData, expected);
    EXPECT_EQ(DataCenter::PlayerData()->statsData, expected);
}

TEST_F(StatsControllerTest, AnUncountedGameChangesNothingAndSendsNothing) {
    const PlayerData before = *DataCenter::PlayerData();
    const auto game = StartGame(true);
    Turn(3, 9);
    Undo();
    Platform::Application::Pause();
    EndGame();

    EXPECT_EQ(*DataCenter::PlayerData(), before);
    EXPECT_EQ(game->intermissions, 0);
    EXPECT_FALSE(std::filesystem::exists(folder / Analytics::FileName));
    EXPECT_FALSE(Platform::StoredSettings::HasKey(DataCenter::kPlayerDataKey)) << "nothing was saved";
}

TEST_F(StatsControllerTest, EachPauseOfACountedGameIsOneIntermission) {
    Platform::Application::Pause();  // before any game: nothing to count, nothing fails
    Platform::Application::Resume();

    const auto game = StartGame(false);
    Platform::Application::Pause();
    Platform::Application::Pause();  // still paused: no second notification
    EXPECT_EQ(game->intermissions, 1);
    Platform::Application::Resume();
    EXPECT_EQ(game->intermissions, 1) << "resuming counts nothing";
    Platform::Application::Pause();
    EXPECT_EQ(game->intermissions, 2);
    EXPECT_FALSE(Platform::StoredSettings::HasKey(DataCenter::kPlayerDataKey))
        << "the game controller saves on pause, not the statistics";
}

TEST_F(StatsControllerTest, ADestroyedControllerCountsNothingMore) {
    Platform::DestroyImmediate(&stats->Node());
    StartGame(false);
    Turn(1, 3);
    Undo();
    EndGame();
    EXPECT_EQ(DataCenter::PlayerData()->statsData, StatsData{});
    EXPECT_TRUE(AnalyticsLines().empty());
}

TEST_F(StatsControllerTest, WithoutAProfileTheGameIsNotCountedAndThatIsLogged) {
    DataCenter::SetPlayerData(nullptr);
    StartGame(false);
    Turn(1, 3);
    EndGame();
    EXPECT_TRUE(AnalyticsLines().empty());
    EXPECT_TRUE(
        Platform::Log::Contains(Platform::LogLevel::Warning, "STATS: no profile loaded -> game not counted"));
}

// The parameters for the move logs and clocks that matter: no entries, halves of seconds rounding to the
// even second, undo entries in the combo figures, a whole mean still written as a float.
struct ParametersCase {
    const char* name;
    float gameTime;               // seconds
    std::vector<int32_t> combos;  // combo of each log entry
    float revenue;
    const char* expected;
};

void PrintTo(const ParametersCase& c, std::ostream* out) {
    *out << c.name;
}

class GameEventParametersTest : public ::testing::TestWithParam<ParametersCase> {};

TEST_P(GameEventParametersTest, FollowTheGameAndTheProfile) {
    const ParametersCase& c = GetParam();
    GameData game;
    game.lineNumber = 26;
    game.score = 1250;
    game.undosUsed = 2;
    game.gameTime = c.gameTime;
    game.revenue = c.revenue;
    for (const int32_t combo : c.combos) game.moves.push_back(MoveData{0, 1, combo, 0, 0.0f});
    PlayerData profile;
    profile.skinId = 3;
    profile.statsData.totalGames = 1;
    EXPECT_EQ(ParamsText(Analytics::FormatLine(StatsController::kGameEvent,
                                               StatsController::GameEventParameters(game, profile))),
              c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GameEventParametersTest,
    ::testing::Values(
        ParametersCase{"NoEntries",
                       0.4f,
                       {},
                       0.0f,
                       R"({"lines":26,"score":1250,"undos":2,"gameSeconds":0,"skin":3,"gamesPlayed":1,)"
                       R"("revenue":0.0})"},
        ParametersCase{"HalfRoundsDownToEven",
                       90.5f,
                       {1, 3, 2, 1},
                       0.0f,
                       R"({"lines":26,"score":1250,"undos":2,"gameSeconds":90,"maxCombo":3,"avgCombo":1.75,)"
                       R"("skin":3,"gamesPlayed":1,"revenue":0.0})"},
        ParametersCase{"HalfRoundsUpToEven",
                       91.5f,
                       {2},
                       0.1f,
                       R"({"lines":26,"score":1250,"undos":2,"gameSeconds":92,"maxCombo":2,"avgCombo":2.0,)"
                       R"("skin":3,"gamesPlayed":1,"revenue":0.1})"}),
    [](const ::testing::TestParamInfo<ParametersCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Stackrise
