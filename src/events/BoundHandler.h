// BoundHandler<T, Callback>: the shared part of SimpleHandler and GenericHandler, a callback bound to
// the object that registered it. Depends on IEventHandler.h and the standard library.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

#include "events/IEventHandler.h"

namespace Nuvik::EventsService {

// A handler holding a callback and the address of its target, the object the callback belongs to.
template <class T, class Callback>
class BoundHandler : public IEventHandler<T> {
public:
    [[nodiscard]] bool IsTarget(const void* obj) const final {
        return static_cast<bool>(_handler) && _target == obj;
    }

    // The registering object's address; null for a callback that belongs to no object.
    [[nodiscard]] const void* Target() const { return _target; }

protected:
    // An empty callback is refused at once rather than failing later inside some unrelated Raise.
    BoundHandler(const char* className, const void* target, Callback handler)
        : _target(target), _handler(std::move(handler)) {
        if (!_handler) throw std::invalid_argument(std::string(className) + ": the callback is empty");
    }

    const void* _target;
    Callback _handler;
};

}  // namespace Nuvik::EventsService
