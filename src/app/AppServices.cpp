// Start-up and shutdown of the game's services; see AppServices.h.
#include "app/AppServices.h"

#include <cstdlib>

#include "board/MinMaxRandom.h"
#include "game/GameWorld.h"
#include "localization/Localization.h"
#include "platform/core/Analytics.h"
#include "platform/core/Engine.h"
#include "platform/core/GeneralRandom.h"
#include "platform/core/RemoteSettings.h"

namespace Stackrise {

void AppServices::RegisterResets() {
    GameWorld::RegisterResets();
}

void AppServices::Start() {
    RegisterResets();
    Nuvik::Math::MinMaxRandom::SetSource(Platform::GeneralRandom::AsSource<Nuvik::Math::RandomSource>());
    Nuvik::Localization::Localization::OnAppLoad();
    if (const char* source = std::getenv(kRemoteSettingsVariable); source != nullptr && *source != '\0')
        Platform::RemoteSettings::SetSource(source);
    // The fetch itself is the game controller's, once the data center listens for its answer.
}

void AppServices::Stop() {
    Platform::Analytics::Flush();
}

}  // namespace Stackrise
