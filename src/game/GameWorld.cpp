// The game's world resets; see GameWorld.h.
#include "game/GameWorld.h"

#include "events/EventDispatcher.h"
#include "game/DataCenter.h"
#include "platform/core/Engine.h"

namespace Stackrise {

void GameWorld::RegisterResets() {
    // Removes every handler at once, so code that must outlive a reset has to subscribe again.
    Platform::Engine::RegisterReset(kEventsReset,
                                    [] { Nuvik::EventsService::EventDispatcher::RemoveAllHandlers(); });
    // Afterwards the record getters return null until LoadStaticData and its siblings run again.
    Platform::Engine::RegisterReset(kDataCenterReset, [] { DataCenter::Reset(); });
}

}  // namespace Stackrise
