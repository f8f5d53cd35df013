// Engine: the one process-wide engine — its scene and its frame loop. One frame runs, in order:
//   1. drain MainThreadQueue (work posted by worker threads)
//   2. input hook (the backend's pointer/touch routing)
//   3. fixed steps: FixedUpdate once per physics step accumulated from the frame steps
//   4. Start for components that begin this frame, then Update
//   5. resume frame tasks waiting a frame, game seconds, or a stopped task
//   6. LateUpdate
//   7. render hook
//   8. resume frame tasks waiting for the end of the frame
//   9. destroy what Destroy() marked
//  10. frame counter + 1
// Headless, every frame is Time::HeadlessFrameStep long; a windowed backend installs a measured step.
// Reset() returns the engine to its starting state (tests do it through EngineHarness).
// Depends on Scene.h, Time.h, Application.h, MainThreadQueue.h, TaskScheduler.h.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Platform {

class Scene;

// Static access to the engine's scene, frame loop and backend hooks.
class Engine {
public:
    enum class Phase {
        Idle,
        MainThreadQueue,
        Input,
        FixedUpdate,
        Start,
        Update,
        ResumeTasks,
        LateUpdate,
        Render,
        EndOfFrame,
        Destroy
    };

    [[nodiscard]] static Scene& ActiveScene();

    // Runs one frame. Throws std::logic_error when called from inside a frame.
    static void RunFrame();
    [[nodiscard]] static bool InFrame();
    [[nodiscard]] static Phase CurrentPhase();

    // Backend hooks; an empty function removes the hook.
    static void SetInputHook(std::function<void()> hook);
    static void SetRenderHook(std::function<void()> hook);
    // The source of each frame's step in seconds (a windowed run measures real time); results are
    // clamped to 0..Time::MaximumDeltaTime. Empty: the fixed headless step.
    static void SetFrameStepSource(std::function<float()> source);

    // Destroys the whole scene (with OnDisable/OnDestroy), forgets queued frame-task waits and pending
    // main-thread work, resets Time and Application, removes the hooks, then runs the reset handlers.
    // Throws std::logic_error when called from inside a frame.
    static void Reset();
    // Registers a handler run at the end of every Reset (services clearing their static state). Handlers
    // stay registered; returns an id for RemoveResetHandler.
    static int AddResetHandler(std::function<void()> handler);
    static void RemoveResetHandler(int id);
    // Registers the reset of a process-wide service under its name, so that one Reset clears the whole
    // world (the game registers its event dispatcher, data center, singletons and skins this way).
    // Registering a name again replaces its reset and keeps its place; resets run in order of first
    // registration, after the handlers added before them.
    static void RegisterReset(const std::string& name, std::function<void()> reset);
    // The names registered so far, in order.
    [[nodiscard]] static std::vector<std::string> ResetNames();
};

}  // namespace Platform
