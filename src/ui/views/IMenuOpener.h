// IMenuOpener: how a floor below the menu opens it. The menu sits above the replays and the views, so a
// replay that ends, which must leave the player in the menu, finds the scene's implementer
// (Scene::FindFirstObjectImplementing) and asks for the menu in a mode instead of naming its view; an
// implementer that made itself known when it woke (Announce) is used without a search.
// Depends on platform/core (Component, declared only).
#pragma once

namespace Platform {
class Component;
}

namespace Stackrise {

class IMenuOpener {
public:
    // The menu's modes: from the in-game menu button, after a replay, at the end of a counted game.
    enum class Mode { Options = 0, Replay = 1, GameOver = 2 };

    virtual ~IMenuOpener() = default;
    // Loads the menu view with its buttons and a normal fade, in mode.
    virtual void OpenMenu(Mode mode) = 0;

    // Finds the scene's implementer and opens the menu; logs "VIEWS: no menu opener in the scene -> no
    // menu opened" when there is none.
    static void OpenMenuInScene(Mode mode);
    // Makes opener (a part of owner) the one OpenMenuInScene uses while owner lives and its node is
    // active in the hierarchy; after that the scene is searched again.
    static void Announce(IMenuOpener& opener, Platform::Component& owner);
};

}  // namespace Stackrise
