// bench_sim: the headless engine's frames per second while the board animates turns (a full turn cycle
// of moves with removals, passes and undos on the game's own BoardController), the wall time of one
// `stackrise-sim play` run of 200 actions, process start to exit, and the automatic player's whole games
// per second through `stackrise-sim auto`, in one process and in worker processes.
#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "events/Events.h"
#include "game/DataCenter.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "presentation/BoardController.h"
#include "presentation/BoardSceneBuilder.h"

namespace {

using namespace Nuvik::EventsService;

constexpr int kActions = 200;       // actions per play run
constexpr int kMatchTime = 100000;  // seconds: long enough that no run times out

// A fixed cycle of 10 actions: moves across the board (some remove tiles), a pass and an undo.
std::string ActionAt(int i) {
    static const char* const cycle[] = {"0>1",  "2>3", "4>5", "6>5",  "1>0",
                                        "pass", "3>4", "5>2", "undo", "1>6"};
    return cycle[i % 10];
}

void Perform(const std::string& action) {
    if (action == "pass") return EventDispatcher::Raise(PressNewLineButtonEvent());
    if (action == "undo") return EventDispatcher::Raise(PressUndoButtonEvent());
    const int source = action[0] - '0';
    const int dest = action[2] - '0';
    ColumnSelectedEvent select(source);
    EventDispatcher::Raise(select);
    if (!select.IsColumnSelected()) return;
    for (int column = source; column != dest;) {
        column += dest > source ? 1 : -1;
        EventDispatcher::Raise(ColumnSlideEvent(source, column));
    }
    EventDispatcher::Raise(ColumnDropEvent(source, dest));
}

// Frames of a board that is playing: each iteration is one engine frame; whenever the board is idle
// the next action of the cycle starts, so nearly every frame animates a move, a removal, a fall, a line
// or an undo. Reports frames per second.
void BM_FramesWhileTurnsAnimate(benchmark::State& state) {
    Platform::Log::SetEchoToStderr(false);
    Platform::Engine::Reset();
    EventDispatcher::RemoveAllHandlers();
    Stackrise::DataCenter::Reset();
    Stackrise::DataCenter::LoadStaticData();
    const Stackrise::BoardScene scene = Stackrise::BoardSceneBuilder::Build();
    Stackrise::DataCenter::NewGameData(1, false);
    Stackrise::DataCenter::GameData()->matchTime = float(kMatchTime);
    int action = 0;
    int animatedFrames = 0;
    for (auto _ : state) {
        if (scene.controller->IsIdle()) {
            if (scene.controller->IsGameOver()) {  // never expected with this cycle; start over if it happens
                Stackrise::DataCenter::NewGameData(1, false);
                Stackrise::DataCenter::GameData()->matchTime = float(kMatchTime);
            } else {
                Perform(ActionAt(action++));
            }
        }
        animatedFrames += !scene.controller->IsIdle();
        Platform::Engine::RunFrame();
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["animated"] = double(animatedFrames) / double(state.iterations());
    state.counters["actions"] = action;
    Platform::Engine::Reset();
    EventDispatcher::RemoveAllHandlers();
    Stackrise::DataCenter::Reset();
}
BENCHMARK(BM_FramesWhileTurnsAnimate)->Unit(benchmark::kMicrosecond);

// One whole `stackrise-sim play` process with 200 actions.
void BM_PlayCommand200Actions(benchmark::State& state) {
    std::string actions;
    for (int i = 0; i < kActions; ++i) actions += (i ? "," : "") + ActionAt(i);
    const auto binary = std::filesystem::path(STACKRISE_BINARY_DIR) / "bin" / "stackrise-sim";
    const std::string command = "'" + binary.string() + "' play --seed 1 --match-time " +
                                std::to_string(kMatchTime) + " --actions '" + actions + "' >/dev/null";
    for (auto _ : state) {
        const int status = std::system(command.c_str());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("stackrise-sim play failed");
            break;
        }
    }
}
BENCHMARK(BM_PlayCommand200Actions)->Unit(benchmark::kMillisecond)->UseRealTime();

// `stackrise-sim auto --seed 1 --games 40 --jobs J`: whole games of the automatic player (about 3 850
// frames each); reports games per second of wall time.
void BM_AutoCommand40Games(benchmark::State& state) {
    constexpr int kGames = 40;
    const auto binary = std::filesystem::path(STACKRISE_BINARY_DIR) / "bin" / "stackrise-sim";
    const std::string command = "'" + binary.string() + "' auto --seed 1 --games " + std::to_string(kGames) +
                                " --jobs " + std::to_string(state.range(0)) + " >/dev/null";
    for (auto _ : state) {
        const int status = std::system(command.c_str());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("stackrise-sim auto failed");
            break;
        }
    }
    state.counters["games/s"] =
        benchmark::Counter(double(state.iterations()) * kGames, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutoCommand40Games)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
