// Replays in the assembled game scene: a replay played to its end and one stopped by a touch on the
// board, each giving the player's game back and opening the menu in its Replay mode; an undo entry that
// undoes; a replay without comments; a second start ignored while one runs; taking a replay over and
// the player's game coming back when the practice game ends; an ended game made current again that
// never ends a second time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/fixture/GameSceneFixture.h"
#include "events/EventDispatcher.h"
#include "events/Events.h"
#include "game/DataCenter.h"
#include "game/GameData.h"
#include "platform/core/SceneNode.h"
#include "platform/core/input/PointerRouter.h"
#include "platform/core/ui/Button.h"
#include "platform/core/ui/Text.h"
#include "presentation/BoardController.h"
#include "replay/ReplayAsset.h"
#include "replay/ReplayController.h"
#include "ui/menu/MenuView.h"
#include "ui/views/GameView.h"
#include "ui/views/IMenuOpener.h"
#include "ui/views/PopupView.h"
#include "ui/views/ViewController.h"

namespace {

using Stackrise::DataCenter;
using Stackrise::ReplayController;
using State = Stackrise::ReplayController::State;

constexpr int kReplayBudget = 60 * 60;  // frames: a minute of game time

// A small replay on a fixed board: a move that removes three tiles, an undo of it, the move again.
constexpr const char* kReplayText = R"({
  "seed": 11, "lineNumber": 4,
  "grid": [".......", ".......", ".......", ".......", ".......", ".......", ".......", ".......",
           ".......", ".......", ".......", ".......", ".......", ".......", ".......", ".......",
           "1011200", "0212011", "2021020", "1011012"],
  "moves": [{"sourceCol": 0, "destCol": 2, "moveTime": 1.0},
            {"sourceCol": -1, "destCol": -1, "moveTime": 1.5},
            {"sourceCol": 0, "destCol": 2, "moveTime": 2.0}],
  "comments": [{"text": "First look", "isLocalized": false, "duration": 1.0},
               {"text": "REPLAY_UNDO_2", "isLocalized": true, "duration": 10.0}],
  "icon": "test"})";

Stackrise::ReplayData ReadReplay(const std::string& text) {
    Stackrise::ReplayReadResult read = Stackrise::ReplayAsset::Parse(text, "test.json");
    EXPECT_TRUE(read.Ok()) << read.error;
    return read.replay;
}

class ReplayScene : public AppTests::GameSceneTest {
protected:
    ReplayScene() {
        controller = scene.replay.controller.Get();
        controller->replayAssets = {ReadReplay(kReplayText)};
        controller->onRefusedEntry = [this](std::size_t entry, const std::string& problem) {
            refused.push_back(std::to_string(entry) + ": " + problem);
        };
    }

    // A counted game on, with a turn played so it differs from a fresh one.
    void StartPlayersGame() {
        StartCountedGame();
        Nuvik::EventsService::EventDispatcher::Raise(Nuvik::EventsService::PressNewLineButtonEvent());
        RunUntilIdle();
        players = DataCenter::GameData();
        ASSERT_EQ(players->moves.size(), 1u);
        playersScore = players->score;
        playersGrid = std::make_shared<Stackrise::Grid>(*players->grid);
    }

    void RunUntilState(State state) {
        ASSERT_TRUE(
            engine.RunUntil([this, state] { return controller->CurrentState() == state; }, kReplayBudget))
            << "the replay controller never reached the state";
    }

    void ExpectPlayersGameBack() {
        EXPECT_EQ(DataCenter::GameData(), players) << "the player's own record is current again";
        EXPECT_EQ(players->score, playersScore);
        for (int y = 0; y < playersGrid->height; ++y)
            for (int x = 0; x < playersGrid->width; ++x)
                EXPECT_EQ(Stackrise::HasTile(players->grid->Item(x, y)),
                          Stackrise::HasTile(playersGrid->Item(x, y)))
                    << "cell " << x << ", " << y;
        // The menu comes in after the open views have faded out.
        EXPECT_TRUE(engine.RunUntil([this] { return MenuOpenInReplayMode(); }, 120))
            << "the menu opens in its Replay mode";
    }

