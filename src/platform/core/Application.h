// Application: the process-level state game code sees — the version string, pause/resume/quit delivered
// to every awake component on an active node (OnApplicationPause, OnApplicationQuit), the target frame
// rate and the multi-touch switch. The platform backend (or a test) calls Pause, Resume and Quit; the
// run loop stops once QuitRequested() is set. Depends on Time.h.
#pragma once

#include <string>

namespace Platform {

// Static application state and lifecycle notifications.
class Application {
public:
    // The project version, e.g. "0.1.0".
    [[nodiscard]] static const std::string& Version();

    // Delivers OnApplicationPause(true) once; a second Pause without Resume does nothing.
    static void Pause();
    // Delivers OnApplicationPause(false) when paused.
    static void Resume();
    [[nodiscard]] static bool IsPaused();
    // Delivers OnApplicationQuit once and asks the run loop to stop.
    static void Quit();
    [[nodiscard]] static bool QuitRequested();

    // Same value as Time::TargetFrameRate.
    [[nodiscard]] static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

    // When off, pointer routing follows the first finger only. On by default.
    [[nodiscard]] static bool MultiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);

private:
    friend class Engine;
    static void Reset();
};

}  // namespace Platform
