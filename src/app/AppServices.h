// AppServices: the game's start-up and shutdown of the services the scene relies on — the general
// random source behind the board's range helpers, the localization facade (built-in "localization"
// resource, device culture), the remote settings fetch (source from STACKRISE_REMOTE_SETTINGS: an
// http:// URL or a JSON file; none means the cached values complete the fetch) and, at the end, the
// analytics upload. Depends on board, localization and platform/core.
#pragma once

namespace Stackrise {

// Process-wide start and stop of the game's services; the game binary calls both once.
class AppServices {
public:
    static constexpr const char* kRemoteSettingsVariable = "STACKRISE_REMOTE_SETTINGS";

    // Before the scene is built: wires the random source and loads the localization, then starts the
    // remote settings fetch (its completion reaches the data center on the main thread).
    static void Start();
    // After the last frame: waits for pending analytics uploads.
    static void Stop();
};

}  // namespace Stackrise
