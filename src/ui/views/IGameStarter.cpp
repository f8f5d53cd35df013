// Finding the game starter in the scene; see IGameStarter.h.
#include "ui/views/IGameStarter.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace Stackrise {

void IGameStarter::StartGameInScene() {
    if (auto* starter = Platform::Engine::ActiveScene().FindFirstObjectImplementing<IGameStarter>())
        starter->StartGame();
    else
        Platform::Log::Warning("VIEWS: no game starter in the scene -> no game started");
}

}  // namespace Stackrise
