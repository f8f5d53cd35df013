// GameWorld: registers with the engine the resets of the game's process-wide services that are not
// scene components — the event dispatcher (a pure library, which cannot register itself) and the data
// center's records — so that Platform::Engine::Reset clears the whole world in one call. The game and
// the test fixtures call RegisterResets once before building a scene; calling it again changes nothing.
// The singletons and the skins controller register their own statics. Depends on the event service,
// DataCenter and platform/core (Engine).
#pragma once

namespace Stackrise {

// The game's world resets.
class GameWorld {
public:
    static constexpr const char* kEventsReset = "EventDispatcher";
    static constexpr const char* kDataCenterReset = "DataCenter";

    static void RegisterResets();
};

}  // namespace Stackrise
