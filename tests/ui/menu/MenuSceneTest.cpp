// The menu in the game scene: a counted game's end opening the menu on the rewards tab, its animation
// crediting the lines (a table of progress, unlock and carry-over cases) while the menu takes no input,
// the score sheet after it and the close into a new game; pausing during the animation saving the
// credited lines; the menu from the in-game button in the options and back, its music and sound
// switches; choosing a skin from the menu; the menu button and the desktop keys obeying the input
// block; the close after a replay returning to a running game or starting the next.
#include <gtest/gtest.h>

#include "app/fixture/GameSceneFixture.h"
#include "events/EventDispatcher.h"
#include "flow/GameController.h"
#include "events/InputEvents.h"
#include "game/DataCenter.h"
#include "game/RewardsController.h"
#include "platform/core/Application.h"
#include "platform/core/StoredSettings.h"
#include "platform/core/input/Keyboard.h"
#include "platform/core/render/Sprite.h"
#include "platform/core/render/SpriteRenderer.h"
#include "platform/core/ui/Button.h"
#include "platform/core/ui/FadeGroup.h"
#include "platform/core/ui/Text.h"
#include "platform/core/ui/Toggle.h"
#include "platform/core/ui/UIImage.h"
#include "presentation/BoardController.h"
#include "presentation/TilePool.h"
#include "replay/ReplayController.h"
#include "skins/SkinsController.h"
#include "support/SkinPackageWriter.h"
#include "ui/menu/MenuView.h"
#include "ui/menu/OpenMenuButton.h"
#include "ui/menu/OptionsPanel.h"
#include "ui/menu/RewardsPanel.h"
#include "ui/menu/ScorePanel.h"
#include "ui/menu/SkinToggle.h"
#include "ui/menu/SkinsPanel.h"
#include "ui/views/IMenuOpener.h"
#include "ui/views/ViewController.h"

namespace {

using Nuvik::EventsService::EventDispatcher;
using Stackrise::DataCenter;
using Stackrise::MenuView;
using Stackrise::RewardInfo;
using Stackrise::RewardType;
using Mode = Stackrise::IMenuOpener::Mode;

constexpr float kQuick = 0.05f;  // seconds: the animation's waits, shortened for the tests

// Drives the whole game scene through its menu. The constructor shortens the rewards animation so
// that a game's end plays out in few frames; tests that need to catch it midway lengthen
// increaseProgressBarTime again or act before it is over.
class MenuScene : public AppTests::GameSceneTest {
protected:
    MenuScene() {
        Stackrise::RewardsPanel& panel = *scene.menu.rewards;
        panel.startAnimationTime = kQuick;
        panel.endAnimationTime = kQuick;
        panel.unlockWaitTime = kQuick;
        panel.increaseProgressBarTime = 0.5f;  // 30 frames
    }

