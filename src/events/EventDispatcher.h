// EventDispatcher: the process-wide publish/subscribe registry keyed by the exact static event type.
// Raise delivers synchronously, in registration order, to the handler list as it stood when the
// dispatch began. Main thread only: nothing here is locked. Depends on the handler headers and the
// standard library; EventDispatcher.cpp holds the list of per-type slots.
//
// Storage: every event type T has its own static slot (no map lookup on Raise) holding a shared,
// copy-on-write handler list. Raise keeps a reference to the current list for the whole dispatch, so
// registering or unregistering during a dispatch replaces the slot's list with a modified copy and the
// running dispatch goes on over the old one. With no dispatch in flight the list is edited in place.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "events/GenericHandler.h"
#include "events/IEvent.h"
#include "events/IEventHandler.h"
#include "events/SimpleHandler.h"

namespace Nuvik::EventsService {

namespace Detail {

// Adds a slot's reset function to the list that RemoveAllHandlers() walks; called once per type.
void RegisterSlotReset(void (*reset)());
// Resets every slot that was ever given a handler list.
void ResetAllSlots();

// The handler list of one event type. A null list means the type has no entry in the registry; an
// empty list is an entry whose handlers were all unregistered.
template <class T>
struct HandlerSlot {
    using Handler = std::shared_ptr<IEventHandler<T>>;
    using List = std::vector<Handler>;

    static inline std::shared_ptr<List> list;
    static inline bool known = false;

    static void Reset() { list.reset(); }

    // The live list, created when missing and copied first when a running dispatch still reads it.
    static List& Writable() {
        if (!known) {
            RegisterSlotReset(&Reset);
            known = true;
        }
        if (!list)
            list = std::make_shared<List>();
        else if (list.use_count() > 1)
            list = std::make_shared<List>(*list);
        return *list;
    }

    // Removes the first occurrence of handler from the live list. The removed handler is destroyed
    // only after the list is consistent again, in case its destructor calls back into the registry.
    static void RemoveFirst(const Handler& handler) {
        if (!list) return;
        const auto found = std::find(list->begin(), list->end(), handler);
        if (found == list->end()) return;
        const auto index = found - list->begin();
        List& live = Writable();
        Handler removed = std::move(live[static_cast<std::size_t>(index)]);
        live.erase(live.begin() + index);
    }
};

}  // namespace Detail

// Static registry of event handlers keyed by exact event type.
class EventDispatcher {
public:
    EventDispatcher() = delete;

    template <class T>
    using HandlerPtr = std::shared_ptr<IEventHandler<T>>;

    // Appends handler to T's list (created when missing). No duplicate check: a handler registered
    // twice is called twice. Returns handler.
    template <class T>
    static HandlerPtr<T> RegisterEventHandler(HandlerPtr<T> handler) {
        static_assert(RaisableEvent<T>, "EventDispatcher: only non-const IEvent types can be registered for");
        if (!handler) throw std::invalid_argument("EventDispatcher: cannot register a null handler");
        Detail::HandlerSlot<T>::Writable().push_back(handler);
        return handler;
    }

    // Wraps a callback taking the event in a GenericHandler bound to target and registers it.
    template <class T>
    static HandlerPtr<T> RegisterEventHandler(const void* target, std::function<void(T&)> callback) {
        return RegisterEventHandler<T>(std::make_shared<GenericHandler<T>>(target, std::move(callback)));
    }

    // Wraps a callback without arguments in a SimpleHandler bound to target and registers it.
    template <class T>
    static HandlerPtr<T> RegisterEventHandler(const void* target, std::function<void()> callback) {
        return RegisterEventHandler<T>(std::make_shared<SimpleHandler<T>>(target, std::move(callback)));
    }

