// ParticleAttractor: a recharge flourish for the undo button — particles start at given points and are
// drawn towards a target, each frame covering attractorSpeed × step of what is left (an exponential
// approach), until the last one has died. The last attractor created is Instance, its node's particle
// system ParticleSystem. Built and ready; no flow of the game starts it yet.
// Settings: attractorSpeed (per second), particlesColor (start colour of the emitted particles).
// Depends on platform/core (particle systems, frame tasks).
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/render/ParticleSystem.h"

namespace Stackrise {

// Pulls emitted particles towards a target point.
class ParticleAttractor : public Platform::Behaviour {
public:
    static inline ParticleAttractor* Instance = nullptr;
    static inline Platform::ParticleSystem* ParticleSystem = nullptr;

    float attractorSpeed = 4.0f;  // fraction of the remaining way per second
    Platform::Color particlesColor = Platform::Color::White();

    // Emits one particle at each source (world points) and pulls them to targetPosition until none is
    // left, on the Instance; an empty handle when there is no attractor or it cannot run tasks.
    static Platform::TaskHandle RechargeUndo(std::vector<Platform::Vector3> sourcePositions,
                                             Platform::Vector3 targetPosition);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Platform::Task Recharge(std::vector<Platform::Vector3> sourcePositions, Platform::Vector3 targetPosition);

    std::vector<Platform::Particle> _buffer;
};

}  // namespace Stackrise
