// The frame loop and engine state; see Engine.h.
#include "platform/core/Engine.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Scene.h"
#include "platform/core/TaskScheduler.h"
#include "platform/core/Time.h"

namespace Platform {
namespace {

struct Hooks {
    std::function<void()> input;
    std::function<void()> render;
    std::function<float()> frameStep;
};

struct LoopState {
    Hooks hooks;
    Engine::Phase phase = Engine::Phase::Idle;
    double fixedAccumulator = 0.0;  // seconds of game time not yet covered by physics steps
    std::vector<std::pair<int, std::function<void()>>> resetHandlers;
    std::vector<std::pair<std::string, int>> namedResets;  // name, handler id
    int nextResetHandlerId = 1;
};

LoopState& Loop() {
    static LoopState loop;
    return loop;
}

// Runs a backend hook; a failing hook is logged and the frame goes on.
void RunHook(const std::function<void()>& hook, const char* name) {
    if (!hook) return;
    Detail::CallbackScope scope;
    try {
        hook();
    } catch (const std::exception& error) {
        Log::Error(std::string("ENGINE: the ") + name + " hook threw: " + error.what() + " -> frame goes on");
    }
}

// A phase marker that always returns to Idle, even when a phase throws.
struct PhaseGuard {
    ~PhaseGuard() { Loop().phase = Engine::Phase::Idle; }
};

}  // namespace

Scene& Engine::ActiveScene() {
    // The log and the scheduler are created first so they outlive the scene at process exit.
    static const bool servicesFirst = [] {
        (void)Log::Recent();
        (void)Detail::TaskScheduler::PendingWaits();
        return true;
    }();
    static Scene scene;
    (void)servicesFirst;
    return scene;
}

bool Engine::InFrame() {
    return Loop().phase != Phase::Idle;
}
Engine::Phase Engine::CurrentPhase() {
    return Loop().phase;
}

void Engine::RunFrame() {
    auto& loop = Loop();
    if (loop.phase != Phase::Idle) throw std::logic_error("Engine::RunFrame: called from inside a frame");
    Scene& scene = ActiveScene();
    PhaseGuard guard;
    Detail::CallbackScope scope;

    float step = Time::HeadlessFrameStep;
    if (loop.hooks.frameStep) step = std::clamp(loop.hooks.frameStep(), 0.0f, Time::MaximumDeltaTime);
    Time::BeginFrame(step);
    // Only components registered before the frame began start in it.
    const std::size_t startLimit = scene._registry.size();

    loop.phase = Phase::MainThreadQueue;
    MainThreadQueue::Drain();  // guards each callback itself: a failing one is logged, the rest still run

    loop.phase = Phase::Input;
    RunHook(loop.hooks.input, "input");

    loop.phase = Phase::FixedUpdate;
    loop.fixedAccumulator += static_cast<double>(step);
    const double fixedStep = static_cast<double>(Time::FixedDeltaTime());
    constexpr double tolerance = 1e-7;  // seconds: rounding of the accumulated steps
    int fixedSteps = 0;
    Time::SetInFixedStep(true);
    while (loop.fixedAccumulator + tolerance >= fixedStep) {
        loop.fixedAccumulator -= fixedStep;
        if (++fixedSteps > Time::MaximumFixedStepsPerFrame) continue;  // drop what a long frame piled up
        scene.RunFixedUpdate();
    }
    if (loop.fixedAccumulator < 0.0) loop.fixedAccumulator = 0.0;
    Time::SetInFixedStep(false);

    loop.phase = Phase::Start;
    scene.RunStart(startLimit);
    loop.phase = Phase::Update;
    scene.RunUpdate();

    loop.phase = Phase::ResumeTasks;
    Detail::TaskScheduler::ResumeFrameTasks(Time::TimeSinceStartPrecise());

    loop.phase = Phase::LateUpdate;
    scene.RunLateUpdate();

    loop.phase = Phase::Render;
    RunHook(loop.hooks.render, "render");

    loop.phase = Phase::EndOfFrame;
    Detail::TaskScheduler::ResumeEndOfFrameTasks();

    loop.phase = Phase::Destroy;
    scene.ProcessPendingDestroys();

    Time::EndFrame();
    scene.CompactRegistry();
}

void Engine::SetInputHook(std::function<void()> hook) {
    Loop().hooks.input = std::move(hook);
}
void Engine::SetRenderHook(std::function<void()> hook) {
    Loop().hooks.render = std::move(hook);
}
void Engine::SetFrameStepSource(std::function<float()> source) {
    Loop().hooks.frameStep = std::move(source);
}

void Engine::Reset() {
    auto& loop = Loop();
    if (loop.phase != Phase::Idle) throw std::logic_error("Engine::Reset: called from inside a frame");
    ActiveScene().Clear();
    Detail::TaskScheduler::Clear();
    MainThreadQueue::Clear();
    Time::Reset();
    Application::Reset();
    loop.hooks = Hooks{};
    loop.fixedAccumulator = 0.0;
    const auto handlers = loop.resetHandlers;  // a handler may add or remove handlers
    for (const auto& [id, handler] : handlers) {
        if (handler) handler();
    }
}

int Engine::AddResetHandler(std::function<void()> handler) {
    auto& loop = Loop();
    const int id = loop.nextResetHandlerId++;
    loop.resetHandlers.emplace_back(id, std::move(handler));
    return id;
}

void Engine::RegisterReset(const std::string& name, std::function<void()> reset) {
    auto& loop = Loop();
    for (const auto& [registered, id] : loop.namedResets) {
        if (registered != name) continue;
        for (auto& [handlerId, handler] : loop.resetHandlers) {
            if (handlerId == id) handler = std::move(reset);
        }
        return;
    }
    loop.namedResets.emplace_back(name, AddResetHandler(std::move(reset)));
}

std::vector<std::string> Engine::ResetNames() {
    std::vector<std::string> names;
    for (const auto& [name, id] : Loop().namedResets) names.push_back(name);
    return names;
}

void Engine::RemoveResetHandler(int id) {
    auto& handlers = Loop().resetHandlers;
    std::erase_if(handlers, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace Platform
