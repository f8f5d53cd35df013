// Marker base of everything that can be raised through the event service: events and game commands.
// Also holds the RaisableEvent concept that every dispatcher operation checks. Pure C++, no dependencies.
#pragma once

#include <concepts>
#include <type_traits>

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

// A type the dispatcher accepts as a key: a non-const, non-volatile class deriving publicly from IEvent.
// Const events are refused because handlers receive the event by mutable reference to write results.
template <class T>
concept RaisableEvent =
    std::is_class_v<T> && !std::is_const_v<T> && !std::is_volatile_v<T> && std::derived_from<T, IEvent>;

}  // namespace Nuvik::EventsService
