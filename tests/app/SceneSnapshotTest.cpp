// The renderer's one-walk snapshot of the assembled game scene agrees with the per-graphic and
// per-renderer queries it replaces (UILayout's rects and draw order, the fade groups and control tints,
// the transforms' world matrices), over the title, a counted game, a held run and a hidden view; and a
// snapshot kept from frame to frame comes out as one taken from scratch in every frame of a game.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "app/fixture/GameSceneFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneNode.h"
#include "platform/core/input/PointerRouter.h"
#include "platform/core/render/SpriteRenderer.h"
#include "platform/core/ui/Graphic.h"
#include "platform/core/ui/Selectable.h"
#include "platform/core/ui/UILayout.h"
#include "platform/sdl/SceneSnapshot.h"
#include "support/SnapshotDifference.h"

namespace {

using Platform::Sdl::SceneSnapshot;

constexpr float kPixelTolerance = 0.01f;  // reference pixels: float rounding of the two routes
constexpr float kMatrixTolerance = 1e-4f;

class SceneSnapshotTest : public AppTests::GameSceneTest {
protected:
    // Every graphic the queries would draw, in their order, with their rect and colour; every world
    // renderer with the matrix of its transform.
    void ExpectSnapshotAgreesWithTheQueries(const char* when) {
        SCOPED_TRACE(when);
        const Platform::Scene& scene = Platform::Engine::ActiveScene();
        SceneSnapshot snapshot;
        snapshot.Take(scene);
        for (bool behind : {true, false}) {
            const auto expected = Platform::UILayout::GraphicsInDrawOrder(scene, behind);
            const auto& taken = snapshot.Graphics(behind);
            ASSERT_EQ(taken.size(), expected.size()) << (behind ? "behind the world" : "over it");
            for (std::size_t i = 0; i < expected.size(); ++i) {
                const Platform::Graphic& graphic = *expected[i];
                ASSERT_EQ(taken[i].graphic, &graphic) << "draw order at " << i;
                const Platform::Rect rect = graphic.CanvasRect();
                EXPECT_NEAR(taken[i].canvasRect.x, rect.x, kPixelTolerance) << graphic.Node().Name();
                EXPECT_NEAR(taken[i].canvasRect.y, rect.y, kPixelTolerance) << graphic.Node().Name();
                EXPECT_NEAR(taken[i].canvasRect.width, rect.width, kPixelTolerance) << graphic.Node().Name();
                EXPECT_NEAR(taken[i].canvasRect.height, rect.height, kPixelTolerance) << graphic.Node().Name();
                Platform::Color color = graphic.DrawColor();
                if (const auto* control = graphic.Node().GetComponentInParent<Platform::Selectable>();
                    control != nullptr && control->TargetGraphic() == &graphic)
                    color = color * control->CurrentTint();
                EXPECT_EQ(taken[i].color, color) << graphic.Node().Name();
            }
        }
        std::size_t sprites = 0;
        for (const SceneSnapshot::WorldItem& item : snapshot.World()) {
            const Platform::Matrix4x4 matrix = item.component->GetTransform().LocalToWorldMatrix();
            for (std::size_t k = 0; k < matrix.m.size(); ++k)
                EXPECT_NEAR(item.toWorld.m[k], matrix.m[k], kMatrixTolerance) << item.component->Node().Name();
            sprites += item.kind == SceneSnapshot::Kind::Sprite;
        }
        EXPECT_EQ(sprites, scene.FindObjectsOfType<Platform::SpriteRenderer>().size() -
                               InactiveSprites(scene));
    }

    static std::size_t InactiveSprites(const Platform::Scene& scene) {
        std::size_t count = 0;
        for (const auto* sprite : scene.FindObjectsOfType<Platform::SpriteRenderer>())
            count += !sprite->IsActiveAndEnabled();
        return count;
    }
};

TEST_F(SceneSnapshotTest, TheOneWalkSeesWhatTheQueriesSee) {
    RunUntilTitle();
    ExpectSnapshotAgreesWithTheQueries("the title");
    StartCountedGame();
    ExpectSnapshotAgreesWithTheQueries("a counted game");
    Platform::PointerRouter::Down(0, OverCell(3, 8));
    engine.RunFrames(2);
    ExpectSnapshotAgreesWithTheQueries("a run held");
    Platform::PointerRouter::Up(0, OverCell(3, 8));
    scene.views.gameView->Node().SetActive(false);
    ExpectSnapshotAgreesWithTheQueries("the game view hidden");
}

// Every frame of the title's automatic game, a counted game with moves, a held run and the view hidden
// and shown again: whatever the game's own code changes, the kept walk sees it.
TEST_F(SceneSnapshotTest, AKeptWalkEqualsAWalkFromScratchInEveryFrameOfAGame) {
    SceneSnapshot kept;
    int frames = 0;
    int differing = 0;
    std::string first;
    std::size_t walked = 0;
    Platform::Engine::SetRenderHook([&] {
        const Platform::Scene& graph = Platform::Engine::ActiveScene();
        kept.Take(graph);
        walked += kept.LastWalk().nodesWalked;
        SceneSnapshot fresh(SceneSnapshot::Memory::None);
        fresh.Take(graph);
        const std::string difference = TestSupport::SnapshotDifference(kept, fresh);
        if (!difference.empty() && differing++ == 0) first = "frame " + std::to_string(frames) + ": " + difference;
        ++frames;
    });
    RunUntilTitle();
    engine.RunFrames(240);
    StartCountedGame();
    for (const auto& [source, dest] : {std::pair{0, 1}, {2, 3}, {4, 5}, {6, 5}, {1, 2}}) {
        Drag(source, dest);
        engine.RunFrames(5);
        RunUntilIdle();
    }
    Platform::PointerRouter::Down(0, OverCell(3, 8));
    engine.RunFrames(10);
    Platform::PointerRouter::Up(0, OverCell(3, 8));
    engine.RunFrames(10);
    scene.views.gameView->Node().SetActive(false);
    engine.RunFrames(5);
    scene.views.gameView->Node().SetActive(true);
    engine.RunFrames(30);
    EXPECT_EQ(differing, 0) << first;
    EXPECT_GT(frames, 400);
    EXPECT_LT(walked, static_cast<std::size_t>(frames) * 100) << "the kept walk walks a few nodes a frame";
}

}  // namespace
