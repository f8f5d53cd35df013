// Particle emission and simulation; see ParticleSystem.h.
#include "platform/core/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneNode.h"
#include "platform/core/Time.h"

namespace Platform {
namespace {

// Emits particles over a repeating cycle and moves them until their lifetime runs out. Each Update
// passes the frame time to Simulate, which first moves the existing particles, then emits by rate,
// then fires the bursts the cycle time has passed. Positions are kept in the simulation space
// chosen in main, and SimulationToWorld maps them to the world. Play resets the cycle clock, the
// emission carry and the random state, but leaves living particles alone.
constexpr float timeTolerance = 1e-5f;  // seconds: float rounding of summed frame steps against cycle times

}  // namespace

void ParticleSystem::Play() {
    if (_playing) return;
    _playing = true;
    _time = 0.0f;
    _emissionCarry = 0.0;
    // The generator would stay at zero forever from a zero state, so seed 0 becomes 1. Reseeding
    // here repeats the same random sequence on each Play.
    _random = randomSeed != 0 ? randomSeed : 1;
    // EmitBursts excludes its start time, so -1 is passed to let a burst at time 0 through.
    EmitBursts(-1.0f, 0.0f);  // bursts at the start of the cycle go out at once
}

void ParticleSystem::Stop(bool clearParticles) {
    _playing = false;
    if (clearParticles) Clear();
}

float ParticleSystem::NextRandom01() {
    // xorshift64*: small, fast and the same on every platform.
    _random ^= _random >> 12;
    _random ^= _random << 25;
    _random ^= _random >> 27;
    const std::uint64_t bits = (_random * 2685821657736338717ull) >> 40;  // 24 random bits
    // A float holds 24 bits exactly, so the result is at least 0 and stays below 1.
    return static_cast<float>(bits) / static_cast<float>(1u << 24);
}

float ParticleSystem::Draw(ParticleRange range) {
    // A range with equal ends uses up no random number, so widening one shifts all later draws.
    return range.min == range.max ? range.min : range.min + (range.max - range.min) * NextRandom01();
}

void ParticleSystem::Emit(int count) {
    // The emitter's world position is brought into simulation space: unchanged for World, the
    // local origin for Local.
    const Matrix4x4 toSimulation = SimulationToWorld().InverseAffine();
    const Vector3 emitter = toSimulation.MultiplyPoint(GetTransform().Position());
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < main.maxParticles; ++i) {
        const float angle = NextRandom01() * 2.0f * Pi;
        const Vector3 direction{std::cos(angle), std::sin(angle), 0.0f};
        // The root evens out the density: a draw of 0.25 gives half the radius, and that inner
        // disc holds a quarter of the area.
        const float distance = shape.radius * std::sqrt(NextRandom01());  // uniform over the disc
        Particle particle;
        particle.position = emitter + direction * distance;
        particle.velocity = direction * Draw(main.startSpeed);
        particle.startLifetime = particle.remainingLifetime = std::max(Draw(main.startLifetime), 0.0f);
        particle.startSize = particle.size = Draw(main.startSize);
        particle.startColor = particle.color = main.startColor;
        // Move divides by startLifetime, so a particle with none is dropped; it still uses up one
        // of count.
        if (particle.startLifetime > 0.0f) _particles.push_back(particle);
    }
}

void ParticleSystem::EmitBursts(float from, float to) {
    if (!emission.enabled) return;
    for (const ParticleBurst& burst : emission.bursts) {
        if (burst.time > from + timeTolerance && burst.time <= to + timeTolerance) Emit(burst.count);
    }
}

void ParticleSystem::Simulate(float seconds) {
    if (seconds <= 0.0f) return;
    // Runs before the playing check so that particles left after Stop(false) live out their time,
    // and before emission so that new ones are not aged in the step that creates them.
    Move(seconds);
    if (!_playing) return;
    if (emission.enabled) {
        _emissionCarry += static_cast<double>(emission.rateOverTime) * seconds;
        const int due = static_cast<int>(std::floor(_emissionCarry));
        // The fraction is carried to the next step: at rate 10 with steps of 0.25 s, 2.5 emits 2
        // and keeps 0.5, then 3.0 emits 3.
        _emissionCarry -= due;
        Emit(due);
    }
    float from = _time;
    _time += seconds;
    while (true) {
        // One pass per cycle touched: with duration 1, looping, a step from 0.9 to 1.2 fires
        // bursts after 0.9 up to 1.0, wraps to 0.2, then fires those from 0 to 0.2.
        EmitBursts(from, std::min(_time, main.duration));
        // A duration of zero or less must leave here, since wrapping would never bring the time
        // below it.
        if (_time + timeTolerance < main.duration || main.duration <= 0.0f) break;
        if (!main.looping) {
            _playing = false;
            _time = main.duration;
            break;
        }
        _time = std::max(_time - main.duration, 0.0f);
        from = -1.0f;  // the new cycle's bursts at time 0 count as well
    }
}

void ParticleSystem::Move(float seconds) {
    for (Particle& particle : _particles) particle.remainingLifetime -= seconds;
    // Dead particles go before the age is worked out, so age stays below 1 for the rest.
    std::erase_if(_particles, [](const Particle& particle) { return particle.remainingLifetime <= 0.0f; });
    for (Particle& particle : _particles) {
        // Velocity changes before position, so the result depends slightly on the step length.
        particle.velocity.y -= main.gravity * seconds;
        particle.position += particle.velocity * seconds;
        const float age = 1.0f - particle.remainingLifetime / particle.startLifetime;
        particle.color =
            colorOverLifetime ? particle.startColor * colorOverLifetime->Evaluate(age) : particle.startColor;
        particle.size =
            sizeOverLifetime ? particle.startSize * sizeOverLifetime->Evaluate(age) : particle.startSize;
    }
}

int ParticleSystem::GetParticles(std::span<Particle> buffer) const {
    const std::size_t count = std::min(buffer.size(), _particles.size());
    std::copy_n(_particles.begin(), count, buffer.begin());
    return static_cast<int>(count);
}

void ParticleSystem::SetParticles(std::span<const Particle> particles) {
    // A negative maxParticles counts as 0 here, as the conversion to size_t would otherwise make
    // it huge.
    const std::size_t count =
        std::min(particles.size(), static_cast<std::size_t>(std::max(main.maxParticles, 0)));
    _particles.assign(particles.begin(), particles.begin() + static_cast<std::ptrdiff_t>(count));
}

Matrix4x4 ParticleSystem::SimulationToWorld() const {
    switch (main.simulationSpace) {
        case ParticleSimulationSpace::World:
            return Matrix4x4::Identity();
        case ParticleSimulationSpace::Custom:
            // Without a custom node the particles are simulated in world space.
            if (main.customSimulationSpace != nullptr)
                return main.customSimulationSpace->GetTransform().LocalToWorldMatrix();
            return Matrix4x4::Identity();
        case ParticleSimulationSpace::Local:
            break;
    }
    return GetTransform().LocalToWorldMatrix();
}

void ParticleSystem::OnEnable() {
    if (main.playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    // Clears the particles too, so enabling again starts from an empty system.
    Stop(true);
}

void ParticleSystem::Update() {
    Simulate(Time::DeltaTime());
}

}  // namespace Platform
