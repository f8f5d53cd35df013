// MenuOpener: the scene's IMenuOpener — how the game controller and the replays open the menu. It sets
// the mode before the menu loads, so the menu shows in that mode however the view stack times its
// Show. It lives on a node that stays active (the view controller's), as the scene's lookup of an
// implementer finds only active components. Depends on MenuView, ViewController and IMenuOpener.
#pragma once

#include "platform/core/SceneRef.h"
#include "ui/views/IMenuOpener.h"

namespace Stackrise {

class MenuView;

class MenuOpener : public Platform::Behaviour, public IMenuOpener {
public:
    Platform::ComponentRef<MenuView> menu;

    void OpenMenu(Mode mode) override;

protected:
    // Announces itself, so the end of a game opens the menu without searching the scene.
    void Awake() override;
};

}  // namespace Stackrise
