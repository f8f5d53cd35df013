// The board scene test fixture: the game's world (TestSupport::GameWorldFixture) with the board built by
// BoardSceneBuilder, the static data loaded, a trace of the board's events, a sound manager on a
// private mixer whose started effects are the clips played, and helpers to start a game
// from a chosen grid, play the finger's path, pass, undo and check that every visual stands on its cell.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/Grid.h"
#include "game/GameData.h"
#include "platform/core/audio/AudioMixer.h"
#include "presentation/BoardController.h"
#include "presentation/BoardSceneBuilder.h"
#include "support/GameWorldFixture.h"

namespace PresentationTests {

class BoardSceneTest : public TestSupport::GameWorldFixture {
protected:
    static constexpr int kFrameBudget = 4000;  // frames any one sequence may take in a test

    void SetUp() override;
    void TearDown() override;

    // Builds the board (SetUp calls it with the default settings).
    void BuildBoard(const Stackrise::BoardSceneSettings& settings = {});

    // Starts a game on the given rows (the last string is row 0; '.' empty, '0'-'4' a tile) with the
    // next line lineNumber, through DataCenter::LoadGameData, and runs frames until the fill has landed.
    std::shared_ptr<Stackrise::GameData> LoadGame(const std::vector<std::string>& rows,
                                                  int32_t lineNumber = 4, int32_t seed = 1,
                                                  bool tutorial = false, float matchTime = 120.0f);
    // Starts a new game as the game does (DataCenter::NewGameData), then runs frames until idle.
    std::shared_ptr<Stackrise::GameData> NewGame(int32_t seed, bool tutorial = false,
                                                 float matchTime = 120.0f);

    // The finger's path: hold s, slide column by column to d, release over d; true when s was selected.
    bool Drag(int32_t source, int32_t dest);
    void Pass();
    void Undo();
    // Runs frames until the board is idle; fails the test when it never gets there.
    void RunUntilIdle();

    // The grid as rows of text, top row (19) first.
    [[nodiscard]] static std::vector<std::string> Rows(const Stackrise::Grid& grid);
    // Every grid visual stands exactly on its own tile's cell, and each tile of the grid has exactly one
    // visual of its colour at its cell.
    void ExpectVisualsOnCells() const;
    // Index of the first trace entry equal to name at or after from; -1 when absent.
    [[nodiscard]] int IndexOf(const std::string& name, int from = 0) const;
    // How many trace entries equal name.
    [[nodiscard]] int Count(const std::string& name) const;

    Stackrise::BoardScene scene;
    Stackrise::BoardController* controller = nullptr;
    std::vector<std::string> events;  // board events in raising order, e.g. "InputBlockEvent(true)"

    // Names of the effects the sound manager has started since the last ClearClips, in order.
    [[nodiscard]] const std::vector<std::string>& Clips();
    void ClearClips();

private:
    std::shared_ptr<Platform::AudioMixer> _mixer = std::make_shared<Platform::AudioMixer>();
    std::vector<std::string> _clips;
};

}  // namespace PresentationTests