    MenuView& Menu() const { return *scene.menu.view; }
    Stackrise::View* Top() const { return scene.views.controller->TopView(); }
    // Runs until the menu is shown and its fade-in is over.
    void RunUntilMenuOpen() {
        // Both conditions matter: the menu is already the top view while its panel is still fading
        // in. ASSERT macros return from the function they stand in, so these helpers have to
        // return void.
        ASSERT_TRUE(engine.RunUntil(
            [&] { return Top() == &Menu() && Menu().mainPanel->Alpha() >= 1.0f; }, kFrameBudget));
    }
    void RunUntilGameViewOpen() {
        ASSERT_TRUE(engine.RunUntil(
            [&] { return Top() == scene.views.gameView.Get() && scene.views.gameView->mainPanel->Alpha() >= 1.0f; },
            kFrameBudget));
    }
    // Ends the running counted game at its time-out, with `lines` cleared lines.
    void EndGameWithLines(int32_t lines) {
        // Both fields are set before the next frame runs, so the end of the game already sees the
        // wanted line count. lineNumber also counts the preview rows and one more line, which is
        // why they are added: with 5 lines the score sheet then shows 5.
        const auto game = DataCenter::GameData();
        game->lineNumber = lines + Stackrise::kDefaultStaticData.BoardPreviewRows + 1;
        game->gameTime = game->matchTime;
        RunUntilMenuOpen();
    }
    void RunUntilEndGameDone() {
        ASSERT_TRUE(engine.RunUntil([&] { return !Menu().IsEndGameRunning(); }, kFrameBudget));
    }
    // Three separate things are taken away during the animation: the tabs, the close button and
    // the panel's input. All three have to be back for the menu to count as usable.
    static bool Usable(const MenuView& menu) {
        return menu.togglesRoot->ActiveSelf() && menu.closeButton->Node().ActiveSelf() &&
               menu.inputGroup->Interactable();
    }
    // Reads the saved text instead of the live profile, so a test can tell what was really written
    // to storage.
    static std::string StoredProfile() {
        return Platform::StoredSettings::GetString(DataCenter::kPlayerDataKey, "");
    }
};

TEST_F(MenuScene, GameOverCreditsTheLinesThenShowsTheScoreSheetAndClosesIntoANewGame) {
    StartCountedGame();
    // Each entry is a reward and the lines it costs. From a progress of 8, two of the 5 lines
    // reach the 10 of the second entry, the progress restarts at 0 and the remaining three count
    // toward the 30-line skin.
    scene.rewards->rewards = {{RewardType::Skin, 0}, {RewardType::Skin, 10}, {RewardType::Skin, 30}};
    DataCenter::PlayerData()->currentRewardProgress = 8;
    Drag(0, 4);
    engine.RunFrames(5);
    RunUntilIdle();
    // Kept from before the end, because closing the menu replaces DataCenter's game; the bar count
    // and the new-game check below both need the old one.
    const auto game = DataCenter::GameData();
    EndGameWithLines(5);

    EXPECT_EQ(Menu().GetMode(), Mode::GameOver);
    EXPECT_EQ(Menu().ActivePanel(), scene.menu.rewards.Get()) << "the game-over menu opens on the rewards";
    EXPECT_TRUE(Menu().IsEndGameRunning());
    EXPECT_FALSE(Usable(Menu())) << "no tabs, no close and no input during the animation";
    Platform::Keyboard::Press({Platform::Key::Escape});
    EXPECT_EQ(Top(), &Menu()) << "Esc cannot close it either";
    RunUntilEndGameDone();

    const auto& profile = *DataCenter::PlayerData();
    EXPECT_EQ(profile.unlockedSkins, 2) << "8 + 5 reached the 10-line skin";
    EXPECT_EQ(profile.currentRewardProgress, 3) << "the progress restarts at 0, the other lines count on";
    EXPECT_TRUE(Usable(Menu()));
    EXPECT_EQ(Menu().ActivePanel(), scene.menu.score.Get()) << "then the score sheet";
    EXPECT_EQ(Menu().titleText->GetText(), "Scores");
    EXPECT_EQ(scene.menu.score->linesText->GetText(), "5");
    EXPECT_EQ(scene.menu.score->scoreHistoryPanel->Node().ChildCount(), game->moves.size()) << "a bar per move";

    // Counted from here, so the check is about the two taps alone. The second tap must not start
    // another game.
    const int games = scene.controller->GamesStarted();
    Tap(CentreOf(Menu().closeButton->Node()));
    Tap(CentreOf(Menu().closeButton->Node()));
    EXPECT_EQ(scene.controller->GamesStarted(), games + 1) << "one new game for a double tap";
    EXPECT_NE(DataCenter::GameData(), game);
    RunUntilIdle();
    ExpectVisualsAgreeWithGrid();
}

TEST_F(MenuScene, CreditingTable) {
    struct Case {
        const char* what;
        std::vector<RewardInfo> rewards;
        int32_t progress, skins, replays, lines;  // before
        int32_t wantProgress, wantSkins, wantReplays;
    };
    using T = RewardType;
    // The rows fit the next reward being the entry at index unlockedSkins + unlockedReplays. With
    // 1 skin and 0 replays that is entry 1: 25 lines pay its 20, and 5 go toward entry 2. When
    // nothing is left to unlock of an entry's kind, its cost is still taken but the counts stay,
    // so the same entry comes round again: 5 lines against a cost of 2 reset twice and leave 1. An
    // index outside the list, as in the last row, changes nothing.
    const Case cases[] = {
        {"the lines go toward the reward", {{T::Skin, 0}, {T::Skin, 20}}, 3, 1, 0, 6, 9, 1, 0},
        {"an unlock, the rest toward the next", {{T::Skin, 0}, {T::Skin, 20}, {T::Replay, 30}}, 0, 1, 0, 25, 5, 2, 0},
        {"a replay unlock", {{T::Skin, 0}, {T::Replay, 4}, {T::Skin, 50}}, 0, 1, 0, 6, 2, 1, 1},
        {"no lines, nothing", {{T::Skin, 0}, {T::Skin, 20}}, 7, 1, 0, 0, 7, 1, 0},
        {"everything unlocked: nothing moves", {{T::Skin, 0}, {T::Skin, 20}}, 4, 2, 0, 30, 4, 2, 0},
        {"a skin entry with every skin owned", {{T::Skin, 0}, {T::Skin, 1}, {T::Skin, 1}, {T::Skin, 1}, {T::Skin, 5}},
         0, 4, 0, 7, 2, 4, 0},  // reset at 5 lines, unlocks nothing, 2 lines on
        {"a replay entry with every replay owned", {{T::Skin, 0}, {T::Replay, 1}, {T::Replay, 1}, {T::Replay, 2}},
         0, 1, 2, 5, 1, 1, 2},  // reset at 2 and at 4 lines
        {"stored counts out of range", {{T::Skin, 0}, {T::Skin, 20}}, -40, -3, 2000000000, 8, -40, -3, 2000000000},
    };
    // Two replays to unlock (the scene's replay controller, or one of the test's own).
    auto* replays = Stackrise::ReplayController::Instance();
    if (replays == nullptr) replays = &engine.CreateNode("Replays").AddComponent<Stackrise::ReplayController>();
    // Two assets make two replays the most that can be owned, which the row with every replay
    // owned relies on.
    replays->replayAssets.resize(2);
    StartCountedGame();
    // The cases share one scene: closing the menu at the end of a pass starts the game that the
    // next pass plays.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Drag(0, 4);  // the clock runs from the first turn
        engine.RunFrames(5);
        RunUntilIdle();
        scene.rewards->rewards = c.rewards;
        auto& profile = *DataCenter::PlayerData();
        // The profile is set after the drag and before the game ends, so the crediting starts from
        // exactly these counts.
        profile.currentRewardProgress = c.progress;
        profile.unlockedSkins = c.skins;
        profile.unlockedReplays = c.replays;
        EndGameWithLines(c.lines);
        RunUntilEndGameDone();
        EXPECT_EQ(profile.currentRewardProgress, c.wantProgress);
        EXPECT_EQ(profile.unlockedSkins, c.wantSkins);
        EXPECT_EQ(profile.unlockedReplays, c.wantReplays);
        EXPECT_TRUE(Usable(Menu()));
        EXPECT_EQ(Menu().ActivePanel(), scene.menu.score.Get());
        Menu().Close();
        // The next pass begins with a drag, so the game view has to be fully shown and the board
        // at rest first.
        RunUntilGameViewOpen();
        RunUntilIdle();
    }
}

