// GameTimeoutAnimation: pulses the scene's global light as the game's time runs out — one warning
// pulse when less than timeWarning seconds remain, then one every second while less than timeCountdown
// and more than 0 remain. A pulse sets the light's intensity to pulseCurve(t) × multiplier over the
// curve's length. The watch starts when the component first starts and runs for as long as the
// application does; when the game view is hidden and shown again it is started again, and a pulse cut
// off by hiding leaves the light at the curve's resting value.
// Depends on game (DataCenter) and platform/core (Light2D, AnimationCurve).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneRef.h"
#include "platform/core/Task.h"
#include "platform/core/render/AnimationCurve.h"

namespace Platform {
class Light2D;
}

namespace Stackrise {

class GameTimeoutAnimation : public Platform::Behaviour {
public:
    static constexpr float kDefaultTimeWarning = 10.0f;   // seconds
    static constexpr float kDefaultTimeCountdown = 5.0f;  // seconds
    static constexpr float kDefaultMultiplier = 0.25f;
    static constexpr float kCountdownInterval = 1.0f;  // seconds of game time between countdown pulses

    Platform::ComponentRef<Platform::Light2D> globalLight;  // the scene's global light
    Platform::AnimationCurve pulseCurve;                    // intensity over one pulse's time
    float timeWarning = kDefaultTimeWarning;                // seconds
    float timeCountdown = kDefaultTimeCountdown;            // seconds
    float multiplier = kDefaultMultiplier;                  // scale of the curve's value
    bool hasPlayedWarning = false;

    // Starts one pulse (a frame task of its own).
    void StartPulse();
    // Pulses started so far (for the tests and the frame statistics).
    [[nodiscard]] int PulseCount() const { return _pulseCount; }
    [[nodiscard]] bool IsRunning() const { return _watchTask.Running(); }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Task Watch();
    Platform::Task Pulse();
    void SetIntensity(float curveTime);

    Platform::TaskHandle _watchTask;
    bool _started = false;
    int _pulseCount = 0;
    int _pulsesRunning = 0;
};

}  // namespace Stackrise
