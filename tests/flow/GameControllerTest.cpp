// The game controller in the game scene: start-up (game view, then the title over it, music, minute
// counter), a touch on the title taking over a move the hand is showing, the start control's counted
// game ending on time and the menu asked for one frame after LevelFailedEvent (and its close
// control starting the next game), the automatic game's end opening nothing, the profile saved on
// pause and quit but not on resume, and start-up notices (blocking, replacing one another, arriving
// through the remote settings).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/fixture/GameSceneFixture.h"
#include "events/EventDispatcher.h"
#include "events/InputEvents.h"
#include "events/TurnEvents.h"
#include "flow/GameController.h"
#include "ui/menu/MenuView.h"
#include "game/DataCenter.h"
#include "input/BoardInputAI.h"
#include "input/ColumnInput.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/RemoteSettings.h"
#include "platform/core/SceneNode.h"
#include "platform/core/StoredSettings.h"
#include "platform/core/Time.h"
#include "platform/core/input/PointerRouter.h"
#include "platform/core/ui/Button.h"
#include "platform/core/ui/FadeGroup.h"
#include "platform/core/ui/Text.h"
#include "presentation/BoardController.h"
#include "ui/views/GameView.h"
#include "ui/views/IGameStarter.h"
#include "ui/views/RemoteNotificationPopup.h"
#include "ui/views/StartupView.h"

namespace {

using namespace Nuvik::EventsService;
using Stackrise::DataCenter;
using Stackrise::MenuView;
using Strings = std::vector<std::string>;

// Drives the whole game scene frame by frame and checks what the flow between title, game, menu
// and notices leaves behind. Each test advances the engine itself, so a check placed between two
// runs of frames also pins down the frame in which something happens. The helpers reduce the scene
// to values that are easy to compare: the names of the open views, whether a profile is stored,
// the notices under the views' root and the frame of the last LevelFailedEvent. Profile, game data
// and settings are reached through static calls, the rest through the fixture's scene.
class GameFlow : public AppTests::GameSceneTest {
protected:
    // The recorded handler captures this, so it has to leave the static dispatcher before the test
    // object dies. Tests that never registered one run this too.
    ~GameFlow() override { EventDispatcher::UnregisterEventHandler<LevelFailedEvent>(this); }

