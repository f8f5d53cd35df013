// The score, combo and time labels: formats, the uncounted game's "REACH", the count-up restarting
// from the value on screen, the combo sprite's shader glide, and the timer's rounding.
#include <gtest/gtest.h>

#include "IndicatorsFixture.h"
#include "events/EventDispatcher.h"
#include "events/TurnEvents.h"
#include "platform/core/render/SpriteRenderer.h"
#include "platform/core/ui/Text.h"

namespace IndicatorsTests {
namespace {

using Nuvik::EventsService::ComboFactorUpdateEvent;
using Nuvik::EventsService::EventDispatcher;
using Nuvik::EventsService::ScoreUpdateEvent;

using LabelsTest = IndicatorsTest;

std::string Shown(const Platform::ComponentRef<Platform::Text>& label) {
    return label->GetText();
}

TEST_F(LabelsTest, TheScoreShowsGroupedDigitsAndREACHInAnUncountedGame) {
    EXPECT_EQ(Shown(hud.scoreLabel), "");  // no game yet
    LoadGame(0);
    EXPECT_EQ(Shown(hud.scoreLabel), "0");
    LoadGame(1000);
    EXPECT_EQ(Shown(hud.scoreLabel), "1 000");
    LoadGame(1234567);
    EXPECT_EQ(Shown(hud.scoreLabel), "1 234 567");

    auto game = LoadGame(0, 1, true);
    EXPECT_EQ(Shown(hud.scoreLabel), "REACH");
    game->score = 500;
    EventDispatcher::Raise(ScoreUpdateEvent());
    EXPECT_FALSE(hud.score->IsCounting());
    engine.RunFrames(5);
    EXPECT_EQ(Shown(hud.scoreLabel), "REACH");
}

TEST_F(LabelsTest, TheScoreCountsUpAndASecondScoreRestartsFromTheValueOnScreen) {
    auto game = LoadGame(0);
    game->score = 600;
    EventDispatcher::Raise(ScoreUpdateEvent());
    engine.RunFrames(30);  // half of the 1 s count-up
    const int32_t halfway = hud.score->currentScore;
    EXPECT_GT(halfway, 250);
    EXPECT_LT(halfway, 350);

    game->score = 1200;
    EventDispatcher::Raise(ScoreUpdateEvent());
    // The new count-up starts where the label is, not at 0 where the first one started.
    EXPECT_EQ(hud.score->currentScore, halfway);
    engine.RunFrames(1);
    EXPECT_GE(hud.score->currentScore, halfway);
    engine.RunFrames(30);
    EXPECT_GT(hud.score->currentScore, (halfway + 1200) / 2 - 30);
    engine.RunFrames(40);
    EXPECT_FALSE(hud.score->IsCounting());
    EXPECT_EQ(Shown(hud.scoreLabel), "1 200");
}

TEST_F(LabelsTest, ANewGameEndsTheCountUpOfTheOldOne) {
    auto game = LoadGame(0);
    game->score = 900;
    EventDispatcher::Raise(ScoreUpdateEvent());
    engine.RunFrames(10);
    LoadGame(40);
    EXPECT_FALSE(hud.score->IsCounting());
    engine.RunFrames(70);
    EXPECT_EQ(Shown(hud.scoreLabel), "40");
}

TEST_F(LabelsTest, TheComboLabelAndItsSpriteFollowTheFactor) {
    auto game = LoadGame(0, 1);
    EXPECT_EQ(Shown(hud.comboLabel), "x1");
    engine.RunFrames(40);  // the load's glide from 0 to 1 ends
    game->comboFactor = 3;
    EventDispatcher::Raise(ComboFactorUpdateEvent());
    EXPECT_EQ(Shown(hud.comboLabel), "x3");

    auto& renderer = *hud.comboAnimation->GetComponent<Platform::SpriteRenderer>();
    const char* param = Stackrise::ComboCounterAnimation::kDefaultComboParam;
    EXPECT_EQ(renderer.MaterialInstance().ShaderName(), Stackrise::ComboCounterAnimation::kShaderName);
    engine.RunFrames(15);  // half of the 0.5 s glide from 1 toward 3
    const float mid = renderer.MaterialInstance().GetFloat(param);
    EXPECT_GT(mid, 1.5f);
    EXPECT_LT(mid, 2.5f);
    engine.RunFrames(20);
    EXPECT_FLOAT_EQ(renderer.MaterialInstance().GetFloat(param), 3.0f);
    EXPECT_EQ(hud.comboAnimation->RunningTaskCount(), 0);
}

TEST_F(LabelsTest, TheTimerRoundsTheRemainingTimeHalvesToEven) {
    struct Case {
        float remaining;
        const char* shown;
    };
    const Case cases[] = {{120.0f, "2:00"}, {0.4f, "0:00"}, {0.0f, "0:00"},
                          {2.5f, "0:02"},   {3.5f, "0:04"}, {65.2f, "1:05"}};
    for (const Case& c : cases) {
        LoadGame(0, 1, false, 120.0f, 120.0f - c.remaining);
        hud.timer->UpdateTimer();
        EXPECT_EQ(Shown(hud.timeLabel), c.shown) << c.remaining;
    }
}

// The list of times the label can show follows the longest game it must hold, also after it was made once.
TEST_F(LabelsTest, TheTimersExpectedTimesReachTheLongestLimit) {
    const auto last = [this] { return hud.timeLabel->ExpectedTexts().back(); };
    hud.timer->ListTimesItCanShow();
    EXPECT_EQ(last(), "2:00");
    LoadGame(0, 1, false, 200.0f, 0.0f);
    hud.timer->ListTimesItCanShow();
    EXPECT_EQ(last(), "3:20");
    EXPECT_EQ(hud.timeLabel->ExpectedTexts().size(), 201u);
    LoadGame(0, 1, false, 60.0f, 0.0f);
    hud.timer->ListTimesItCanShow();
    EXPECT_EQ(last(), "2:00") << "never shorter than the tuned limit";
}

TEST_F(LabelsTest, TheTimerKeepsRunningAfterTheViewWasHiddenAndShownAgain) {
    auto game = LoadGame(0, 1, false, 120.0f, 0.0f);
    engine.RunFrames(31);
    EXPECT_EQ(Shown(hud.timeLabel), "2:00");
    canvas->SetActive(false);
    canvas->SetActive(true);
    EXPECT_TRUE(hud.timer->IsRunning());
    EXPECT_TRUE(hud.timeout->IsRunning());
    game->gameTime = 55.0f;
    engine.RunFrames(31);
    EXPECT_EQ(Shown(hud.timeLabel), "1:05");
}

TEST_F(LabelsTest, ANewTimeLimitShowsInTheNextFrameNotAtTheNextRefresh) {
    // A game the player starts gets its limit after the loaded handlers, once the label showed 60 s.
    auto game = LoadGame(0, 1, false, 60.0f, 0.0f);
    engine.RunFrames(2);
    EXPECT_EQ(Shown(hud.timeLabel), "1:00");
    game->matchTime = 120.0f;
    engine.RunFrames(1);
    EXPECT_EQ(Shown(hud.timeLabel), "2:00");
}

}  // namespace
}  // namespace IndicatorsTests
