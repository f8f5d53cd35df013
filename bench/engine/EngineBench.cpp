// Engine frame-loop costs: an idle frame of a scene the size of the game's (warm, and cold after a
// frame's drawing), hiding and showing a screen, a frame resuming running frame tasks, starting and
// stopping a task, and a children lookup, moving nodes between two crowded parents the way tiles move
// between pool and board, and the fade-group state of a control deep in a UI tree (each ancestor's
// components tested for a group).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/EngineHarness.h"
#include "platform/core/Scene.h"
#include "platform/core/Task.h"
#include "platform/core/ui/Button.h"
#include "platform/core/ui/FadeGroup.h"
#include "platform/core/ui/Text.h"
#include "platform/core/ui/UIImage.h"

namespace {

// A behaviour with an Update that does nothing, so the frame cost is the engine's own.
class Idle : public Platform::Behaviour {
public:
    int frames = 0;
    Platform::Task Loop() {
        for (;;) {
            ++frames;
            co_await Platform::WaitFrame{};
        }
    }

protected:
    void Update() override { benchmark::DoNotOptimize(this); }
};

constexpr int nodeCount = 1000;      // nodes: 10 roots with 99 descendants each, 3 levels deep
constexpr int componentCount = 200;  // components spread over the nodes

// Builds the scene: nodes in 10 subtrees of 1 + 9 + 90, every fifth node with a component.
void BuildScene(Platform::EngineHarness& engine) {
    int nodes = 0;
    int components = 0;
    auto add = [&](Platform::SceneNode& node) {
        if (nodes++ % (nodeCount / componentCount) == 0 && components < componentCount) {
            node.AddComponent<Idle>();
            ++components;
        }
    };
    for (int root = 0; root < 10; ++root) {
        auto& r = engine.CreateNode("root");
        add(r);
        for (int a = 0; a < 9; ++a) {
            auto& child = engine.CreateNode("child", &r);
            add(child);
            for (int b = 0; b < 10; ++b) add(engine.CreateNode("leaf", &child));
        }
    }
}

void BM_IdleFrame1000Nodes200Components(benchmark::State& state) {
    Platform::EngineHarness engine;
    BuildScene(engine);
    engine.RunFrames(1);  // past Start
    for (auto _ : state) Platform::Engine::RunFrame();
    state.counters["components"] = static_cast<double>(engine.GetScene().ComponentCount());
}
BENCHMARK(BM_IdleFrame1000Nodes200Components);

// A component with no per-frame work (most of the game's: data, event handlers, views' parts).
class Data : public Platform::Component {
public:
    int value = 0;
};

// The game's frame: 1 000 components of which 800 have no per-frame callbacks, after the frame's drawing
// (here 8 MiB written, outside the time) has pushed the scene out of the caches.
void BM_FrameAfterDrawing1000Components(benchmark::State& state) {
    Platform::EngineHarness engine;
    BuildScene(engine);
    for (int i = 0; i < 800; ++i) engine.CreateNode("data").AddComponent<Data>();
    engine.RunFrames(2);  // past Start, and the idle callbacks learnt
    std::vector<char> drawing(8u << 20);
    char stroke = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::fill(drawing.begin(), drawing.end(), ++stroke);
        benchmark::ClobberMemory();
        state.ResumeTiming();
        Platform::Engine::RunFrame();
    }
    state.counters["components"] = static_cast<double>(engine.GetScene().ComponentCount());
}
BENCHMARK(BM_FrameAfterDrawing1000Components);

// A screen's part that acts when shown and hidden (a label taking its text, an indicator listening).
class Shown : public Platform::Behaviour {
public:
    int shown = 0;

protected:
    void OnEnable() override { ++shown; }
    void OnDisable() override { --shown; }
};

