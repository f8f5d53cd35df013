// The indicators' scene fixture; see IndicatorsFixture.h.
#include "IndicatorsFixture.h"

#include <algorithm>

#include "game/DataCenter.h"
#include "game/PlayerData.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/render/Light2D.h"
#include "platform/core/ui/Canvas.h"

namespace IndicatorsTests {

// Builds the scene that the indicator tests run in and supplies its games. The constructor creates
// the light, clock, world and canvas before handing them to the scene builder, then runs a frame.
// LoadGame publishes a game through DataCenter, where TestClock looks it up again in each update.
void TestClock::Update() {
    const auto game = Stackrise::DataCenter::GameData();
    if (!running || game == nullptr) return;
    // The cap stops the clock at the limit: 119.99 plus a step of 0.02 gives 120 when matchTime is
    // 120.
    game->gameTime = std::min(game->matchTime, game->gameTime + Platform::Time::DeltaTime());
}

IndicatorsTest::IndicatorsTest() {
    Platform::Scene& scene = engine.GetScene();
    auto& lightNode = scene.CreateNode("GlobalLight");
    light = &lightNode.AddComponent<Platform::Light2D>();
    light->SetLightType(Platform::Light2DType::Global);
    clock = &scene.CreateNode("Clock").AddComponent<TestClock>();
    worldRoot = &scene.CreateNode("World");
    canvas = &scene.CreateNode("Canvas");
    canvas->AddComponent<Platform::Canvas>();

    Stackrise::IndicatorsSceneSettings settings;
    settings.globalLight = light;
    settings.comboSpriteParent = worldRoot;
    hud = Stackrise::IndicatorsSceneBuilder::Build(*canvas, settings);
    Stackrise::DataCenter::SetPlayerData(std::make_shared<Stackrise::PlayerData>());
    engine.RunFrames(1);  // the components start
}

std::shared_ptr<Stackrise::GameData> IndicatorsTest::LoadGame(int32_t score, int32_t combo, bool tutorial,
                                                              float matchTime, float gameTime) {
    auto game = std::make_shared<Stackrise::GameData>();
    game->score = score;
    game->comboFactor = combo;
    game->matchTime = matchTime;
    game->gameTime = gameTime;
    game->SetIsTutorial(tutorial);
    // The values are set first, so that handlers of the load see them. Tests keep the returned
    // pointer to change the loaded game later.
    Stackrise::DataCenter::LoadGameData(game);
    return game;
}

}  // namespace IndicatorsTests
