// The change notifications of the localization library. Subscribing and unsubscribing may happen from
// any thread: the handler list is replaced as a whole (copy, then compare-and-swap), and raising walks the
// snapshot taken when it started, so a handler may subscribe or unsubscribe while being called. An event
// may forward to another (the facade re-raises its manager's events so).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "localization/culture/CultureDefinition.h"
#include "localization/utils/StartupPath.h"

namespace Nuvik::Localization {

// Identifies one subscription, for unsubscribing.
using HandlerId = std::uint64_t;

// A list of handlers called in subscription order.
template <typename... Args>
class LocalizationEvent {
public:
    using Handler = std::function<void(Args...)>;

    LocalizationEvent() : _handlers(std::make_shared<const List>()) {}
    LocalizationEvent(const LocalizationEvent&) = delete;
    LocalizationEvent& operator=(const LocalizationEvent&) = delete;

    [[nodiscard]] HandlerId Subscribe(Handler handler) {
        const HandlerId id = _nextId.fetch_add(1) + 1;
        Replace([&](List& list) { list.emplace_back(id, handler); });
        return id;
    }
    void Unsubscribe(HandlerId id) {
        Replace([&](List& list) { std::erase_if(list, [id](const auto& entry) { return entry.first == id; }); });
    }
    // Calls every handler, then those of the event forwarded to.
    NUVIK_STARTUP_PATH void Raise(Args... args) const {
        const std::shared_ptr<const List> snapshot = _handlers.load();
        for (const auto& entry : *snapshot) entry.second(args...);
        if (const LocalizationEvent* target = _forwardTo.load()) target->Raise(args...);
    }
    // This event's own handlers.
    NUVIK_STARTUP_PATH [[nodiscard]] std::size_t Count() const { return _handlers.load()->size(); }
    // Raising this event raises `target` too, after this event's own handlers (null: no longer).
    NUVIK_STARTUP_PATH void ForwardTo(const LocalizationEvent* target) { _forwardTo.store(target); }
    // True when raising would call any handler, this event's or one it forwards to: a raiser can skip
    // building arguments nobody receives.
    NUVIK_STARTUP_PATH [[nodiscard]] bool HasHandlers() const {
        const LocalizationEvent* target = _forwardTo.load();
        return Count() != 0 || (target && target->HasHandlers());
    }

private:
    using List = std::vector<std::pair<HandlerId, Handler>>;

    template <typename Change>
    void Replace(Change change) {
        std::shared_ptr<const List> current = _handlers.load();
        for (;;) {
            auto next = std::make_shared<List>(*current);
            change(*next);
            if (_handlers.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next)))) return;
        }
    }

    std::atomic<std::shared_ptr<const List>> _handlers;
    std::atomic<HandlerId> _nextId{0};
    std::atomic<const LocalizationEvent*> _forwardTo{nullptr};
};

// The keys whose answering text changed, each once.
using EntriesChangedHandler = std::function<void(const std::vector<std::string>& keys)>;
using LocaleChangedHandler = std::function<void(const Culture::CultureDefinition& newCulture)>;
using FileRegisteredHandler = std::function<void(const std::string& id)>;
using FileUnregisteredHandler = std::function<void(const std::string& id)>;

using EntriesChangedEvent = LocalizationEvent<const std::vector<std::string>&>;
using LocaleChangedEvent = LocalizationEvent<const Culture::CultureDefinition&>;
using FileRegisteredEvent = LocalizationEvent<const std::string&>;
using FileUnregisteredEvent = LocalizationEvent<const std::string&>;

}  // namespace Nuvik::Localization
