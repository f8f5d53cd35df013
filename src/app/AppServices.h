// AppServices: the game's start-up and shutdown of the services the scene relies on — the general
// random source behind the board's range helpers, the localization facade (built-in "localization"
// resource, device culture), the remote settings source (from STACKRISE_REMOTE_SETTINGS: an http://
// URL or a JSON file; none means the cached values complete the fetch, which the game controller
// starts once the data center listens) and, at the end, the
// analytics upload. It registers with the engine the resets of the process-wide services (the game's
// world: event dispatcher, data center; the presentation's sound slot), so that one Engine::Reset
// clears them all. Depends on board, game, presentation, localization and platform/core.
#pragma once

namespace Stackrise {

// Process-wide start and stop of the game's services; the game binary calls both once.
class AppServices {
public:
    static constexpr const char* kRemoteSettingsVariable = "STACKRISE_REMOTE_SETTINGS";

    // Before the scene is built: registers the world's resets, wires the random source and loads the
    // localization, then sets the remote settings source.
    static void Start();
    // The engine resets of the process-wide services (Start runs it; running it again changes nothing).
    static void RegisterResets();
    // After the last frame: waits for pending analytics uploads.
    static void Stop();
};

}  // namespace Stackrise
