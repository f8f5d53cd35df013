// The handler interfaces of the event service: IEventHandler<> is the untyped base under which handlers
// of every event type are stored, IEventHandler<T> the typed interface the dispatcher calls.
// Depends on IEvent.h only.
#pragma once

#include "events/IEvent.h"

namespace Nuvik::EventsService {

// C++ cannot declare a class and a class template under one name, so the untyped base is the void
// specialisation: IEventHandler<> (that is IEventHandler<void>).
template <class T = void>
class IEventHandler;

// Untyped base of all event handlers.
template <>
class IEventHandler<void> {
public:
    virtual ~IEventHandler() = default;

protected:
    IEventHandler() = default;
    IEventHandler(const IEventHandler&) = default;
    IEventHandler& operator=(const IEventHandler&) = default;
};

// A handler for events of exactly type T.
template <class T>
class IEventHandler : public IEventHandler<void> {
    static_assert(RaisableEvent<T>, "EventDispatcher: only non-const IEvent types can be handled");

public:
    using EventType = T;

    // Called by EventDispatcher::Raise with the raised event; may write result fields into it.
    virtual void Handle(T& evt) = 0;
    // True when this handler's callback is present and bound to obj (compared by address).
    [[nodiscard]] virtual bool IsTarget(const void* obj) const = 0;
};

}  // namespace Nuvik::EventsService
