// IGameStarter: how a view starts a counted game. The game controller, a floor above the views,
// implements it; the title's start control and the loading view's time-out popup find it in the scene
// (Scene::FindFirstObjectImplementing, which wakes it first if needed) at the moment they need it,
// unless the implementer made itself known when it woke (Announce): then the press walks no scene.
// Depends on platform/core (Component, declared only).
#pragma once

namespace Platform {
class Component;
}

namespace Stackrise {

// Starts a new counted game.
class IGameStarter {
public:
    virtual ~IGameStarter() = default;
    virtual void StartGame() = 0;

    // Finds the scene's implementer and starts a game; logs "VIEWS: no game starter in the scene -> no
    // game started" when there is none.
    static void StartGameInScene();
    // Makes starter (a part of owner) the one StartGameInScene uses while owner lives and its node is
    // active in the hierarchy; after that the scene is searched again.
    static void Announce(IGameStarter& starter, Platform::Component& owner);
};

}  // namespace Stackrise
