// The time-out light pulses; see GameTimeoutAnimation.h.
#include "ui/indicators/GameTimeoutAnimation.h"

#include "game/DataCenter.h"
#include "game/GameData.h"
#include "platform/core/Time.h"
#include "platform/core/render/Light2D.h"

namespace Stackrise {

namespace {
// Seconds left in the running game; none without one.
bool Remaining(float& remaining) {
    const auto game = DataCenter::GameData();
    if (game == nullptr) return false;
    // Falls to 0 or below once gameTime reaches matchTime; Watch tests for that before it pulses.
    remaining = game->matchTime - game->gameTime;
    return true;
}
}  // namespace

void GameTimeoutAnimation::Start() {
    _started = true;
    _watchTask = StartTask(Watch());
}

void GameTimeoutAnimation::OnEnable() {
    // Until Start has run, starting the watch is left to Start, so the two never leave two watches
    // pulsing the same light.
    if (_started && !_watchTask.Running()) _watchTask = StartTask(Watch());
}

void GameTimeoutAnimation::OnDisable() {
    // Hiding stopped the pulses mid-way; leave the light as a finished pulse leaves it.
    if (_pulsesRunning > 0) SetIntensity(pulseCurve.Duration());
    // Pulses stopped by hiding never reach their own decrement, so the count is cleared for them.
    _pulsesRunning = 0;
}

void GameTimeoutAnimation::SetIntensity(float curveTime) {
    if (Platform::Light2D* light = globalLight.Get())
        light->SetIntensity(pulseCurve.Evaluate(curveTime) * multiplier);
}

void GameTimeoutAnimation::StartPulse() {
    ++_pulseCount;
    StartTask(Pulse());
}

Platform::Task GameTimeoutAnimation::Watch() {
    for (;;) {
        float remaining = 0.0f;
        if (!Remaining(remaining)) {
            co_await Platform::WaitFrame{};
            continue;
        }
        // Rearms the warning when a new game or added time lifts the remainder above the limit.
        // With a limit of 10, 12 clears the flag, 9.9 pulses once, and exactly 10 does neither.
        if (remaining > timeWarning) hasPlayedWarning = false;
        if (remaining < timeWarning && !hasPlayedWarning) {
            StartPulse();
            hasPlayedWarning = true;
        }
        // With a limit of 5, entering at 4.9 pulses near 4.9, 3.9, 2.9, 1.9 and 0.9, then stops
        // below 0.
        while (remaining > 0.0f && remaining < timeCountdown) {
            StartPulse();
            co_await Platform::WaitSeconds{kCountdownInterval};
            if (!Remaining(remaining)) break;
        }
        // Hands control back each round; without it the loop would spin inside one frame whenever
        // no pulse is due.
        co_await Platform::WaitFrame{};
    }
}

Platform::Task GameTimeoutAnimation::Pulse() {
    ++_pulsesRunning;
    const float duration = pulseCurve.Duration();
    float t = 0.0f;
    while (t < duration) {
        SetIntensity(t);
        co_await Platform::WaitFrame{};
        t += Platform::Time::DeltaTime();
    }
    // The last step can overshoot the curve's length, so the resting value is written explicitly.
    SetIntensity(duration);
    if (_pulsesRunning > 0) --_pulsesRunning;
}

}  // namespace Stackrise
