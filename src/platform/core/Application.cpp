// Application state and lifecycle delivery; see Application.h.
#include "platform/core/Application.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/StoredSettings.h"
#include "platform/core/Time.h"

#ifndef STACKRISE_VERSION
// Used when the build passes no version of its own, in which case Application::Version returns
// "0.0.0".
#define STACKRISE_VERSION "0.0.0"
#endif

namespace Platform {
namespace {

// The defaults below are also what Reset restores, since it assigns a fresh AppState. A new field
// therefore needs a default that suits a restart.
struct AppState {
    bool paused = false;
    bool quitRequested = false;
    bool multiTouch = true;
};

AppState state;

}  // namespace

const std::string& Application::Version() {
    static const std::string version = STACKRISE_VERSION;
    return version;
}

void Application::Pause() {
    if (state.paused) return;
    // The flag changes before the broadcast, so a handler that reads IsPaused already sees true
    // and a handler that calls Pause again returns at the guard above.
    state.paused = true;
    Engine::ActiveScene().BroadcastPause(true);
}

void Application::Resume() {
    if (!state.paused) return;
    state.paused = false;
    Engine::ActiveScene().BroadcastPause(false);
}

bool Application::IsPaused() {
    return state.paused;
}

void Application::Quit() {
    if (state.quitRequested) return;
    // Set before the handlers run, so one that calls Quit itself does not start a second
    // broadcast. Resume leaves it alone; Reset is what clears it.
    state.quitRequested = true;
    // The broadcast has to come before the wait below, or saves started by the quit handlers would
    // not be covered by it.
    Engine::ActiveScene().BroadcastQuit();
    // The quit handlers save in the background; the process may end right after this call returns.
    (void)StoredSettings::WaitForSaves();
}

bool Application::QuitRequested() {
    return state.quitRequested;
}
int Application::TargetFrameRate() {
    return Time::TargetFrameRate();
}
void Application::SetTargetFrameRate(int framesPerSecond) {
    Time::SetTargetFrameRate(framesPerSecond);
}
bool Application::MultiTouchEnabled() {
    return state.multiTouch;
}
void Application::SetMultiTouchEnabled(bool enabled) {
    state.multiTouch = enabled;
}

void Application::Reset() {
    state = AppState{};
}

}  // namespace Platform
