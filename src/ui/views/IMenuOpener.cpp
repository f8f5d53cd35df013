// Finding the menu opener in the scene; see IMenuOpener.h.
#include "ui/views/IMenuOpener.h"

#include "platform/core/Log.h"
#include "ui/views/SceneImplementer.h"

namespace Stackrise {

namespace {

// Found on the first call, kept while it answers: later presses walk no scene.
SceneImplementer<IMenuOpener>& Implementer() {
    static SceneImplementer<IMenuOpener> implementer;
    return implementer;
}

}  // namespace

void IMenuOpener::OpenMenuInScene(Mode mode) {
    if (auto* opener = Implementer().Find())
        opener->OpenMenu(mode);
    else
        Platform::Log::Warning("VIEWS: no menu opener in the scene -> no menu opened");
}

void IMenuOpener::Announce(IMenuOpener& opener, Platform::Component& owner) {
    Implementer().Keep(opener, owner);
}

}  // namespace Stackrise
