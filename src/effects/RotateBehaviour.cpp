// RotateBehaviour: a steady spin per physics step.
#include "effects/RotateBehaviour.h"

#include "platform/core/Time.h"

namespace Stackrise {

// Spins its node by adding to the local Euler angles in each physics step.
void RotateBehaviour::Awake() {
    Platform::Transform& transform = GetTransform();
    transform.SetLocalEulerAngles(transform.LocalEulerAngles());
}

void RotateBehaviour::FixedUpdate() {
    Platform::Transform& transform = GetTransform();
    // At 90 degrees per second and a 0.02 s step, this adds 1.8 degrees.
    transform.SetLocalEulerAngles(transform.LocalEulerAngles() +
                                  _rotationDelta * Platform::Time::FixedDeltaTime());
}

}  // namespace Stackrise
