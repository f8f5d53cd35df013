// Data and settings events: raised by the data center and the profile when a record becomes current or
// a stored setting changes. Listeners read the new values from the data center. Depends on IEvent.h.
#pragma once

#include "events/IEvent.h"

namespace Nuvik::EventsService {

// The static tuning data is in place.
class StaticDataLoadedEvent : public IEvent {};

// The profile was loaded or made new and its skin applied.
class PlayerDataLoadedEvent : public IEvent {};

// A new game data record (new game, replay start or return from a replay) is current.
class GameDataLoadedEvent : public IEvent {};

// The music or sound-effects switch of the profile changed, or the profile was loaded.
class SoundDataModifiedEvent : public IEvent {};

// The current skin changed and was applied, or the profile was loaded.
class SkinModifiedEvent : public IEvent {};

}  // namespace Nuvik::EventsService
