// Finding the menu opener in the scene; see IMenuOpener.h.
#include "ui/views/IMenuOpener.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace Stackrise {

void IMenuOpener::OpenMenuInScene(Mode mode) {
    if (auto* opener = Platform::Engine::ActiveScene().FindFirstObjectImplementing<IMenuOpener>())
        opener->OpenMenu(mode);
    else
        Platform::Log::Warning("VIEWS: no menu opener in the scene -> no menu opened");
}

}  // namespace Stackrise
