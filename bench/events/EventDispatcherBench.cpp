// One Raise to 4 handlers and to none, against Boost.Signals2 emitting to 4 slots and two hand-written
// baselines (a plain std::function loop, and a loop that copies the handler vector per call as a naive
// copy-at-dispatch registry would), all in the same run.
#include <benchmark/benchmark.h>

#include <boost/signals2/signal.hpp>
#include <functional>
#include <memory>
#include <vector>

#include "events/EventDispatcher.h"

namespace {

using namespace Nuvik::EventsService;

struct BenchEvent : IEvent {
    int value = 0;
};
struct SilentEvent : IEvent {};

constexpr int HandlerCount = 4;  // handlers per dispatch

struct Receiver {
    void HandleBenchEvent(BenchEvent& evt) { total += evt.value; }
    long total = 0;
};

void BM_Raise4Handlers(benchmark::State& state) {
    EventDispatcher::RemoveAllHandlers();
    Receiver receivers[HandlerCount];
    for (auto& receiver : receivers)
        EventDispatcher::RegisterEventHandler<BenchEvent>(&receiver, &Receiver::HandleBenchEvent);
    BenchEvent evt;
    evt.value = 1;
    for (auto _ : state) {
        EventDispatcher::Raise(evt);
        benchmark::DoNotOptimize(receivers[0].total);
    }
    EventDispatcher::RemoveAllHandlers();
}
BENCHMARK(BM_Raise4Handlers);

void BM_RaiseNoHandlers(benchmark::State& state) {
    EventDispatcher::RemoveAllHandlers();
    SilentEvent evt;
    for (auto _ : state) {
        EventDispatcher::Raise(evt);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RaiseNoHandlers);

void BM_Signals2Emit4Slots(benchmark::State& state) {
    boost::signals2::signal<void(BenchEvent&)> signal;
    Receiver receivers[HandlerCount];
    for (auto& receiver : receivers)
        signal.connect([&receiver](BenchEvent& e) { receiver.HandleBenchEvent(e); });
    BenchEvent evt;
    evt.value = 1;
    for (auto _ : state) {
        signal(evt);
        benchmark::DoNotOptimize(receivers[0].total);
    }
}
BENCHMARK(BM_Signals2Emit4Slots);

void BM_FunctionLoop4(benchmark::State& state) {
    Receiver receivers[HandlerCount];
    std::vector<std::function<void(BenchEvent&)>> handlers;
    for (auto& receiver : receivers)
        handlers.emplace_back([&receiver](BenchEvent& e) { receiver.HandleBenchEvent(e); });
    BenchEvent evt;
    evt.value = 1;
    for (auto _ : state) {
        for (auto& handler : handlers) handler(evt);
        benchmark::DoNotOptimize(receivers[0].total);
    }
}
BENCHMARK(BM_FunctionLoop4);

void BM_VectorCopyPerRaise4(benchmark::State& state) {
    Receiver receivers[HandlerCount];
    std::vector<std::shared_ptr<IEventHandler<BenchEvent>>> handlers;
    for (auto& receiver : receivers)
        handlers.push_back(std::make_shared<GenericHandler<BenchEvent>>(
            &receiver, [&receiver](BenchEvent& e) { receiver.HandleBenchEvent(e); }));
    BenchEvent evt;
    evt.value = 1;
    for (auto _ : state) {
        const auto copy = handlers;
        for (const auto& handler : copy) handler->Handle(evt);
        benchmark::DoNotOptimize(receivers[0].total);
    }
}
BENCHMARK(BM_VectorCopyPerRaise4);

}  // namespace

BENCHMARK_MAIN();
