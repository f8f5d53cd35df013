// The game-state test fixture: a fresh temp data folder holding the settings database and the remote
// settings cache, an empty event registry, empty service slots and no records in DataCenter; an event
// trace and service fakes that record, in one list, what was called in which order.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace GameTests {

class GameStateTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Adds "<EventName>" to trace for every data event and "applySkin(N)" / "show(text|block)" for the
    // service slots.
    void TraceDataEventsAndServices();

    // Writes the remote settings source (a JSON object text), fetches it and drains the main-thread
    // queue until the fetch has completed (so DataCenter's handler has run).
    void FetchRemote(const std::string& json);

    // Reopens the store from disk, dropping what was never saved.
    void ReopenStore();

    [[nodiscard]] std::vector<std::filesystem::path> FilesStartingWith(const std::string& prefix) const;
    [[nodiscard]] static std::string ReadFile(const std::filesystem::path& path);

    std::filesystem::path folder;
    std::vector<std::string> trace;
};

}  // namespace GameTests
