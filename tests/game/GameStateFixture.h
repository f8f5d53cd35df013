// The game-state test fixture: the game's world (a fresh data folder, the engine and every service
// reset), an event trace, and scene components standing in for the skins controller and the game
// controller that record, in the same list, what they were asked to do and in which order.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/GameWorldFixture.h"

namespace GameTests {

class GameStateTest : public TestSupport::GameWorldFixture {
protected:
    // Adds "<EventName>" to trace for every data event, and puts in the scene the stand-ins that add
    // "applySkin(N)" (ISkinApplier) and "show(text|block)" (IStartupMessagePresenter).
    void TraceDataEventsAndServices();
    // Takes the stand-ins out of the scene again: as when neither controller exists yet.
    void RemoveServices();

    // Writes the remote settings source (a JSON object text), fetches it and drains the main-thread
    // queue until the fetch has completed (so DataCenter's handler has run).
    void FetchRemote(const std::string& json);

    // Reopens the store from disk, dropping what was never saved.
    void ReopenStore();

    [[nodiscard]] std::vector<std::filesystem::path> FilesStartingWith(const std::string& prefix) const;
    [[nodiscard]] static std::string ReadFile(const std::filesystem::path& path);

    std::vector<std::string> trace;
};

}  // namespace GameTests
