// The automatic player's test fixture: the game's world (TestSupport::GameWorldFixture) with the game's board (BoardSceneBuilder)
// and the automatic player built beside it with fixed timings (every range a single value, so runs are
// exact), the column events it raises recorded in order, and helpers to make a board from a picture.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/Grid.h"
#include "game/GameData.h"
#include "input/BoardInputAI.h"
#include "presentation/BoardSceneBuilder.h"
#include "support/GameWorldFixture.h"

namespace InputTests {

// A board picture: rows from the highest given row down to row 0 (the last string); '.' is an empty
// cell, a digit a tile. Rows 0-2 are the preview rows.
using Picture = std::vector<std::string>;

class AIBoardTest : public TestSupport::GameWorldFixture {
protected:
    static constexpr int kFrameBudget = 4000;           // frames any one sequence may take in a test
    static constexpr float kBoardWidth = 700.0f;        // reference pixels: 100 per column
    static constexpr float kColumnSize = 100.0f;        // reference pixels
    static constexpr float kTimeBeforeMoving = 0.5f;    // seconds
    static constexpr float kTimeBeforeSliding = 0.2f;   // seconds
    static constexpr float kTimeBetweenSlides = 0.1f;   // seconds
    static constexpr float kTimeBeforeDropping = 0.2f;  // seconds

    void SetUp() override;
    void TearDown() override;

    // A 7 x 20 grid of the picture.
    [[nodiscard]] static std::shared_ptr<Stackrise::Grid> MakeGrid(const Picture& rows);
    // A game on the picture made current without telling the board (enough for FindBestMove).
    std::shared_ptr<Stackrise::GameData> SetPosition(const Picture& rows);
    // A game on the picture loaded as a replay start is (DataCenter::LoadGameData); the board fills it.
    std::shared_ptr<Stackrise::GameData> LoadPosition(const Picture& rows, int32_t seed = 1);
    // Enables the automatic player (it starts its own game), then puts the picture in place of that
    // game before its first move, and runs frames until the board has filled it.
    std::shared_ptr<Stackrise::GameData> PlayOn(const Picture& rows);
    // Runs frames until the turn driver is idle.
    void RunUntilBoardIdle();

    Stackrise::BoardScene board;
    Stackrise::BoardInputAI* ai = nullptr;
    std::vector<std::string> log;    // "select s", "slide a>b", "drop s>d", "game over" in raising order
    std::vector<float> handAtSlide;  // the hand's x at each slide event (reference pixels from centre)
};

}  // namespace InputTests
