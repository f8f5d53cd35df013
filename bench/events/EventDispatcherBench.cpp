// One Raise to 4 handlers of mixed kinds and to none, against Boost.Signals2 emitting to the same 4
// calls and two hand-written baselines (a plain std::function loop, and a loop that copies the handler
// vector per call as a naive copy-at-dispatch registry would), all in the same run; the program ends
// with each figure as a ratio of the Signals2 emit. The event type and the handlers are defined in
// MixedHandlers.cpp, out of this file's sight, so no call here can be devirtualised or inlined away.
#include <benchmark/benchmark.h>

#include <boost/signals2/signal.hpp>
#include <functional>
#include <memory>
#include <vector>

#include "AnchorRatios.h"
#include "MixedHandlers.h"
#include "events/EventDispatcher.h"

namespace {

using namespace Nuvik::EventsService;
using StackriseBench::BenchEvent;
using StackriseBench::Receivers;
using StackriseBench::SilentEvent;

void BM_Raise4Handlers(benchmark::State& state) {
    EventDispatcher::RemoveAllHandlers();
    Receivers receivers;
    StackriseBench::RegisterMixedHandlers(receivers);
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
    Receivers receivers;
    for (auto& callback : StackriseBench::MixedCallbacks(receivers)) signal.connect(callback);
    BenchEvent evt;
    evt.value = 1;
    for (auto _ : state) {
        signal(evt);
        benchmark::DoNotOptimize(receivers[0].total);
    }
}
BENCHMARK(BM_Signals2Emit4Slots);

void BM_FunctionLoop4(benchmark::State& state) {
    Receivers receivers;
    const auto handlers = StackriseBench::MixedCallbacks(receivers);
    BenchEvent evt;
    evt.value = 1;
    for (auto _ : state) {
        for (auto& handler : handlers) handler(evt);
        benchmark::DoNotOptimize(receivers[0].total);
    }
}
BENCHMARK(BM_FunctionLoop4);

void BM_VectorCopyPerRaise4(benchmark::State& state) {
    Receivers receivers;
    std::vector<std::shared_ptr<IEventHandler<BenchEvent>>> handlers;
    for (auto& callback : StackriseBench::MixedCallbacks(receivers))
        handlers.push_back(std::make_shared<GenericHandler<BenchEvent>>(&receivers, callback));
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

int main(int argc, char** argv) {
    return StackriseBench::RunWithAnchors(argc, argv,
                                          {{"BM_Raise4Handlers", "BM_Signals2Emit4Slots"},
                                           {"BM_Raise4Handlers", "BM_FunctionLoop4"},
                                           {"BM_VectorCopyPerRaise4", "BM_Signals2Emit4Slots"}});
}
