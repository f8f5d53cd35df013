// The game's world for one test; see GameWorldFixture.h.
#include "support/GameWorldFixture.h"

#include <random>
#include <system_error>

#include "game/GameWorld.h"
#include "localization/Localization.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/RemoteSettings.h"
#include "platform/core/StoredSettings.h"

namespace TestSupport {

// Gives a test its own data folder and a reset engine, and takes both down again. The resets are
// registered before the engine reset, and the folder exists before the settings open in it. The
// destructor closes the settings and clears the root before it deletes the folder.
GameWorldFixture::GameWorldFixture() {
    Platform::Log::SetEchoToStderr(false);
    Platform::Log::ClearRecent();
    Stackrise::GameWorld::RegisterResets();
    Platform::Engine::Reset();
    std::random_device entropy;
    folder = std::filesystem::temp_directory_path() / ("stackrise-world-" + std::to_string(entropy()));
    std::filesystem::create_directories(folder);
    Platform::DataFolder::SetRoot(folder);
    Platform::StoredSettings::Open(folder);
    Platform::RemoteSettings::Reset();
    Nuvik::Localization::Localization::SetCulture(std::nullopt);
}

GameWorldFixture::~GameWorldFixture() {
    Platform::Engine::Reset();
    Platform::RemoteSettings::Reset();
    Platform::StoredSettings::Close();
    Platform::DataFolder::SetRoot({});
    Nuvik::Localization::Localization::SetCulture(std::nullopt);
    // With an error code, a failed removal is ignored instead of throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace TestSupport
