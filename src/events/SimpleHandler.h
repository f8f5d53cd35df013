// SimpleHandler<T>: an event handler whose callback takes no argument and ignores the event.
// Depends on BoundHandler.h and the standard library.
#pragma once

#include <functional>
#include <utility>

#include "events/BoundHandler.h"

namespace Nuvik::EventsService {

// Calls a no-argument callback bound to a target object whenever an event of type T is raised.
template <class T>
class SimpleHandler final : public BoundHandler<T, std::function<void()>> {
public:
    // target identifies the registering object for UnregisterEventHandler<T>(target); may be null.
    SimpleHandler(const void* target, std::function<void()> handler)
        : BoundHandler<T, std::function<void()>>("SimpleHandler", target, std::move(handler)) {}

    void Handle(T& /*evt*/) override { this->_handler(); }
};

}  // namespace Nuvik::EventsService
