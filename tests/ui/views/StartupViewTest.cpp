// The title over the game view at start-up: the game view neither faded nor hidden behind it, the
// automatic player on; a touch during a shown move hands the drag to the finger; the start control
// closes both views and starts one counted game, however often it is pressed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/Events.h"
#include "game/DataCenter.h"
#include "input/ColumnInput.h"
#include "platform/core/SceneNode.h"
#include "platform/core/input/PointerRouter.h"
#include "platform/core/ui/Button.h"
#include "platform/core/ui/FadeGroup.h"
#include "ui/views/fixture/ViewsFixture.h"

namespace ViewsTests {
namespace {

using namespace Nuvik::EventsService;
using Stackrise::ColumnInput;
using Stackrise::DataCenter;
using Strings = std::vector<std::string>;

TEST_F(ViewsTest, AtStartUpTheTitleOpensOverTheRunningGameView) {
    const auto touchHandlers = EventDispatcher::HandlerCount<InputDownEvent>();
    StartUp();
    EXPECT_EQ(Open(), (Strings{"GameView", "StartupView"}));
    EXPECT_TRUE(ai->Enabled());
    ASSERT_TRUE(DataCenter::GameData());
    EXPECT_TRUE(DataCenter::GameData()->IsTutorial()) << "the automatic player's game is uncounted";
    EXPECT_EQ(EventDispatcher::HandlerCount<InputDownEvent>(), touchHandlers + 1);
    for (int frame = 0; frame < kFadeFrames + 2; ++frame) {
        engine.RunFrames(1);
        ASSERT_FLOAT_EQ(views.gameView->mainPanel->Alpha(), 1.0f)
            << "the board stays visible, frame " << frame;
        ASSERT_TRUE(views.gameView->Node().ActiveSelf());
    }
    EXPECT_FALSE(Paused());
    EXPECT_FLOAT_EQ(Cutoff(), Stackrise::GameView::kOpenCutoff);
    EXPECT_EQ(views.startupView->lowerPanel->Alpha(), 1.0f);
    EXPECT_TRUE(views.startupView->lowerPanel->Interactable());

    // The start control: the automatic player stops, both views close, the game view opens with buttons.
    views.startButton->Press();
    EXPECT_EQ(starter->calls, 1);
    EXPECT_FALSE(ai->Enabled());
    EXPECT_EQ(Open(), Strings{"GameView"});
    EXPECT_FALSE(views.startupView->Node().ActiveSelf());
    EXPECT_EQ(EventDispatcher::HandlerCount<InputDownEvent>(), touchHandlers)
        << "the title dropped its handler";
    EXPECT_FALSE(Paused());
    EXPECT_FLOAT_EQ(Cutoff(), Stackrise::GameView::kOpenCutoff);
    EXPECT_EQ(views.gameView->lowerPanel->Alpha(), 1.0f);
    EXPECT_FALSE(DataCenter::GameData()->IsTutorial());
}

TEST_F(ViewsTest, ATouchDuringAShownMoveContinuesTheDragUnderTheFinger) {
    std::vector<std::string> log;
    EventDispatcher::RegisterEventHandler<ColumnSlideEvent>(
        this, std::function<void(ColumnSlideEvent&)>([&](auto& e) {
            log.push_back("slide " + std::to_string(e.sourceColumnId) + ">" + std::to_string(e.destColumnId));
        }));
    EventDispatcher::RegisterEventHandler<ColumnDropEvent>(
        this, std::function<void(ColumnDropEvent&)>([&](auto& e) {
            log.push_back("drop " + std::to_string(e.sourceColumnId) + ">" + std::to_string(e.destColumnId));
        }));
    StartUp();
    ASSERT_TRUE(engine.RunUntil([&] { return ai->IsDragging(); }, kFrameBudget)) << "the hand picks a run up";
    const int32_t source = ColumnInput::sourceColumn;
    const int32_t held = ColumnInput::currentColumn;
    const int32_t finger = source == 0 ? 6 : 0;  // far from where the hand holds the run
    const auto game = DataCenter::GameData();
    const std::size_t moves = game->moves.size();
    log.clear();

    Platform::PointerRouter::Down(kFinger, Over(finger));
    EXPECT_FALSE(ai->Enabled()) << "the touch stopped the automatic player";
    EXPECT_FALSE(ai->IsDragging()) << "its hand is gone";
    EXPECT_TRUE(ColumnInput::Dragging()) << "the drag it had begun is the finger's now";
    EXPECT_EQ(log, Strings{"slide " + std::to_string(held) + ">" + std::to_string(finger)});
    Platform::PointerRouter::Up(kFinger, Over(finger));
    engine.RunFrames(ColumnInput::kDropDelayFrames + 1);
    EXPECT_EQ(log.back(), "drop " + std::to_string(source) + ">" + std::to_string(finger));
    RunUntilIdle();
    ASSERT_EQ(game->moves.size(), moves + 1) << "the turn was played on the title's board";
    EXPECT_EQ(game->moves.back().sourceCol, source);
    EXPECT_EQ(game->moves.back().destCol, finger);
    EXPECT_EQ(Open(), (Strings{"GameView", "StartupView"})) << "the title stays until the start control";
    EXPECT_EQ(starter->calls, 0);
    EventDispatcher::UnregisterEventHandler<ColumnSlideEvent>(this);
    EventDispatcher::UnregisterEventHandler<ColumnDropEvent>(this);
}

TEST_F(ViewsTest, TheStartControlStartsOneGameHoweverOftenItIsUsed) {
    starter->instant = false;  // a game controller whose game view fades in: the title closes later
    StartUp();
    engine.RunFrames(kFadeFrames + 2);
    views.startupView->HandleReady();
    views.startupView->HandleReady();
    EXPECT_EQ(starter->calls, 1);
    EXPECT_TRUE(views.startupView->IsClosing());
    engine.RunFrames(5);
    views.startButton->Press();  // its bar is untouchable while the title fades out
    views.startupView->HandleReady();
    EXPECT_EQ(starter->calls, 1);
    ASSERT_TRUE(engine.RunUntil([&] { return controller->RunningTaskCount() == 0; }, kFrameBudget));
    EXPECT_EQ(Open(), Strings{"GameView"});

    // Shown again, the title answers its start control again.
    controller->LoadView<Stackrise::StartupView>(true, true);
    views.startupView->HandleReady();
    EXPECT_EQ(starter->calls, 2);
}

}  // namespace
}  // namespace ViewsTests
