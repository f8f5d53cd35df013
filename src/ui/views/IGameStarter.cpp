// Finding the game starter in the scene; see IGameStarter.h.
#include "ui/views/IGameStarter.h"

#include "platform/core/Log.h"
#include "ui/views/SceneImplementer.h"

namespace Stackrise {

namespace {

// Found on the first call, kept while it answers: later presses walk no scene.
SceneImplementer<IGameStarter>& Implementer() {
    static SceneImplementer<IGameStarter> implementer;
    return implementer;
}

}  // namespace

void IGameStarter::StartGameInScene() {
    if (auto* starter = Implementer().Find())
        starter->StartGame();
    else
        Platform::Log::Warning("VIEWS: no game starter in the scene -> no game started");
}

void IGameStarter::Announce(IGameStarter& starter, Platform::Component& owner) {
    Implementer().Keep(starter, owner);
}

}  // namespace Stackrise
