// The time-out light pulses (once under 10 s, then every second under 5 s) and the undo button's throb,
// which comes to rest after an undo even when the undo was cut off by a new game or the game's end.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "IndicatorsFixture.h"
#include "events/EventDispatcher.h"
#include "events/TurnEvents.h"
#include "events/UndoEvents.h"
#include "platform/core/Transform.h"
#include "platform/core/render/Light2D.h"

namespace IndicatorsTests {
namespace {

using Nuvik::EventsService::EventDispatcher;

using TimeoutTest = IndicatorsTest;

// Runs the clock from `from` seconds left down to 0 and returns the seconds left at every new pulse.
std::vector<float> PulsesWhileRunningDown(IndicatorsTest& test, Platform::EngineHarness& engine,
                                          Stackrise::GameTimeoutAnimation& timeout, TestClock& clock,
                                          std::shared_ptr<Stackrise::GameData> game, float to) {
    std::vector<float> at;
    int seen = timeout.PulseCount();
    clock.running = true;
    for (int frame = 0; frame < 60 * 20 && game->matchTime - game->gameTime > to; ++frame) {
        engine.RunFrames(1);
        if (timeout.PulseCount() != seen) {
            seen = timeout.PulseCount();
            at.push_back(game->matchTime - game->gameTime);
        }
    }
    clock.running = false;
    return at;
}

TEST_F(TimeoutTest, OneWarningUnderTenSecondsThenAPulseEverySecondUnderFive) {
    auto game = LoadGame(0, 1, false, 120.0f, 108.0f);  // 12 s left
    engine.RunFrames(2);
    EXPECT_EQ(hud.timeout->PulseCount(), 0);
    const std::vector<float> at = PulsesWhileRunningDown(*this, engine, *hud.timeout, *clock, game, 0.0f);
    engine.RunFrames(120);  // nothing more once no time is left
    ASSERT_EQ(at.size(), 6u);
    const float expected[] = {10.0f, 5.0f, 4.0f, 3.0f, 2.0f, 1.0f};
    for (std::size_t i = 0; i < at.size(); ++i) {
        EXPECT_LT(at[i], expected[i]) << i;
        EXPECT_GT(at[i], expected[i] - 0.1f) << i;
    }
    EXPECT_EQ(hud.timeout->PulseCount(), 6);
}

TEST_F(TimeoutTest, APulseFollowsTheCurveAndRisingAboveTenLetsTheWarningPlayAgain) {
    auto game = LoadGame(0, 1, false, 120.0f, 111.0f);  // 9 s left: the warning at once
    engine.RunFrames(1);
    ASSERT_EQ(hud.timeout->PulseCount(), 1);
    float brightest = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        engine.RunFrames(1);
        brightest = std::max(brightest, light->Intensity());
    }
    EXPECT_NEAR(brightest, 6.4f * 0.25f, 0.05f);
    EXPECT_FLOAT_EQ(light->Intensity(), 4.0f * 0.25f);  // the curve's end times the multiplier
    EXPECT_EQ(hud.timeout->PulseCount(), 1);

    game->gameTime = 100.0f;  // 20 s left again (an undo gave time back)
    engine.RunFrames(2);
    game->gameTime = 111.0f;
    engine.RunFrames(2);
    EXPECT_EQ(hud.timeout->PulseCount(), 2);
}

TEST_F(TimeoutTest, PulsesGoOnAfterTheViewWasHiddenAndAHiddenPulseLeavesTheLightAtRest) {
    auto game = LoadGame(0, 1, false, 120.0f, 117.0f);  // 3 s left: a pulse every second
    engine.RunFrames(5);
    const int before = hud.timeout->PulseCount();
    canvas->SetActive(false);  // mid-pulse
    EXPECT_FLOAT_EQ(light->Intensity(), 1.0f);
    canvas->SetActive(true);
    engine.RunFrames(70);
    EXPECT_GT(hud.timeout->PulseCount(), before);
}

class UndoButtonTest : public IndicatorsTest {
protected:
    float Scale() const { return hud.undoButton->GetTransform().LocalScale().x; }
    // Throbs for a while, past a full swing.
    float ThrobAndSampleExtremes() {
        EventDispatcher::Raise(Nuvik::EventsService::UndoStartEvent());
        float smallest = 1.0f;
        float largest = 1.0f;
        for (int frame = 0; frame < 40; ++frame) {
            engine.RunFrames(1);
            smallest = std::min(smallest, Scale());
            largest = std::max(largest, Scale());
        }
        return largest - smallest;
    }
    void ExpectRest() {
        EXPECT_EQ(hud.undoButton->direction, 0);
        engine.RunFrames(40);
        EXPECT_FLOAT_EQ(Scale(), 1.0f);
    }
};

TEST_F(UndoButtonTest, ItThrobsDuringAnUndoAndEasesBackAfterIt) {
    EXPECT_GT(ThrobAndSampleExtremes(), 0.3f);
    EXPECT_NE(Scale(), 1.0f);
    EventDispatcher::Raise(Nuvik::EventsService::UndoFinishEvent());
    // Halving the distance each frame: no jump back.
    const float before = Scale();
    engine.RunFrames(1);
    EXPECT_NEAR(std::fabs(Scale() - 1.0f), std::fabs(before - 1.0f) * 0.5f, 0.02f);
    ExpectRest();
}

TEST_F(UndoButtonTest, AnUndoCutOffByANewGameOrTheGameEndingReturnsItToRest) {
    ThrobAndSampleExtremes();
    LoadGame();  // no UndoFinishEvent follows a game loaded mid-undo
    ExpectRest();

    ThrobAndSampleExtremes();
    EventDispatcher::Raise(Nuvik::EventsService::LevelFailedEvent());
    ExpectRest();
}

TEST_F(UndoButtonTest, PressingItAsksForAnUndo) {
    int presses = 0;
    auto handler = EventDispatcher::RegisterEventHandler<Nuvik::EventsService::PressUndoButtonEvent>(
        this, std::function<void()>([&presses] { ++presses; }));
    hud.undoButton->UseUndo();
    EXPECT_EQ(presses, 1);
    EventDispatcher::UnregisterEventHandler<Nuvik::EventsService::PressUndoButtonEvent>(handler);
}

}  // namespace
}  // namespace IndicatorsTests