// Hiding and showing a screen the size of the game view: 80 nodes, two components on each (one data
// part, and every fourth node a part acting on OnEnable/OnDisable, else another data part).
void BM_HideAndShowScreen160Components(benchmark::State& state) {
    Platform::EngineHarness engine;
    auto& screen = engine.CreateNode("screen");
    for (int i = 0; i < 80; ++i) {
        auto& node = engine.CreateNode("part", i % 8 == 0 ? &screen : screen.ChildAt(screen.ChildCount() - 1));
        node.AddComponent<Data>();
        if (i % 4 == 0) node.AddComponent<Shown>();
        else node.AddComponent<Data>();
    }
    engine.RunFrames(1);
    for (auto _ : state) {
        screen.SetActive(false);
        screen.SetActive(true);
    }
    state.counters["components"] = static_cast<double>(engine.GetScene().ComponentCount());
}
BENCHMARK(BM_HideAndShowScreen160Components);

void BM_Frame100RunningTasks(benchmark::State& state) {
    Platform::EngineHarness engine;
    BuildScene(engine);
    auto idles = engine.GetScene().FindObjectsOfType<Idle>();
    constexpr int taskCount = 100;  // tasks, each resumed once per frame
    for (int i = 0; i < taskCount; ++i) idles[i % idles.size()]->StartTask(idles[i % idles.size()]->Loop());
    engine.RunFrames(1);
    for (auto _ : state) Platform::Engine::RunFrame();
}
BENCHMARK(BM_Frame100RunningTasks);

void BM_StartAndStopTask(benchmark::State& state) {
    Platform::EngineHarness engine;
    auto& idle = engine.CreateNode("n").AddComponent<Idle>();
    for (auto _ : state) {
        Platform::TaskHandle handle = idle.StartTask(idle.Loop());
        idle.StopTask(handle);
    }
}
BENCHMARK(BM_StartAndStopTask);

void BM_GetComponentsInChildren(benchmark::State& state) {
    Platform::EngineHarness engine;
    BuildScene(engine);
    Platform::SceneNode* root = engine.GetScene().RootNodes().front();
    for (auto _ : state) benchmark::DoNotOptimize(root->GetComponentsInChildren<Idle>());
}
BENCHMARK(BM_GetComponentsInChildren);

// A pool and a board of 100 children each, every child with a component: one iteration takes the
// pool's last child onto the board (activating it) and parks the board's first child (deactivating it),
// the order a refilled board takes and gives back its tiles.
void BM_MoveBetweenCrowdedParents(benchmark::State& state) {
    constexpr int children = 100;
    Platform::EngineHarness engine;
    auto& pool = engine.CreateNode("pool");
    auto& board = engine.CreateNode("board");
    for (int i = 0; i < 2 * children; ++i) {
        auto& child = engine.CreateNode("tile", i < children ? &pool : &board);
        child.AddComponent<Idle>();
        child.SetActive(i >= children);
    }
    engine.RunFrames(1);
    for (auto _ : state) {
        Platform::SceneNode* taken = pool.ChildAt(pool.ChildCount() - 1);
        taken->SetActive(true);
        taken->SetParent(&board, false);
        Platform::SceneNode* parked = board.ChildAt(0);
        parked->SetParent(&pool, false);
        parked->SetActive(false);
    }
}
BENCHMARK(BM_MoveBetweenCrowdedParents);

// A control twelve levels down a UI tree whose every node holds an image, a text and a button (the deep
// classes of the game's views), with a fade group on two of them: what a control's tint, a graphic's
// colour and a hit ask for.
void BM_FadeGroupResolveDeepInAView(benchmark::State& state) {
    constexpr int depth = 12;
    Platform::EngineHarness engine;
    Platform::SceneNode* at = nullptr;
    for (int level = 0; level < depth; ++level) {
        at = &engine.CreateNode("level", at);
        at->AddComponent<Platform::UIImage>();
        at->AddComponent<Platform::Text>();
        at->AddComponent<Platform::Button>();
        if (level == 2 || level == 7) at->AddComponent<Platform::FadeGroup>().SetAlpha(0.5f);
    }
    for (auto _ : state) benchmark::DoNotOptimize(Platform::FadeGroup::Resolve(*at));
}
BENCHMARK(BM_FadeGroupResolveDeepInAView);

}  // namespace

BENCHMARK_MAIN();