TEST_F(MenuScene, PausingDuringTheAnimationSavesEveryCreditedLine) {
    // Slowed from 0.5 to 5 seconds, so that five frames later most of the 40 lines are still
    // uncredited.
    scene.menu.rewards->increaseProgressBarTime = 5.0f;
    StartCountedGame();
    // A cost of 100 is out of reach for 40 lines, so no unlock resets the progress and it can be
    // compared with the line count directly.
    scene.rewards->rewards = {{RewardType::Skin, 0}, {RewardType::Skin, 100}};
    EndGameWithLines(40);
    engine.RunFrames(5);  // a few lines on their way
    ASSERT_TRUE(Menu().IsEndGameRunning());
    // Without lines still outstanding, the check of the saved profile below would prove nothing
    // about the pause.
    ASSERT_LT(DataCenter::PlayerData()->currentRewardProgress, 40);
    Platform::Application::Pause();
    EXPECT_NE(StoredProfile().find("\"currentRewardProgress\":40"), std::string::npos) << StoredProfile();
    Platform::Application::Resume();
    // The animation goes on after the pause has already credited the rest, and must not add those
    // lines a second time.
    RunUntilEndGameDone();
    EXPECT_EQ(DataCenter::PlayerData()->currentRewardProgress, 40) << "credited once, not twice";
    EXPECT_TRUE(Usable(Menu()));
}

