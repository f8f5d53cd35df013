// GenericHandler<T>: an event handler whose callback receives the raised event.
// Depends on BoundHandler.h and the standard library.
#pragma once

#include <functional>
#include <utility>

#include "events/BoundHandler.h"

namespace Nuvik::EventsService {

// Calls a callback bound to a target object with every raised event of type T.
template <class T>
class GenericHandler final : public BoundHandler<T, std::function<void(T&)>> {
public:
    // target identifies the registering object for UnregisterEventHandler<T>(target); may be null.
    GenericHandler(const void* target, std::function<void(T&)> handler)
        : BoundHandler<T, std::function<void(T&)>>("GenericHandler", target, std::move(handler)) {}

    void Handle(T& evt) override { this->_handler(evt); }
};

}  // namespace Nuvik::EventsService
