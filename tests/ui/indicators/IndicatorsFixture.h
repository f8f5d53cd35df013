// The indicators' scene fixture: the game's world (TestSupport::GameWorldFixture) with a canvas, a
// global light and the indicators built over them by IndicatorsSceneBuilder, a profile, and helpers to
// load a game and to let its clock run as the turn driver's does.
#pragma once

#include <memory>

#include "game/GameData.h"
#include "platform/core/Component.h"
#include "support/GameWorldFixture.h"
#include "ui/indicators/IndicatorsSceneBuilder.h"

namespace Platform {
class Light2D;
class SceneNode;
}  // namespace Platform

namespace IndicatorsTests {

// Advances the running game's clock by every frame step while running is set, down to no time left.
class TestClock : public Platform::Behaviour {
public:
    bool running = false;

protected:
    void Update() override;
};

class IndicatorsTest : public TestSupport::GameWorldFixture {
protected:
    IndicatorsTest();

    // Loads a game (GameDataLoadedEvent) with these values.
    std::shared_ptr<Stackrise::GameData> LoadGame(int32_t score = 0, int32_t combo = 1, bool tutorial = false,
                                                  float matchTime = 120.0f, float gameTime = 0.0f);

    Platform::SceneNode* canvas = nullptr;
    Platform::SceneNode* worldRoot = nullptr;
    Platform::Light2D* light = nullptr;
    TestClock* clock = nullptr;
    Stackrise::IndicatorsScene hud;
};

}  // namespace IndicatorsTests