    // The scene's menu is the top view, opened in its Replay mode.
    bool MenuOpenInReplayMode() const {
        const auto* views = Stackrise::ViewController::Instance();
        const Stackrise::MenuView* menu = scene.menu.view.Get();
        return views != nullptr && menu != nullptr && views->TopView() == menu &&
               menu->GetMode() == Stackrise::IMenuOpener::Mode::Replay;
    }

    Stackrise::PopupView* Popup() const { return scene.views.popupView.Get(); }
    static bool BoardIdle() {
        const auto* board = Stackrise::BoardController::Instance();
        return board != nullptr && board->IsIdle();
    }

    ReplayController* controller = nullptr;
    std::shared_ptr<Stackrise::GameData> players;
    int playersScore = 0;
    std::shared_ptr<Stackrise::Grid> playersGrid;
    std::vector<std::string> refused;
};

TEST_F(ReplayScene, PlaysToItsEndThroughTheTurnDriverAndGivesThePlayersGameBack) {
    StartPlayersGame();
    int undos = 0;
    Nuvik::EventsService::EventDispatcher::RegisterEventHandler<Nuvik::EventsService::UndoFinishEvent>(
        this, std::function<void()>([&undos] { ++undos; }));
    ReplayController::LoadReplay(0);
    const auto replayGame = DataCenter::GameData();
    ASSERT_NE(replayGame, players);
    EXPECT_TRUE(replayGame->IsTutorial()) << "a replay's game is uncounted";
    EXPECT_EQ(controller->previousGameData, players);

    // The comments follow one another on the popup; the localized one by its text.
    ASSERT_TRUE(
        engine.RunUntil([this] { return Popup()->bodyText->GetText() == "First look"; }, kReplayBudget));
    RunUntilState(State::Idle);
    EXPECT_TRUE(refused.empty()) << refused.front();
    EXPECT_EQ(undos, 1) << "the undo entry undid a turn";
    ASSERT_EQ(replayGame->moves.size(), 3u);
    EXPECT_TRUE(replayGame->moves[1].IsUndo());
    EXPECT_GT(replayGame->score, 0) << "the last move removed tiles again";
    ExpectPlayersGameBack();
    Nuvik::EventsService::EventDispatcher::UnregisterEventHandler<Nuvik::EventsService::UndoFinishEvent>(
        this);
}

TEST_F(ReplayScene, ATouchOnTheBoardStopsTheReplayAtOnce) {
    StartPlayersGame();
    ReplayController::LoadReplay(0);
    const auto replayGame = DataCenter::GameData();
    ASSERT_TRUE(engine.RunUntil([replayGame] { return replayGame->moves.size() == 1; }, kReplayBudget));

    constexpr int kFinger = 0;
    Platform::PointerRouter::Down(kFinger, OverCell(3, 6));
    EXPECT_EQ(controller->CurrentState(), State::Idle) << "the popup answered the touch at once";
    ExpectPlayersGameBack();
    Platform::PointerRouter::Up(kFinger, OverCell(3, 6));
    engine.RunFrames(240);
    EXPECT_EQ(replayGame->moves.size(), 1u) << "no entry of the replay came after it was stopped";
    ExpectPlayersGameBack();  // the finger's release played no turn on the player's game either
}

TEST_F(ReplayScene, AReplayWithoutCommentsShowsAnEmptyPopupForItsWholeLength) {
    Stackrise::ReplayData replay = controller->replayAssets[0];
    replay.comments.clear();
    controller->replayAssets = {replay};
    StartPlayersGame();
    ReplayController::LoadReplay(0);
    bool popupEmpty = true;
    int framesWithPopup = 0;
    ASSERT_TRUE(engine.RunUntil(
        [&] {
            if (Popup()->Node().ActiveInHierarchy()) {
                ++framesWithPopup;
                popupEmpty =
                    popupEmpty && !Popup()->frame->ActiveSelf() && Popup()->bodyText->GetText().empty();
                EXPECT_TRUE(Popup()->positiveButton->Node().ActiveSelf());
            }
            return controller->CurrentState() == State::Idle;
        },
        kReplayBudget));
    EXPECT_GT(framesWithPopup, 60) << "the popup stayed open while the replay played";
    EXPECT_TRUE(popupEmpty);
    EXPECT_TRUE(refused.empty());
    ExpectPlayersGameBack();
}

