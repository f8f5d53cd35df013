// RotateBehaviour: a decoration that spins — every physics step its local rotation angles grow by
// _rotationDelta × the physics step, about each local axis.
// Settings: _rotationDelta (degrees per second about x, y, z).
// Depends on platform/core (transforms, time).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Stackrise {

// Spins its node at a steady rate.
class RotateBehaviour : public Platform::Behaviour {
public:
    Platform::Vector3 _rotationDelta;  // degrees per second about each local axis

protected:
    // Reads the node's angles once, when built, so the first step adds to a kept value instead of
    // deriving it from the rotation in the middle of a frame.
    void Awake() override;
    void FixedUpdate() override;
};

}  // namespace Stackrise
