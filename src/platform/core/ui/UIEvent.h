// UIEvent: the listener list of a UI control (a button's click, a toggle's value change). Listeners run in
// the order they were added, over the list as it stood when Invoke began, so a listener may add or remove
// listeners (a popup clearing its buttons from inside a click) without disturbing the running call.
// Depends on the standard library.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Platform {

// An ordered list of callbacks taking Args.
template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Adds a listener; returns an id for RemoveListener. An empty function is ignored (id 0).
    int AddListener(Listener listener) {
        if (!listener) return 0;
        const int id = ++_nextId;
        Writable().push_back({id, std::move(listener)});
        return id;
    }
    // Removes the listener with this id; nothing when there is none.
    void RemoveListener(int id) {
        if (!_listeners) return;
        auto& live = Writable();
        std::erase_if(live, [id](const Entry& entry) { return entry.id == id; });
    }
    void RemoveAllListeners() { _listeners.reset(); }
    [[nodiscard]] std::size_t ListenerCount() const { return _listeners ? _listeners->size() : 0; }

    void Invoke(Args... args) const {
        const auto snapshot = _listeners;  // keeps this call's list alive whatever the listeners change
        if (!snapshot) return;
        for (const auto& entry : *snapshot) entry.listener(args...);
    }

private:
    struct Entry {
        int id;
        Listener listener;
    };
    using List = std::vector<Entry>;

    // The live list, copied first while an Invoke still walks it.
    List& Writable() {
        if (!_listeners)
            _listeners = std::make_shared<List>();
        else if (_listeners.use_count() > 1)
            _listeners = std::make_shared<List>(*_listeners);
        return *_listeners;
    }

    std::shared_ptr<List> _listeners;
    int _nextId = 0;
};

}  // namespace Platform