TEST_F(MenuScene, AnEndGameTaskStoppedEarlyGivesTheMenuBack) {
    StartCountedGame();
    scene.rewards->rewards = {{RewardType::Skin, 0}, {RewardType::Skin, 100}};
    EndGameWithLines(40);
    ASSERT_TRUE(Menu().IsEndGameRunning());
    // No frame runs between this call and the two checks after it: hiding the menu has to end the
    // task and credit the remaining lines right away.
    scene.views.controller->LoadView<Stackrise::GameView>(true, true);  // the menu hidden mid-animation
    EXPECT_FALSE(Menu().IsEndGameRunning());
    EXPECT_EQ(DataCenter::PlayerData()->currentRewardProgress, 40) << "what remained was credited at once";
    // The menu is opened again in another mode, to show that the tabs, the close button and the
    // input which the animation took away do not stay off.
    Menu().SetMode(Mode::Options);
    scene.views.controller->LoadView<MenuView>(true, true);
    EXPECT_TRUE(Usable(Menu()));
    EXPECT_TRUE(Menu().closeButton->IsInteractable());
}

TEST_F(MenuScene, TheMenuButtonOpensTheOptionsWhoseSwitchesWriteTheProfile) {
    StartCountedGame();
    const auto game = DataCenter::GameData();
    Tap(CentreOf(scene.menu.menuButton->button->Node()));
    RunUntilMenuOpen();
    EXPECT_EQ(Menu().GetMode(), Mode::Options);
    EXPECT_EQ(Menu().ActivePanel(), scene.menu.options.Get());
    EXPECT_TRUE(Usable(Menu()));
    const Stackrise::OptionsPanel& options = *scene.menu.options;
    // The taps below flip the switches, so the expected values depend on music starting out on.
    // The sound flag is checked after the music tap to show that each switch writes its own field.
    ASSERT_TRUE(options.musicToggle->IsOn());
    Tap(CentreOf(options.musicToggle->Node()));
    EXPECT_FALSE(DataCenter::PlayerData()->musicOn);
    EXPECT_TRUE(DataCenter::PlayerData()->sfxOn);
    Tap(CentreOf(options.sfxToggle->Node()));
    EXPECT_FALSE(DataCenter::PlayerData()->sfxOn);
    Tap(CentreOf(options.musicToggle->Node()));
    EXPECT_TRUE(DataCenter::PlayerData()->musicOn);

    // The tabs: one on at a time, a tap on the shown tab keeps it.
    Tap(CentreOf(Menu().scoreToggle->Node()));
    EXPECT_EQ(Menu().ActivePanel(), scene.menu.score.Get());
    EXPECT_FALSE(Menu().optionsToggle->IsOn());
    Tap(CentreOf(Menu().scoreToggle->Node()));
    EXPECT_TRUE(Menu().scoreToggle->IsOn());
    EXPECT_EQ(Menu().ActivePanel(), scene.menu.score.Get());

    Tap(CentreOf(Menu().closeButton->Node()));
    RunUntilGameViewOpen();
    // The same game object and an unchanged count: closing from the options resumes play, unlike
    // closing after a game over.
    EXPECT_EQ(DataCenter::GameData(), game) << "back to the same game";
    EXPECT_EQ(scene.controller->GamesStarted(), 1);
}