TEST_F(ReplayScene, ASecondStartWhileOneRunsIsIgnored) {
    StartPlayersGame();
    ReplayController::LoadReplay(0);
    const auto replayGame = DataCenter::GameData();
    engine.RunFrames(10);
    ReplayController::LoadReplay(0);  // a double tap on the replay's button
    EXPECT_EQ(controller->previousGameData, players) << "the kept game is still the player's";
    EXPECT_EQ(DataCenter::GameData(), replayGame);
    RunUntilState(State::Idle);
    ExpectPlayersGameBack();
}

TEST_F(ReplayScene, PlayFromHereContinuesFromTheBoardAndGivesThePlayersGameBackAtItsEnd) {
    StartPlayersGame();
    ReplayController::LoadReplay(0);
    const auto replayGame = DataCenter::GameData();
    Platform::Button* takeOver = scene.replay.takeOverButton.Get();
    ASSERT_NE(takeOver, nullptr);
    ASSERT_TRUE(engine.RunUntil([&] { return replayGame->moves.size() == 1 && BoardIdle(); }, kReplayBudget));
    ASSERT_TRUE(takeOver->Node().ActiveInHierarchy()) << "the control shows while the replay plays";
    const Stackrise::Grid board = *replayGame->grid;
    const int32_t line = replayGame->lineNumber;

    Tap(CentreOf(takeOver->Node()));
    ASSERT_TRUE(
        engine.RunUntil([&] { return DataCenter::GameData() != replayGame && BoardIdle(); }, kReplayBudget));
    const auto practice = DataCenter::GameData();
    EXPECT_EQ(controller->CurrentState(), State::Practising);
    EXPECT_TRUE(practice->IsTutorial()) << "a practice game is uncounted";
    EXPECT_EQ(practice->seed, replayGame->seed);
    EXPECT_EQ(practice->lineNumber, line);
    EXPECT_FLOAT_EQ(practice->matchTime, static_cast<float>(DataCenter::StaticData()->GameTime));
    for (int y = 0; y < board.height; ++y)
        for (int x = 0; x < board.width; ++x)
            ASSERT_EQ(Stackrise::HasTile(practice->grid->Item(x, y)), Stackrise::HasTile(board.Item(x, y)));
    EXPECT_FALSE(takeOver->Node().ActiveInHierarchy());
    EXPECT_FALSE(MenuOpenInReplayMode()) << "the menu waits for the practice game's end";
    EXPECT_EQ(controller->previousGameData, players);

    // The player plays on: a pass, then the game runs out of time.
    Tap(CentreOf(scene.views.newLineButton->Node()));
    ASSERT_TRUE(engine.RunUntil([&] { return practice->moves.size() == 1 && BoardIdle(); }, kReplayBudget));
    EXPECT_EQ(replayGame->moves.size(), 1u) << "the replay's entries stopped at the take-over";
    practice->matchTime = practice->gameTime;
    RunUntilState(State::Idle);
    EXPECT_TRUE(refused.empty());
    ExpectPlayersGameBack();
}

TEST_F(ReplayScene, AnEndedGameMadeCurrentAgainNeverEndsASecondTime) {
    StartPlayersGame();
    int ends = 0;
    Nuvik::EventsService::EventDispatcher::RegisterEventHandler<Nuvik::EventsService::LevelFailedEvent>(
        this, std::function<void()>([&ends] { ++ends; }));
    players->matchTime = players->gameTime;  // the player's time is up
    ASSERT_TRUE(engine.RunUntil([&] { return ends == 1; }, kReplayBudget));
    const int games = DataCenter::PlayerData()->statsData.totalGames;
    engine.RunFrames(60);  // the game-over menu opens

    ReplayController::LoadReplay(0);  // watched from the game-over menu
    RunUntilState(State::Idle);
    EXPECT_EQ(DataCenter::GameData(), players);
    // Even with the game view open again (the board running), the ended game stays over.
    scene.views.controller->LoadView<Stackrise::GameView>(true, true);
    engine.RunFrames(300);
    EXPECT_EQ(ends, 1) << "the player's game ended once, never again";
    EXPECT_EQ(DataCenter::PlayerData()->statsData.totalGames, games);
    EXPECT_TRUE(scene.board.controller->HasEnded());
    Nuvik::EventsService::EventDispatcher::UnregisterEventHandler<Nuvik::EventsService::LevelFailedEvent>(
        this);
}

}  // namespace
