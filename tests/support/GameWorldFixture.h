// GameWorldFixture: the game's world for one test — a fresh temporary data folder holding the settings
// database and the remote settings cache, the engine reset with every registered world reset (the event
// dispatcher, the data center, the singletons, the skins controller's statics), no culture, and the
// headless engine to step. The game, presentation, skins and app fixtures derive from it, so a test
// never resets services by hand and always leaves the world as it found it.
// Work is done in the constructor and destructor, so derived constructors can build scenes at once.
// Depends on game (GameWorld), the localization facade and platform/core.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/EngineHarness.h"

namespace TestSupport {

class GameWorldFixture : public ::testing::Test {
protected:
    GameWorldFixture();
    ~GameWorldFixture() override;

    std::filesystem::path folder;  // the player's data folder, removed afterwards
    Platform::EngineHarness engine;
};

}  // namespace TestSupport
