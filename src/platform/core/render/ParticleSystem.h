// ParticleSystem: particles emitted and moved by the engine (no drawing here; the backend draws
// Particles()). While playing it emits rateOverTime particles per second plus the bursts of each cycle of
// `duration` seconds, each from a random point of a circle of shape.radius around the emitter, flying
// outward at startSpeed; every frame (Update, game time) particles age, fall by gravity, move, take their
// colour and size over lifetime, and die when their lifetime runs out. Emit(n) adds particles at once.
// Positions are in the simulation space: the node's local space, the world, or a custom node's space.
// With playOnAwake the system plays whenever it becomes active and enabled; deactivating it stops it and
// clears its particles. The random sequence is seeded (randomSeed) so headless runs repeat exactly.
// Depends on Component.h, Gradient.h, AnimationCurve.h, Material.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/render/AnimationCurve.h"
#include "platform/core/render/Gradient.h"
#include "platform/core/render/Material.h"

namespace Platform {

class SceneNode;

// One live particle, in simulation space.
struct Particle {
    Vector3 position;
    Vector3 velocity;                // units per second
    float startLifetime = 1.0f;      // seconds
    float remainingLifetime = 1.0f;  // seconds
    float startSize = 1.0f;          // world units
    float size = 1.0f;               // world units
    Color startColor = Color::White();
    Color color = Color::White();
};

enum class ParticleSimulationSpace { Local, World, Custom };

// A uniform random range; min equal to max is a constant.
struct ParticleRange {
    float min = 0.0f;
    float max = 0.0f;
    constexpr ParticleRange() = default;
    constexpr ParticleRange(float constant)
        : min(constant), max(constant) {}  // NOLINT: a constant reads best
    constexpr ParticleRange(float min_, float max_) : min(min_), max(max_) {}
};

struct ParticleBurst {
    float time = 0.0f;  // seconds into each cycle
    int count = 1;      // particles
};

// An emitter of simulated particles.
class ParticleSystem : public Behaviour {
public:
    struct MainSettings {
        float duration = 5.0f;  // seconds per cycle
        bool looping = true;
        bool playOnAwake = true;
        ParticleRange startLifetime{5.0f};  // seconds
        ParticleRange startSpeed{5.0f};     // units per second
        ParticleRange startSize{1.0f};      // world units
        Color startColor = Color::White();
        float gravity = 0.0f;     // units per second², pulling towards -y
        int maxParticles = 1000;  // particles alive at once; emission beyond is dropped
        ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
        SceneNode* customSimulationSpace = nullptr;  // for ParticleSimulationSpace::Custom
    };
    struct EmissionSettings {
        bool enabled = true;
        float rateOverTime = 10.0f;  // particles per second
        std::vector<ParticleBurst> bursts;
    };
    struct ShapeSettings {
        float radius = 0.0f;  // world units: particles start anywhere on a disc of this radius
    };

    MainSettings main;
    EmissionSettings emission;
    ShapeSettings shape;
    std::optional<Gradient> colorOverLifetime;       // multiplies startColor, over the particle's age 0..1
    std::optional<AnimationCurve> sizeOverLifetime;  // multiplies startSize, over the particle's age 0..1
    std::uint32_t randomSeed = 1;                    // the random sequence restarts with it at every Play

    void Play();
    // Stops emitting; live particles finish their lives unless clearParticles.
    void Stop(bool clearParticles = false);
    void Clear() { _particles.clear(); }
    // Emits count particles now (playing or not), up to main.maxParticles.
    void Emit(int count);
    // Advances the system by seconds as a frame would (emission when playing, then motion).
    void Simulate(float seconds);

    [[nodiscard]] bool IsPlaying() const { return _playing; }
    // Playing or still holding particles.
    [[nodiscard]] bool IsAlive() const { return _playing || !_particles.empty(); }
    [[nodiscard]] int ParticleCount() const { return static_cast<int>(_particles.size()); }
    [[nodiscard]] std::span<const Particle> Particles() const { return _particles; }
    // Copies the live particles into the buffer (as many as fit); returns how many.
    int GetParticles(std::span<Particle> buffer) const;
    // Replaces the live particles (at most main.maxParticles of them).
    void SetParticles(std::span<const Particle> particles);
    // Seconds into the current cycle.
    [[nodiscard]] float PlaybackTime() const { return _time; }
    // Maps simulation-space positions to world positions.
    [[nodiscard]] Matrix4x4 SimulationToWorld() const;

    [[nodiscard]] int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) {
        if (order == _sortingOrder) return;
        _sortingOrder = order;
        MarkDrawChanged();
    }
    [[nodiscard]] const std::shared_ptr<Material>& SharedMaterial() const { return _material; }
    void SetSharedMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float NextRandom01();
    float Draw(ParticleRange range);
    void EmitBursts(float from, float to);
    void Move(float seconds);

    std::vector<Particle> _particles;
    bool _playing = false;
    float _time = 0.0f;           // seconds into the cycle
    double _emissionCarry = 0.0;  // fraction of a particle owed by rateOverTime
    std::uint64_t _random = 1;
    int _sortingOrder = 0;
    std::shared_ptr<Material> _material;
};

}  // namespace Platform