TEST_F(MenuScene, TheMenuButtonAndItsKeyAreBlockedWhileTheBoardExecutes) {
    StartCountedGame();
    Platform::Button& button = *scene.menu.menuButton->button;
    EXPECT_TRUE(button.IsInteractable());
    // Raised by hand in place of a board at work, so the block lasts exactly as long as the test
    // wants.
    EventDispatcher::Raise(Nuvik::EventsService::InputBlockEvent(true));
    EXPECT_FALSE(button.IsInteractable());
    Tap(CentreOf(button.Node()));
    Platform::Keyboard::Press({Platform::Key::Escape});
    // Leaves a wrongly opened menu time to appear before the check that none did.
    engine.RunFrames(40);
    EXPECT_EQ(Top(), scene.views.gameView.Get()) << "neither the button nor Esc opened the menu";
    EventDispatcher::Raise(Nuvik::EventsService::InputBlockEvent(false));
    Platform::Keyboard::Press({Platform::Key::Escape});
    RunUntilMenuOpen();
    EXPECT_EQ(Menu().GetMode(), Mode::Options);
    // The same key closes the menu from the options, although it could not during the game-over
    // animation.
    Platform::Keyboard::Press({Platform::Key::Escape});
    RunUntilGameViewOpen();
}

TEST_F(MenuScene, KeysDoWhatTheirButtonsDo) {
    StartCountedGame();
    const auto game = DataCenter::GameData();
    struct Case {
        Platform::KeyPress press;
        int lines, undos;  // the change each should make
    };
    // The order matters: the first two presses add the lines that the next two take back. Z undoes
    // when the second field of the press is set and does nothing without it.
    const Case cases[] = {
        {{Platform::Key::Space}, 1, 0}, {{Platform::Key::N}, 1, 0}, {{Platform::Key::U}, -1, 1},
        {{Platform::Key::Z, true}, -1, 1}, {{Platform::Key::Z, false}, 0, 0},
    };
    for (const Case& c : cases) {
        // The game carries over from case to case, so changes are compared instead of totals.
        const int lines = game->LinesCleared();
        const int undos = game->undosUsed;
        Platform::Keyboard::Press(c.press);
        // A few frames let the press take effect before the wait for the board to come to rest.
        engine.RunFrames(3);
        RunUntilIdle();
        EXPECT_EQ(game->LinesCleared() - lines, c.lines);
        EXPECT_EQ(game->undosUsed - undos, c.undos);
    }
    // While the board executes, the keys are refused as the buttons are.
    const int lines = game->LinesCleared();
    // Both keys arrive before a frame has run, yet one line is expected: the first press must
    // already shut out the second.
    Platform::Keyboard::Press({Platform::Key::Space});
    Platform::Keyboard::Press({Platform::Key::N});
    engine.RunFrames(1);
    // Makes sure that the U press below really falls while the board is busy; on a resting board
    // it would undo the new line and the final count would be 0.
    ASSERT_TRUE(scene.board.controller->IsExecutingCommands());
    Platform::Keyboard::Press({Platform::Key::U});
    RunUntilIdle();
    EXPECT_EQ(game->LinesCleared() - lines, 1) << "one new line, no second one, no undo while it ran";
}

