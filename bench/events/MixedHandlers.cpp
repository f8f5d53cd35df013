// The bench's handlers, out of the bench loop's sight; see MixedHandlers.h.
#include "MixedHandlers.h"

#include <memory>

#include "events/EventDispatcher.h"

namespace StackriseBench {

using namespace Nuvik::EventsService;

namespace {

// A handler written as a class, as some services register themselves.
class CountingHandler final : public IEventHandler<BenchEvent> {
public:
    explicit CountingHandler(Receiver& receiver) : _receiver(receiver) {}
    // Doubling keeps this total apart from the plain adders: an event of value 5 adds 10 here.
    void Handle(BenchEvent& evt) override { _receiver.total += 2 * evt.value; }
    // Matches the receiver's address, not this handler's own, so the object is identified by the
    // same pointer the other registrations pass.
    [[nodiscard]] bool IsTarget(const void* obj) const override { return obj == &_receiver; }

private:
    // Not owned: the receiver must outlive the handler.
    Receiver& _receiver;
};

}  // namespace

void Receiver::HandleBenchEvent(BenchEvent& evt) {
    total += evt.value;
}

void Receiver::HandleAnyBenchEvent() {
    ++total;
}

// The handlers refer to elements of the array itself, so it must stay in place while they can
// still be raised.
void RegisterMixedHandlers(Receivers& receivers) {
    EventDispatcher::RegisterEventHandler<BenchEvent>(&receivers[0], &Receiver::HandleBenchEvent);
    EventDispatcher::RegisterEventHandler<BenchEvent>(&receivers[1], &Receiver::HandleAnyBenchEvent);
    // The lambda's reference capture binds to the array element, so it stays valid after this
    // local name goes out of scope.
    Receiver& third = receivers[2];
    EventDispatcher::RegisterEventHandler<BenchEvent>(
        &third, std::function<void(BenchEvent&)>([&third](BenchEvent& evt) { third.total -= evt.value; }));
    EventDispatcher::RegisterEventHandler<BenchEvent>(std::make_shared<CountingHandler>(receivers[3]));
}

// Keep order and arithmetic in step with RegisterMixedHandlers, or the baselines do different
// work: value 5 changes the totals by +5, +1, -5 and +10 in both.
std::vector<std::function<void(BenchEvent&)>> MixedCallbacks(Receivers& receivers) {
    Receiver& first = receivers[0];
    Receiver& second = receivers[1];
    Receiver& third = receivers[2];
    Receiver& fourth = receivers[3];
    return {[&first](BenchEvent& evt) { first.HandleBenchEvent(evt); },
            [&second](BenchEvent&) { second.HandleAnyBenchEvent(); },
            [&third](BenchEvent& evt) { third.total -= evt.value; },
            [&fourth](BenchEvent& evt) { fourth.total += 2 * evt.value; }};
}

}  // namespace StackriseBench
