// The game scene on a headless SDL backend (offscreen software renderer, no audio) in the game's world
// (TestSupport::GameWorldFixture: a fresh data folder, every service reset), plus helpers to wait for
// the board, drag with a finger and check that the tile visuals agree with the grid.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/GameScene.h"
#include "platform/core/AssetPackage.h"
#include "platform/sdl/SdlPlatform.h"
#include "support/GameWorldFixture.h"

namespace AppTests {

class GameSceneTest : public TestSupport::GameWorldFixture {
protected:
    static constexpr int kFrameBudget = 3000;  // frames any one wait may take

    explicit GameSceneTest(int width = 720, int height = 1280);
    ~GameSceneTest() override;

    // Runs frames until the board is idle and a game is on; fails the test when it never gets there.
    void RunUntilIdle();
    // A finger on the board: press over source, slide column by column to dest, release over dest.
    void Drag(int source, int dest);
    // The canvas point over a cell.
    [[nodiscard]] Platform::Vector2 OverCell(int column, int row) const;
    // Every grid visual stands on its own tile's cell and every tile of the grid has exactly one visual of
    // its colour there.
    void ExpectVisualsAgreeWithGrid() const;
    // Draws a frame and reads it back.
    Platform::Image Frame();

    std::filesystem::path assets;  // the streaming data folder: skin packages and icons
    std::unique_ptr<Platform::Sdl::SdlPlatform> platform;
    Stackrise::GameScene scene;
};

}  // namespace AppTests