    // Names come in the order of the controller's currentViews, and the tests compare whole lists,
    // so a changed order fails as much as a missing view.
    [[nodiscard]] Strings Open() const {
        Strings names;
        for (const Stackrise::View* view : scene.views.controller->currentViews)
            names.push_back(view->Node().Name());
        return names;
    }
    // The default is an empty string, so a missing key and an empty stored text both count as not
    // stored.
    [[nodiscard]] static bool ProfileStored() {
        return !Platform::StoredSettings::GetString(DataCenter::kPlayerDataKey, "").empty();
    }
    [[nodiscard]] std::vector<Stackrise::RemoteNotificationPopup*> Notices() const {
        return scene.views.root->GetComponentsInChildren<Stackrise::RemoteNotificationPopup>(true);
    }
    // Counts the frames from the LevelFailedEvent on.
    void RecordLevelFailed() {
        EventDispatcher::RegisterEventHandler<LevelFailedEvent>(
            this, std::function<void()>([this] { failedAt = Platform::Time::FrameCount(); }));
    }
    // Stays -1 until the event arrives, which is why the waits test for failedAt >= 0. A second
    // event would overwrite the frame of the first.
    int failedAt = -1;
};

// Start-up is stepped one frame at a time: the first frame loads the data and opens no view, the
// second opens both views. Running the two together would hide that order.
TEST_F(GameFlow, StartUpOpensTheGameViewThenTheTitleOverItAndStartsTheMusic) {
    EXPECT_FALSE(DataCenter::PlayerData()) << "nothing is loaded before the scene starts";
    engine.RunFrames(1);
    ASSERT_TRUE(DataCenter::StaticData());
    ASSERT_TRUE(DataCenter::PlayerData());
    EXPECT_TRUE(Open().empty()) << "the views wait one frame after the data";
    EXPECT_FALSE(Platform::Application::MultiTouchEnabled());
    EXPECT_EQ(Platform::Application::TargetFrameRate(), 60);

    engine.RunFrames(1);
    EXPECT_EQ(Open(), (Strings{"GameView", "StartupView"}));
    EXPECT_EQ(scene.views.gameView->lowerPanel->Alpha(), 0.0f) << "the game view opens without its buttons";
    EXPECT_FALSE(scene.views.gameView->lowerPanel->Interactable());
    EXPECT_FALSE(Stackrise::BoardController::Instance()->IsPaused()) << "the board plays behind the title";
    EXPECT_TRUE(scene.ai->Enabled());
    ASSERT_TRUE(DataCenter::GameData());
    EXPECT_TRUE(DataCenter::GameData()->IsTutorial()) << "the automatic player's game is uncounted";
    ASSERT_TRUE(scene.controller->music);
    EXPECT_EQ(scene.sound->musicSource->Clip(), scene.controller->music);
    EXPECT_TRUE(scene.sound->musicSource->IsPlaying());
    EXPECT_EQ(scene.controller->GamesStarted(), 0);
}

// The checks sit about a second off each boundary: after some 59 s nothing is added, after 61 s
// one minute, after 121 s two. At 0.25 s a frame the 59 s are 236 frames. The profile pointer is
// taken once, so the counter has to change that same object.
TEST_F(GameFlow, TheMinuteCounterAddsAMinuteEverySixtySecondsOfGameTime) {
    platform->RemoveHooks();        // nothing drawn: only game time matters here
    constexpr float kStep = 0.25f;  // seconds per frame, exact in binary
    Platform::Engine::SetFrameStepSource([] { return kStep; });
    engine.RunFrames(1);
    const auto profile = DataCenter::PlayerData();
    ASSERT_TRUE(profile);
    const int before = profile->statsData.totalMinutes;
    engine.RunSeconds(59.0f);
    EXPECT_EQ(profile->statsData.totalMinutes, before) << "not before a whole minute";
    engine.RunSeconds(2.0f);
    EXPECT_EQ(profile->statsData.totalMinutes, before + 1);
    engine.RunSeconds(60.0f);
    EXPECT_EQ(profile->statsData.totalMinutes, before + 2);
}

TEST_F(GameFlow, ATouchOnTheTitleTakesOverTheMoveTheHandIsShowing) {
    SkipHints();
    RunUntilTitle();
    ASSERT_TRUE(engine.RunUntil([this] { return scene.ai->IsDragging(); }, kFrameBudget))
        << "the hand picks a run up";
    // Read before the touch, while the automatic player's drag still defines it; the played move
    // is compared with it afterwards.
    const int source = Stackrise::ColumnInput::sourceColumn;
    // Never the source column itself: source 0 gives 6, and every other source gives 0. The
    // release therefore asks for a real move between two columns.
    const int finger = source == 0 ? 6 : 0;  // far from where the hand holds the run
    const auto game = DataCenter::GameData();
    const std::size_t moves = game->moves.size();

    Platform::PointerRouter::Down(0, OverCell(finger, 8));
    EXPECT_FALSE(scene.ai->Enabled()) << "the touch stopped the automatic player";
    EXPECT_TRUE(Stackrise::ColumnInput::Dragging()) << "the drag it had begun is the finger's now";
    Platform::PointerRouter::Up(0, OverCell(finger, 8));
    // The drop delay is waited out first, with one frame to spare, so that the wait for an idle
    // board begins once the drop is due.
    engine.RunFrames(Stackrise::ColumnInput::kDropDelayFrames + 1);
    RunUntilIdle();
    ASSERT_EQ(game->moves.size(), moves + 1) << "the turn was played on the title's board";
    EXPECT_EQ(game->moves.back().sourceCol, source);
    EXPECT_EQ(game->moves.back().destCol, finger);
    EXPECT_EQ(Open(), (Strings{"GameView", "StartupView"})) << "the title stays until the start control";
    EXPECT_EQ(scene.controller->GamesStarted(), 0);
}

// The game is started by a direct call while the hand is in the middle of a drag, so neither a
// touch nor the start control can be what stops the automatic player.
TEST_F(GameFlow, AGameStartedWithoutTheTitlesControlStillStopsTheAutomaticPlayer) {
    SkipHints();
    RunUntilTitle();
    ASSERT_TRUE(engine.RunUntil([this] { return scene.ai->IsDragging(); }, kFrameBudget));
    Stackrise::IGameStarter::StartGameInScene();
    engine.RunFrames(60);  // the title's fade-out
    EXPECT_EQ(Open(), Strings{"GameView"});
    EXPECT_FALSE(scene.ai->Enabled()) << "the automatic player would play the player's game";
    EXPECT_FALSE(scene.ai->IsDragging()) << "its hand is gone";
    EXPECT_FALSE(DataCenter::GameData()->IsTutorial());
}

TEST_F(GameFlow, TheStartControlsGameEndsOnTimeAndTheMenuIsAskedForOneFrameLater) {
    RecordLevelFailed();
    StartCountedGame();
    const auto game = DataCenter::GameData();
    EXPECT_FLOAT_EQ(game->matchTime, 120.0f);
    EXPECT_FALSE(game->IsTutorial());
    EXPECT_EQ(scene.controller->GamesStarted(), 1);
    EXPECT_EQ(Open(), Strings{"GameView"});
    EXPECT_EQ(scene.views.gameView->lowerPanel->Alpha(), 1.0f) << "the player's game has its buttons";
    EXPECT_FALSE(scene.ai->Enabled());

    Drag(0, 4);  // the clock runs from the first turn
    engine.RunFrames(5);
    RunUntilIdle();
    // Sets the clock to 119.9 s of 120 so that the end comes through the normal countdown within a
    // few frames. The turn before it is needed, as the clock stands still until then.
    game->gameTime = game->matchTime - 0.1f;  // the last tenth of the 120 s
    ASSERT_TRUE(engine.RunUntil([this] { return failedAt >= 0; }, kFrameBudget)) << "the game never ended";
    const MenuView& menu = *scene.menu.view;
    const Stackrise::GameView& gameView = *scene.views.gameView;
    // The handler notes the count during frame N, and RunUntil returns when that frame is over and
    // the count is N + 1. The next single frame is then exactly the one in which the menu must be
    // asked for.
    EXPECT_EQ(Platform::Time::FrameCount(), failedAt + 1) << "stopped at the end of the event's frame";
    EXPECT_FALSE(scene.views.controller->IsClosing(gameView)) << "not in the frame of the event";
    engine.RunFrames(1);
    EXPECT_TRUE(scene.views.controller->IsClosing(gameView)) << "one frame after the event";
    EXPECT_EQ(menu.GetMode(), MenuView::Mode::GameOver);
    EXPECT_EQ(DataCenter::PlayerData()->statsData.totalGames, 1) << "the statistics counted the game";
    EXPECT_TRUE(ProfileStored()) << "and the profile was saved at its end";

    // The menu fades in over the game view, credits the game's lines, moves to the score sheet and
    // closes into the next game.
    ASSERT_TRUE(engine.RunUntil(
        [&] {
            // An active menu is not enough: its end-of-game sequence must be over and the close
            // button both shown and interactable, or the taps below could come too early.
            return menu.Node().ActiveInHierarchy() && !menu.IsEndGameRunning() &&
                   menu.closeButton->IsInteractable() && menu.closeButton->Node().ActiveInHierarchy();
        },
        kFrameBudget));
    EXPECT_EQ(Open(), Strings{"MenuView"});
    EXPECT_EQ(menu.titleText->GetText(), "Scores");
    engine.RunFrames(30);
    // The position is taken once, before the first tap, so the second lands on the same spot even
    // though the menu is already closing. The count must go from 1 to 2, not to 3.
    const auto at = CentreOf(menu.closeButton->Node());
    Tap(at);
    Tap(at);  // a double tap starts one game
    EXPECT_EQ(scene.controller->GamesStarted(), 2);
    EXPECT_EQ(Open(), Strings{"GameView"});
    EXPECT_NE(DataCenter::GameData(), game);
    EXPECT_FALSE(DataCenter::GameData()->IsTutorial());
    RunUntilIdle();
    ExpectVisualsAgreeWithGrid();
}

TEST_F(GameFlow, TheAutomaticGamesEndOpensNothing) {
    RecordLevelFailed();
    RunUntilTitle();
    const auto game = DataCenter::GameData();
    ASSERT_TRUE(game->IsTutorial());
    const int games = DataCenter::PlayerData()->statsData.totalGames;
    // The event is raised by hand instead of playing the game out. The 60 frames that follow leave
    // far more time than the single frame after which a counted game asks for the menu.
    EventDispatcher::Raise(LevelFailedEvent());
    engine.RunFrames(60);
    EXPECT_FALSE(scene.menu.view->Node().ActiveInHierarchy());
    EXPECT_EQ(Open(), (Strings{"GameView", "StartupView"}));
    EXPECT_EQ(DataCenter::PlayerData()->statsData.totalGames, games) << "an uncounted game counts nothing";
}

TEST_F(GameFlow, PausingSavesTheProfileResumingSavesNothingQuittingSaves) {
    engine.RunFrames(2);
    ASSERT_FALSE(ProfileStored()) << "a first start stores nothing by itself";
    Platform::Application::Pause();
    EXPECT_TRUE(ProfileStored());
    // Removes what the pause stored; otherwise the old text would still be there and a save on
    // resume could not be noticed.
    Platform::StoredSettings::DeleteKey(DataCenter::kPlayerDataKey);
    Platform::Application::Resume();
    engine.RunFrames(1);
    EXPECT_FALSE(ProfileStored()) << "resuming saves nothing";
    // A marker set after the pause's save: finding it in the stored text shows that quitting wrote
    // the current profile. The search expects no space after the colon, so it depends on how the
    // JSON is laid out.
    DataCenter::PlayerData()->statsData.totalMinutes = 7;
    Platform::Application::Quit();
    ASSERT_TRUE(ProfileStored());
    EXPECT_NE(Platform::StoredSettings::GetString(DataCenter::kPlayerDataKey, "").find("\"totalMinutes\":7"),
              std::string::npos);
}

TEST_F(GameFlow, ABlockingStartupMessageCannotBeClosed) {
    RunUntilTitle();
    scene.controller->ShowStartupMessage("Servers are down", true);
    ASSERT_EQ(Notices().size(), 1u);
    Stackrise::RemoteNotificationPopup* notice = Notices().front();
    EXPECT_EQ(notice->Node().Parent(), scene.views.root.Get()) << "over the views";
    EXPECT_EQ(notice->message->GetText(), "Servers are down");
    EXPECT_FALSE(notice->button->ActiveSelf()) << "no dismiss button";
    // Called directly as well as tapped, so the notice must refuse to close by itself and not
    // merely because its button is hidden.
    notice->Dismiss();
    Tap(CentreOf(notice->Node()));
    Tap(CentreOf(scene.views.startButton->Node()));  // the shade takes the touch
    engine.RunFrames(2);
    EXPECT_EQ(Notices().size(), 1u) << "it stays";
    EXPECT_EQ(scene.controller->GamesStarted(), 0) << "nothing behind it can be played";
}

TEST_F(GameFlow, ANewerStartupMessageReplacesTheOneShown) {
    RunUntilTitle();
    scene.controller->ShowStartupMessage("first", false);
    // No frame runs between the two messages, so the first notice must already be out of the
    // search when the second call returns.
    scene.controller->ShowStartupMessage("second", false);
    ASSERT_EQ(Notices().size(), 1u);
    EXPECT_EQ(Notices().front()->message->GetText(), "second");
    EXPECT_EQ(scene.controller->Notice(), Notices().front());
    // Dismissed, it is gone and the next message comes alone again.
    Tap(CentreOf(*Notices().front()->button));
    // The tap's effect is checked one frame later, both in the scene and in the controller's own
    // pointer, which must not keep pointing to the dismissed notice.
    engine.RunFrames(1);
    EXPECT_TRUE(Notices().empty());
    EXPECT_EQ(scene.controller->Notice(), nullptr);
    scene.controller->ShowStartupMessage("third", true);
    EXPECT_EQ(Notices().size(), 1u);
}

TEST_F(GameFlow, ARemoteMessageArrivingAtStartUpIsShownOverTheTitle) {
    const auto source = folder / "remote.json";
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // becomes the source. In a raw string both backslashes stay, so JSON yields a backslash and an
    // n, and the line break expected below shows that these two characters are turned into a real
    // one.
    std::ofstream(source) << R"({"StartupMessageId": 3, "StartupMessageMode": 2,
                                 "StartupMessage_": "Update required\\nPlease update"})";
    Platform::RemoteSettings::SetSource(source.string());
    // No frame has run yet, so this wait covers the whole start-up as well as the arrival of the
    // settings, within 600 frames.
    ASSERT_TRUE(engine.RunUntil([this] { return !Notices().empty(); }, 600)) << "the message never came";
    const auto* notice = Notices().front();
    EXPECT_EQ(notice->message->GetText(), "Update required\nPlease update");
    // Mode 2 from the file arrives as a blocking notice, and the message's id, 3, is stored in the
    // settings.
    EXPECT_TRUE(notice->block);
    EXPECT_EQ(Platform::StoredSettings::GetInt(DataCenter::kStartupMessageIdKey, 0), 3);
}

}  // namespace
