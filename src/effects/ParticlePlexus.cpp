// ParticlePlexus: the line web between neighbouring particles.
#include "effects/ParticlePlexus.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Templates.h"

namespace Stackrise {

// Joins nearby particles with pooled lines once per frame. LateUpdate calls RebuildWeb, which
// trims the line list to the budget, copies the particles out, and walks their pairs, taking lines
// by index and calling MakeLine when the list runs out. Lines left over are then disabled. Start
// must have found a particle system first, since a rebuild without one returns early.
void ParticlePlexus::Start() {
    particleSystem = GetComponent<Platform::ParticleSystem>();
    _transform = &Node();
}

void ParticlePlexus::LateUpdate() {
    RebuildWeb();
}

Platform::SceneNode* ParticlePlexus::LineParent() const {
    const auto& main = particleSystem->main;
    if (main.simulationSpace == Platform::ParticleSimulationSpace::Custom &&
        main.customSimulationSpace != nullptr)
        return main.customSimulationSpace;
    // Falls back to the own node when Start has not yet set _transform.
    return _transform != nullptr ? _transform : &Node();
}

Platform::LineRenderer* ParticlePlexus::MakeLine(Platform::SceneNode* parent) {
    Platform::SceneNode* node = Platform::Templates::Instantiate(lineRendererTemplate, parent);
    if (node == nullptr) {
        // Without its template the web still draws, with plain lines.
        if (!_missingTemplateLogged) {
            Platform::Log::Error("VFX: no line template '" + lineRendererTemplate + "' -> plain lines");
            _missingTemplateLogged = true;
        }
        node = &Node().OwnerScene().CreateNode(lineRendererTemplate, parent);
    }
    auto* line = node->GetComponentInChildren<Platform::LineRenderer>(true);
    if (line == nullptr) line = &node->AddComponent<Platform::LineRenderer>();
    // RebuildWeb writes points 0 and 1 without checking, so a line must have both before it joins
    // the list.
    line->SetPositionCount(2);
    lineRenderers.push_back(line);
    return line;
}

void ParticlePlexus::RebuildWeb() {
    if (particleSystem == nullptr) return;
    const auto& main = particleSystem->main;
    const auto capacity = static_cast<std::size_t>(std::max(main.maxParticles, 0));
    if (particles.size() < capacity) particles.resize(capacity);

    const int budget = std::max(maxLineRenderers, 0);
    // A shrunken budget destroys the surplus lines (from the end, so the list keeps its order).
    while (static_cast<int>(lineRenderers.size()) > budget) {
        Platform::Destroy(&lineRenderers.back()->Node());
        lineRenderers.pop_back();
    }

    int used = 0;
    if (maxConnections >= 1 && budget >= 1) {
        const int n = particleSystem->GetParticles(particles);
        // Comparing squared lengths avoids a square root per pair: a maxDistance of 1.5 gives a
        // limit of 2.25.
        const float limit2 = maxDistance * maxDistance;
        const bool world = main.simulationSpace == Platform::ParticleSimulationSpace::World;
        Platform::SceneNode* parent = LineParent();
        for (int i = 0; i < n - 1 && used < budget; ++i) {
            const Platform::Vector3 p = particles[static_cast<std::size_t>(i)].position;
            int links = 0;
            for (int j = i + 1; j < n; ++j) {
                const Platform::Vector3 q = particles[static_cast<std::size_t>(j)].position;
                if ((p - q).SqrMagnitude() > limit2) continue;
                // used never exceeds the list size, so adding one line here is enough to make
                // index used valid.
                if (used == static_cast<int>(lineRenderers.size())) MakeLine(parent);
                Platform::LineRenderer* line = lineRenderers[static_cast<std::size_t>(used)];
                if (!line->Enabled()) line->SetEnabled(true);
                // Particle positions are in the simulation space, so the line must read its points
                // in the same space.
                line->SetUseWorldSpace(world);
                line->SetPosition(0, p);
                line->SetPosition(1, q);
                ++links;
                ++used;
                // With four particles all in range, maxConnections 2 and a budget of 4, the lines
                // are 0-1, 0-2, 1-2 and 1-3; the outer loop then stops too.
                if (links == maxConnections || used == budget) break;
            }
        }
    }
    // Hides lines from an earlier, denser rebuild; when no pair was linked, this covers the whole
    // list.
    for (std::size_t k = static_cast<std::size_t>(used); k < lineRenderers.size(); ++k) {
        if (lineRenderers[k]->Enabled()) lineRenderers[k]->SetEnabled(false);
    }
    _used = used;
}

}  // namespace Stackrise