    // Registers a member function of owner, which becomes the handler's target: a member taking T&
    // (or const T&) gives a GenericHandler, a member without arguments a SimpleHandler.
    //   EventDispatcher::RegisterEventHandler<ColumnSelectedEvent>(this, &BoardController::HandleX);
    // Unregister by target with the same pointer (the same static type) that was registered.
    template <class T, class Owner, class Method>
    requires std::is_member_function_pointer_v<Method>
    static HandlerPtr<T> RegisterEventHandler(Owner* owner, Method method) {
        static_assert(RaisableEvent<T>, "EventDispatcher: only non-const IEvent types can be registered for");
        if (owner == nullptr)
            throw std::invalid_argument("EventDispatcher: cannot bind a member handler to null");
        const void* target = static_cast<const void*>(owner);
        if constexpr (std::is_invocable_v<Method, Owner*, T&>) {
            return RegisterEventHandler<T>(target, std::function<void(T&)>([owner, method](T& evt) {
                                               std::invoke(method, owner, evt);
                                           }));
        } else {
            static_assert(std::is_invocable_v<Method, Owner*>,
                          "EventDispatcher: a member handler takes the event by reference or nothing");
            return RegisterEventHandler<T>(
                target, std::function<void()>([owner, method] { std::invoke(method, owner); }));
        }
    }

    // Removes the first occurrence of handler from T's list; nothing when absent or null.
    template <class T>
    static void UnregisterEventHandler(const HandlerPtr<T>& handler) {
        static_assert(RaisableEvent<T>, "EventDispatcher: only non-const IEvent types can be registered for");
        if (handler) Detail::HandlerSlot<T>::RemoveFirst(handler);
    }

    // Removes the first handler of T's list bound to target; one call removes at most one handler, so
    // an object that registered twice for T unregisters twice.
    template <class T>
    static void UnregisterEventHandler(const void* target) {
        static_assert(RaisableEvent<T>, "EventDispatcher: only non-const IEvent types can be registered for");
        // The search walks a snapshot; the handler found is then removed from the live list.
        auto snapshot = Detail::HandlerSlot<T>::list;
        if (!snapshot) return;
        for (const auto& handler : *snapshot) {
            if (!handler->IsTarget(target)) continue;
            auto found = handler;
            snapshot.reset();  // releases the snapshot so the live list can be edited in place
            Detail::HandlerSlot<T>::RemoveFirst(found);
            return;
        }
    }

    // Calls every handler registered for exactly T, in registration order, over the list as it was
    // when the call began. A throwing handler ends the dispatch; the exception reaches the caller and
    // the registry is left as it was. Handlers may write result fields into evt.
    template <class T>
    static void Raise(T& evt) {
        static_assert(RaisableEvent<T>, "EventDispatcher: only non-const IEvent types can be raised");
        const auto& live = Detail::HandlerSlot<T>::list;
        if (!live || live->empty()) return;
        const auto snapshot = live;  // keeps this dispatch's list alive whatever the handlers change
        for (const auto& handler : *snapshot) handler->Handle(evt);
    }

    // Raises a temporary: EventDispatcher::Raise(InputBlockEvent(true)).
    template <class T>
    requires(!std::is_reference_v<T>) static void Raise(T&& evt) { Raise<T>(static_cast<T&>(evt)); }

    // Removes T's entry, its whole list.
    template <class T>
    static void RemoveAllHandlers() {
        static_assert(RaisableEvent<T>, "EventDispatcher: only non-const IEvent types can be registered for");
        Detail::HandlerSlot<T>::Reset();
    }

    // Empties the whole registry.
    static void RemoveAllHandlers() { Detail::ResetAllSlots(); }

    // True when T has an entry, even an empty one left by unregistration.
    template <class T>
    [[nodiscard]] static bool HasHandlerList() {
        return Detail::HandlerSlot<T>::list != nullptr;
    }

    // The number of handlers registered for exactly T.
    template <class T>
    [[nodiscard]] static std::size_t HandlerCount() {
        const auto& live = Detail::HandlerSlot<T>::list;
        return live ? live->size() : 0;
    }
};

}  // namespace Nuvik::EventsService
