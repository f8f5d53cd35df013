// Time: the frame clock as game code reads it — the frame step, the physics step, the frame counter and
// the game seconds since the engine started or was reset. Headless runs step a fixed 1/60 s per frame so
// every run is deterministic; a windowed backend feeds measured, clamped steps through
// Engine::SetFrameStepSource. Inside FixedUpdate, DeltaTime() is the physics step.
// Depends on nothing.
#pragma once

namespace Platform {

// Static frame clock.
class Time {
public:
    static constexpr float HeadlessFrameStep = 1.0f / 60.0f;  // seconds per headless frame
    static constexpr float DefaultFixedDeltaTime = 0.02f;     // seconds per physics step
    static constexpr float MaximumDeltaTime = 1.0f / 3.0f;    // seconds: longest frame step accepted
    static constexpr int MaximumFixedStepsPerFrame = 8;       // physics steps; the rest is dropped

    // Game seconds of the current frame.
    [[nodiscard]] static float DeltaTime();
    [[nodiscard]] static float FixedDeltaTime();
    // Seconds per physics step; values of zero or less are refused (std::invalid_argument).
    static void SetFixedDeltaTime(float seconds);
    // Frames completed so far (0 during the first frame).
    [[nodiscard]] static int FrameCount();
    // Game seconds since the start, including the current frame's step.
    [[nodiscard]] static float TimeSinceStart();
    [[nodiscard]] static double TimeSinceStartPrecise();
    // Frames per second the windowed loop aims for; -1 (the default) is the platform's rate (60).
    [[nodiscard]] static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    // True while the engine runs the fixed steps of a frame.
    [[nodiscard]] static bool InFixedStep();

private:
    friend class Engine;
    static void Reset();
    static void BeginFrame(float step);
    static void SetInFixedStep(bool inFixedStep);
    static void EndFrame();
};

}  // namespace Platform
