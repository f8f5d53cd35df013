// The game scene with skin packages: the stored skin applied at start to the scene's camera,
// backgrounds, texts and tiles, a skin picked through the profile re-dressing the tiles on the board,
// and games played through with a missing or a corrupt package (the built-in skin, no crash).
#include <gtest/gtest.h>

#include <fstream>

#include "app/fixture/GameSceneFixture.h"
#include "game/DataCenter.h"
#include "platform/core/render/Camera.h"
#include "platform/core/render/Sprite.h"
#include "platform/core/render/SpriteRenderer.h"
#include "platform/core/ui/UIImage.h"
#include "presentation/TilePool.h"
#include "skins/BuiltInSkinAssets.h"
#include "skins/SkinsController.h"
#include "support/SkinPackageWriter.h"

namespace {

using Stackrise::DataCenter;
using Stackrise::SkinsController;

constexpr int kDivisor = 4;  // fixture pictures at a quarter of their size

class GameSceneSkins : public AppTests::GameSceneTest {
protected:
    void WriteSkin(const std::string& file, float shade) {
        TestSupport::WriteSkinPackage(
            assets / file,
            TestSupport::FullSkin(STACKRISE_SOURCE_DIR, shade, TestSupport::PictureStyle::Flat, kDivisor));
    }
    // Every tile visual in use shows the current skin's picture of its colour.
    void ExpectTilesShowTheSkin() const {
        const auto visuals = scene.board.tilePool->GetAllPrefabs();
        ASSERT_FALSE(visuals.empty());
        for (const auto* visual : visuals)
            EXPECT_EQ(visual->SpriteRenderer()->Sprite(), SkinsController::SkinTile(visual->Tile().type));
    }
};

TEST_F(GameSceneSkins, TheStoredSkinDressesTheSceneAndAPickReDressesTheBoard) {
    WriteSkin("classic", 0.25f);
    WriteSkin("paper", 0.75f);
    StartCountedGame();
    const auto classic = SkinsController::SkinAssets();
    EXPECT_FLOAT_EQ(scene.camera->BackgroundColor().r, 0.25f);
    const SkinsController& skins = *scene.skins;
    EXPECT_EQ(skins.centerBackground->Sprite(), classic->GetSprite("bg_center"));
    EXPECT_TRUE(skins.upperBackground->Enabled());
    EXPECT_EQ(skins.boardBackground->Sprite(), classic->GetSprite("bg_center"));
    EXPECT_EQ(skins.dangerZone->Sprite(), classic->GetSprite("danger_zone"));
    EXPECT_NE(skins.timeText, nullptr);
    EXPECT_EQ(SkinsController::SkinCount(), 4);
    EXPECT_EQ(SkinsController::SkinIcons()[3]->Name(), "Paper") << "a missing icon keeps its skin's name";
    ExpectTilesShowTheSkin();

    DataCenter::PlayerData()->SetSkin(3);
    EXPECT_FLOAT_EQ(scene.camera->BackgroundColor().r, 0.75f);
    EXPECT_NE(SkinsController::SkinAssets(), classic);
    ExpectTilesShowTheSkin();
    Drag(0, 3);
    engine.RunFrames(5);
    RunUntilIdle();
    ExpectTilesShowTheSkin();
}

TEST_F(GameSceneSkins, MissingAndCorruptPackagesPlayThroughOnTheBuiltInSkin) {
    std::ofstream(assets / "neon", std::ios::binary) << "not a package";
    StartCountedGame();
    for (const bool corrupt : {false, true}) {
        SCOPED_TRACE(corrupt ? "corrupt skin 0" : "no packages");
        if (corrupt) std::ofstream(assets / "classic", std::ios::binary) << "PK\3\4 torn";
        RunUntilIdle();
        DataCenter::PlayerData()->SetSkin(corrupt ? 0 : 1);
        DataCenter::PlayerData()->SetSkin(1);
        EXPECT_NE(std::dynamic_pointer_cast<Stackrise::BuiltInSkinAssets>(SkinsController::SkinAssets()),
                  nullptr);
        ExpectTilesShowTheSkin();
        Drag(2, 5);
        engine.RunFrames(5);
        RunUntilIdle();
        ExpectVisualsAgreeWithGrid();
        ExpectTilesShowTheSkin();
        EXPECT_FALSE(scene.skins->upperBackground->Enabled());
        (void)Frame();  // and it draws
    }
}

}  // namespace
