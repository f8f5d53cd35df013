// The game scene test fixture.
#include "GameSceneFixture.h"

#include <cmath>

#include "app/AppServices.h"
#include "app/GameSceneBuilder.h"
#include "game/DataCenter.h"
#include "platform/core/DeviceLocale.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneNode.h"
#include "platform/core/input/PointerRouter.h"
#include "presentation/BoardController.h"
#include "presentation/TilePool.h"

namespace AppTests {

using Stackrise::DataCenter;

// Builds the whole game scene around one test, takes it down again, and gives tests the actions
// and checks they share. The constructor points the asset root at the test's folder, brings up the
// platform, then the services, and builds the scene last; the destructor stops the services and
// drops the scene while the platform still exists. The helpers advance the engine by whole frames,
// since input takes effect only as frames run.
GameSceneTest::GameSceneTest(int width, int height) {
    // Skin packages come from the test's own folder (none: the built-in skin), never from the build.
    assets = folder / "assets";
    std::filesystem::create_directories(assets);
    Platform::AssetPackage::SetStreamingAssetsRoot(assets);
    Platform::Sdl::SdlPlatform::Options options;
    options.display = {.width = width, .height = height, .headless = true};
    options.audio = false;
    platform = std::make_unique<Platform::Sdl::SdlPlatform>(options);
    platform->InstallHooks();
    Platform::DeviceLocale::SetOverride("en-US");  // the machine's own locale must not change the texts
    Stackrise::AppServices::Start();
    scene = Stackrise::GameSceneBuilder::Build();
}

GameSceneTest::~GameSceneTest() {
    Stackrise::AppServices::Stop();
    Platform::Engine::Reset();  // the scene goes while the backend it draws with is still there
    platform.reset();
    // The root is set through a static call and would outlive this fixture, so the next test must
    // not inherit this folder.
    Platform::AssetPackage::SetStreamingAssetsRoot({});
}

void GameSceneTest::RunUntilIdle() {
    const bool idle = engine.RunUntil(
        [] {
            const auto* board = Stackrise::BoardController::Instance();
            // An idle board with no game loaded does not count, nor does a missing board
            // controller.
            return DataCenter::GameData() && board != nullptr && board->IsIdle();
        },
        kFrameBudget);
    // ASSERT leaves only this helper; the calling test carries on after the failure.
    ASSERT_TRUE(idle) << "the board never became idle";
}

Platform::Vector2 GameSceneTest::OverCell(int column, int row) const {
    return scene.layout.CellCentre(static_cast<float>(column), static_cast<float>(row));
}

void GameSceneTest::Drag(int source, int dest) {
    constexpr int kFinger = 0;
    constexpr int kRow = 8;  // any height works: each area covers its column's full height
    Platform::PointerRouter::Down(kFinger, OverCell(source, kRow));
    engine.RunFrames(2);
    const int step = dest > source ? 1 : -1;
    // Drag(2, 5) moves over columns 3, 4 and 5, one frame each; with source equal to dest there is
    // no move at all.
    for (int column = source; column != dest; column += step) {
        Platform::PointerRouter::Move(kFinger, OverCell(column + step, kRow));
        engine.RunFrames(1);
    }
    // No frame runs after the release, so the caller must run some before the drop can happen.
    Platform::PointerRouter::Up(kFinger, OverCell(dest, kRow));
}

void GameSceneTest::ExpectVisualsAgreeWithGrid() const {
    const auto game = DataCenter::GameData();
    ASSERT_TRUE(game);
    const auto visuals = scene.board.tilePool->GetAllGridPrefabs();
    std::size_t tiles = 0;
    for (const auto& tile : game->grid->Tiles()) {
        if (!Stackrise::HasTile(tile)) continue;
        ++tiles;
        int found = 0;
        for (const auto* visual : visuals) {
            if (visual->Tile().position == tile->position && visual->Tile().type == tile->type) ++found;
        }
        EXPECT_EQ(found, 1) << "cell (" << tile->position.x << ", " << tile->position.y << ")";
    }
    // Once each tile has its one visual, a higher count here means a visual left over with no tile
    // under it.
    EXPECT_EQ(visuals.size(), tiles) << "one visual per tile of the grid";
    for (const auto* visual : visuals) {
        const Platform::Vector3 at = visual->GetTransform().LocalPosition();
        EXPECT_FLOAT_EQ(at.x, static_cast<float>(visual->Tile().position.x));
        EXPECT_FLOAT_EQ(at.y, static_cast<float>(visual->Tile().position.y));
    }
}

Platform::Image GameSceneTest::Frame() {
    engine.RunFrames(1);
    return platform->GetDisplay().ReadPixels();
}

}  // namespace AppTests
