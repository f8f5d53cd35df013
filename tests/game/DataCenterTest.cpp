// DataCenter's records: the tuning record, new games, replay starts and returning to a kept game.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "events/Events.h"
#include "game/DataCenter.h"
#include "game/GameStateFixture.h"
#include "platform/core/Time.h"

namespace Stackrise {
namespace {

using GameTests::GameStateTest;

// The two shapes a replay's starting position may take.
struct ReplayWithGrid {
    // Held by value, so this shape, unlike the shared one below, has a grid to copy whatever the
    // replay contains.
    int32_t seed = 77;
    int32_t lineNumber = 9;
    Grid grid{7, 20};
};
struct ReplayWithSharedGrid {
    int32_t seed = 5;
    int32_t lineNumber = 30;
    // Starts out null, which the replay test uses as the refused case before it assigns a grid.
    std::shared_ptr<Grid> grid;
};

TEST_F(GameStateTest, RecordsAreNullUntilLoaded) {
    EXPECT_EQ(DataCenter::StaticData(), nullptr);
    EXPECT_EQ(DataCenter::PlayerData(), nullptr);
    EXPECT_EQ(DataCenter::GameData(), nullptr);
    // With no record loaded, NewGameData throws, so the other tests here call LoadStaticData
    // before they start a game.
    EXPECT_THROW(DataCenter::NewGameData(3, false), std::logic_error);
}

TEST_F(GameStateTest, LoadStaticDataCreatesTheTuningRecordThenRaises) {
    std::shared_ptr<StaticData> seen;
    // The handler reads the record through the getter while the event is being raised. A non-null
    // seen therefore proves that the record was set before the event; a check after LoadStaticData
    // returns could not show that order.
    Nuvik::EventsService::EventDispatcher::RegisterEventHandler<Nuvik::EventsService::StaticDataLoadedEvent>(
        this, [&] { seen = DataCenter::StaticData(); });
    DataCenter::LoadStaticData();
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->BoardTotalHeight(), 13);
    EXPECT_EQ(seen->UndoRechargeAmount, 0);
    EXPECT_EQ(seen->GameTime, 120);
}

TEST_F(GameStateTest, NewGameDataPublishesAFreshGameAfterMakingItCurrent) {
    DataCenter::LoadStaticData();
    std::shared_ptr<GameData> seen;
    Nuvik::EventsService::EventDispatcher::RegisterEventHandler<Nuvik::EventsService::GameDataLoadedEvent>(
        this, [&] { seen = DataCenter::GameData(); });

    // A level of 0 or more is used as the seed unchanged, and the second argument is what
    // IsTutorial reports later.
    DataCenter::NewGameData(42, true);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->seed, 42);
    EXPECT_EQ(seen->comboFactor, 1);
    EXPECT_EQ(seen->lineNumber, 0);
    EXPECT_EQ(seen->matchTime, 60.0f);
    EXPECT_TRUE(seen->IsTutorial());
    ASSERT_NE(seen->grid, nullptr);
    EXPECT_EQ(seen->grid->width, 7);
    EXPECT_EQ(seen->grid->height, 20);
    // MaxHeight gives -1, not 0, while the grid has received no tiles.
    EXPECT_EQ(seen->grid->MaxHeight(), -1);

    // Holding the first game keeps it alive, so the second cannot be allocated at the same address
    // and the comparison below is between two distinct records.
    const std::shared_ptr<GameData> first = seen;
    DataCenter::NewGameData(-1, false);  // a negative level takes the frame counter
    // The second game is published too, already current when its handlers run.
    EXPECT_NE(seen, first);
    EXPECT_EQ(seen, DataCenter::GameData());
    // No frame runs between the two calls, so the counter still has the value the seed was taken
    // from.
    EXPECT_EQ(DataCenter::GameData()->seed, Platform::Time::FrameCount());
    EXPECT_FALSE(DataCenter::GameData()->IsTutorial());
}

TEST_F(GameStateTest, ReplayStartCopiesTheGridAndIsUncounted) {
    DataCenter::LoadStaticData();
    ReplayWithGrid replay;
    replay.grid.SetItem(2, 3, std::make_shared<Tile>(1, 2, 3));
    DataCenter::LoadGameData(replay);
    auto game = DataCenter::GameData();
    EXPECT_EQ(game->seed, 77);
    EXPECT_EQ(game->lineNumber, 9);
    EXPECT_EQ(game->comboFactor, 1);
    EXPECT_EQ(game->matchTime, 60.0f);
    // A replay start reports itself as a tutorial, just as a game made by NewGameData with true
    // does.
    EXPECT_TRUE(game->IsTutorial());
    ASSERT_TRUE(HasTile(game->grid->Item(2, 3)));
    EXPECT_EQ(game->grid->Item(2, 3)->type, 1);
    EXPECT_NE(game->grid->Item(2, 3), replay.grid.Item(2, 3));  // a copy: the replay is never changed
    // The tile objects are already known to differ; emptying the cell here shows that the two
    // grids do not share their cells either.
    game->grid->SetItem(2, 3, nullptr);
    EXPECT_TRUE(HasTile(replay.grid.Item(2, 3)));

    ReplayWithSharedGrid shared;
    // A replay whose grid pointer is null is refused with an exception instead of starting a game
    // without a grid.
    EXPECT_THROW(DataCenter::LoadGameData(shared), std::invalid_argument);
    shared.grid = std::make_shared<Grid>(7, 20);
    DataCenter::LoadGameData(shared);
    EXPECT_EQ(DataCenter::GameData()->lineNumber, 30);
    EXPECT_NE(DataCenter::GameData()->grid, shared.grid);
}

TEST_F(GameStateTest, AKeptGameBecomesCurrentAgainUnchanged) {
    TraceDataEventsAndServices();
    DataCenter::LoadStaticData();
    DataCenter::NewGameData(1, false);
    const auto players = DataCenter::GameData();
    players->score = 300;
    DataCenter::NewGameData(2, true);
    // Given a GameData pointer, LoadGameData makes that very record current. Nothing is copied,
    // unlike a replay start, so the score of 300 stays with it.
    DataCenter::LoadGameData(players);
    EXPECT_EQ(DataCenter::GameData(), players);
    // Two new games and the return to the first one make three events; returning to a game is
    // announced like starting one.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "GameDataLoadedEvent"), 3);
    EXPECT_THROW(DataCenter::LoadGameData(std::shared_ptr<GameData>()), std::invalid_argument);

    // Loading the profile first makes its null below the work of ResetData and not merely the
    // starting state. The tuning record outlives the reset.
    DataCenter::LoadPlayerData();
    DataCenter::ResetData();
    EXPECT_EQ(DataCenter::GameData(), nullptr);
    EXPECT_EQ(DataCenter::PlayerData(), nullptr);
    EXPECT_NE(DataCenter::StaticData(), nullptr);
}

}  // namespace
}  // namespace Stackrise