TEST_F(MenuScene, ClosingAfterAReplayReturnsToARunningGameOrStartsTheNext) {
    StartCountedGame();
    const auto game = DataCenter::GameData();
    // The menu is opened in replay mode directly, without playing a replay; what closing does then
    // depends on whether the current game has time left.
    Stackrise::IMenuOpener::OpenMenuInScene(Mode::Replay);
    RunUntilMenuOpen();
    EXPECT_EQ(Menu().ActivePanel(), scene.menu.rewards.Get());
    Menu().Close();
    RunUntilGameViewOpen();
    EXPECT_EQ(DataCenter::GameData(), game) << "the restored game was still running";
    EXPECT_EQ(scene.controller->GamesStarted(), 1);

    // No frame runs between this and opening the menu, so it is the replay mode, not a game over,
    // that meets the expired clock.
    game->gameTime = game->matchTime;  // as a game that had ended when the replay was watched
    Stackrise::IMenuOpener::OpenMenuInScene(Mode::Replay);
    RunUntilMenuOpen();
    Menu().Close();
    // Checked straight after Close: the next game starts within that call, not once the menu has
    // faded out.
    EXPECT_EQ(scene.controller->GamesStarted(), 2) << "the next game";
    EXPECT_NE(DataCenter::GameData(), game);
}

TEST_F(MenuScene, ChoosingAnUnlockedSkinInTheMenuReDressesEveryTile) {
    for (const auto& [file, shade] : {std::pair{"classic", 0.25f}, std::pair{"neon", 0.5f}})
        TestSupport::WriteSkinPackage(assets / file, TestSupport::FullSkin(STACKRISE_SOURCE_DIR, shade,
                                                                           TestSupport::PictureStyle::Flat, 4));
    StartCountedGame();
    // Set before the menu opens: of the four listed skins, 0 and 1 are then unlocked and 2 is the
    // first locked one.
    DataCenter::PlayerData()->unlockedSkins = 2;
    Tap(CentreOf(scene.menu.menuButton->button->Node()));
    RunUntilMenuOpen();
    Tap(CentreOf(Menu().skinsToggle->Node()));
    ASSERT_EQ(Menu().ActivePanel(), scene.menu.rewards.Get());
    engine.RunFrames(2);  // the list is laid out
    const auto& toggles = scene.menu.skins->Toggles();
    ASSERT_EQ(toggles.size(), 4u);
    EXPECT_TRUE(toggles[0]->toggle->IsOn());
    EXPECT_EQ(toggles[2]->icon->Sprite(), toggles[2]->lockedSprite) << "a locked skin shows the lock";
    EXPECT_FALSE(toggles[2]->toggle->IsInteractable());
    // The tap is made although the toggle is already known to be off, to show that the stored
    // choice does not move either.
    Tap(CentreOf(toggles[2]->Node()));
    EXPECT_EQ(DataCenter::PlayerData()->skinId, 0) << "a locked skin cannot be chosen";

    // The two packages differ in shade, and the assets in use are remembered here to show that the
    // tap really swaps them.
    const auto before = Stackrise::SkinsController::SkinAssets();
    Tap(CentreOf(toggles[1]->Node()));
    EXPECT_EQ(DataCenter::PlayerData()->skinId, 1);
    EXPECT_NE(Stackrise::SkinsController::SkinAssets(), before);
    EXPECT_TRUE(toggles[1]->toggle->IsOn());
    EXPECT_FALSE(toggles[0]->toggle->IsOn()) << "one skin chosen at a time";
    Tap(CentreOf(toggles[1]->Node()));
    EXPECT_TRUE(toggles[1]->toggle->IsOn()) << "a tap on the chosen skin keeps it";
    const auto visuals = scene.board.tilePool->GetAllPrefabs();
    // The loop below would pass without checking anything if there were no tiles.
    ASSERT_FALSE(visuals.empty());
    // Each tile is compared with the new skin's picture for its own type, so one still wearing the
    // old skin fails.
    for (const auto* visual : visuals)
        EXPECT_EQ(visual->SpriteRenderer()->Sprite(), Stackrise::SkinsController::SkinTile(visual->Tile().type));
}

}  // namespace
