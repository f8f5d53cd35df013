// ParticleAttractor: particles emitted at sources and pulled to a target.
#include "effects/ParticleAttractor.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace Stackrise {

// Emits one particle per source point, then steers the live particles to a target by rewriting
// their positions frame after frame. RechargeUndo is the static entry: it checks the attractor
// published by Awake and starts Recharge on it as a task. That coroutine copies particles into
// _buffer, moves them and writes them back until the system reports none alive.
void ParticleAttractor::Awake() {
    Instance = this;
    ParticleSystem = GetComponent<Platform::ParticleSystem>();
}

void ParticleAttractor::OnDestroy() {
    // The statics must never point at a destroyed attractor.
    if (Instance == this) {
        Instance = nullptr;
        ParticleSystem = nullptr;
    }
}

Platform::TaskHandle ParticleAttractor::RechargeUndo(std::vector<Platform::Vector3> sourcePositions,
                                                     Platform::Vector3 targetPosition) {
    if (Instance == nullptr || ParticleSystem == nullptr || !Instance->Node().ActiveInHierarchy()) return {};
    return Instance->StartTask(Instance->Recharge(std::move(sourcePositions), targetPosition));
}

Platform::Task ParticleAttractor::Recharge(std::vector<Platform::Vector3> sourcePositions,
                                           Platform::Vector3 targetPosition) {
    Platform::ParticleSystem* system = GetComponent<Platform::ParticleSystem>();
    if (system == nullptr) co_return;
    system->main.startColor = particlesColor;
    // Room for the system's full capacity; the clamp keeps a negative maxParticles from becoming a
    // huge size_t.
    _buffer.resize(static_cast<std::size_t>(std::max(system->main.maxParticles, 0)));
    system->Play();
    for (const Platform::Vector3& source : sourcePositions) {
        // The emitter is moved before each Emit, so every source gets its own particle.
        system->GetTransform().SetPosition(source);
        system->Emit(1);
    }
    co_await Platform::WaitFrame{};
    const bool world = system->main.simulationSpace == Platform::ParticleSimulationSpace::World;
    while (system->ParticleCount() > 0) {
        // The target in the particles' own space.
        const Platform::Vector3 target =
            world ? targetPosition
                  : system->SimulationToWorld().InverseAffine().MultiplyPoint(targetPosition);
        const int n = system->GetParticles(_buffer);
        // At speed 4 and a 0.02 s frame, pull is 0.08: a particle 10 units away moves 0.8, then
        // 0.736 of the remaining 9.2.
        const float pull = attractorSpeed * Platform::Time::DeltaTime();
        for (int i = 0; i < n; ++i) {
            Platform::Particle& particle = _buffer[static_cast<std::size_t>(i)];
            particle.position = particle.position + (target - particle.position) * pull;
        }
        // Only the first n entries were filled this frame; anything after them is stale.
        system->SetParticles(
            std::span<const Platform::Particle>(_buffer.data(), static_cast<std::size_t>(n)));
        co_await Platform::WaitFrame{};
    }
    system->Stop();
}

}  // namespace Stackrise
