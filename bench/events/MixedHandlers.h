// The event type and the handlers the event bench raises to. They live in a file of their own, with
// external linkage, as the game's events and components do: the bench's loop then cannot see which
// handler classes exist or what their calls do, so it pays the virtual Handle call and the callbacks'
// indirect calls that a raise in the game pays, instead of having them inlined away.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "events/IEvent.h"

namespace StackriseBench {

struct BenchEvent : Nuvik::EventsService::IEvent {
    int value = 0;
};
struct SilentEvent : Nuvik::EventsService::IEvent {};

// A component-like owner of handlers; its members are defined out of line.
struct Receiver {
    void HandleBenchEvent(BenchEvent& evt);  // a member taking the event
    void HandleAnyBenchEvent();              // a member without arguments
    long total = 0;
};

constexpr int kHandlerCount = 4;  // handlers per dispatch
using Receivers = std::array<Receiver, kHandlerCount>;

// Registers one handler per receiver for BenchEvent, each of another kind the game uses: a member
// taking the event, a member without arguments, a lambda callback, and a handler class of its own.
void RegisterMixedHandlers(Receivers& receivers);

// The same four calls as plain std::function objects, for the bare-loop and copy-per-raise baselines.
[[nodiscard]] std::vector<std::function<void(BenchEvent&)>> MixedCallbacks(Receivers& receivers);

}  // namespace StackriseBench
