// Marker base of everything that can be raised through the event service: events and game commands.
#pragma once

namespace Nuvik::EventsService {

// Only IEvent types can be raised or registered for; the dispatcher keys on the exact static type.
class IEvent {
public:
    virtual ~IEvent() = default;

protected:
    IEvent() = default;
    IEvent(const IEvent&) = default;
    IEvent& operator=(const IEvent&) = default;
    IEvent(IEvent&&) = default;
    IEvent& operator=(IEvent&&) = default;
};

}  // namespace Nuvik::EventsService
