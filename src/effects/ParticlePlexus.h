// ParticlePlexus: a web of straight lines between the live particles of the particle system on its own
// node, rebuilt after every frame's work. Pairs (i, j > i) are taken in particle order, each particle
// links to at most maxConnections later neighbours within maxDistance, and at most maxLineRenderers lines
// are drawn in all, spent on the lowest-numbered particles first. Lines are made from
// lineRendererTemplate only when the web needs more than ever before, reused by index (enabled and
// disabled), and destroyed only when the budget shrinks below what was made; the particle buffer is sized
// to the system's capacity once. So a warmed-up web allocates nothing per frame.
// Settings: maxDistance (world units, or the simulation space's), maxConnections, maxLineRenderers (set by
// ComboVFX), lineRendererTemplate (template name of a node with a two-point LineRenderer).
// Depends on platform/core (particle systems, line renderers, templates, log).
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/render/LineRenderer.h"
#include "platform/core/render/ParticleSystem.h"

namespace Stackrise {

// Lines between neighbouring particles.
class ParticlePlexus : public Platform::Behaviour {
public:
    static constexpr const char* kDefaultLineTemplate = "PlexusLine";

    float maxDistance = 1.0f;  // longest line between two particles
    int maxConnections = 3;    // most lines drawn from one particle
    int maxLineRenderers = 0;  // most lines in total
    std::string lineRendererTemplate = kDefaultLineTemplate;

    Platform::ParticleSystem* particleSystem = nullptr;  // taken from the own node when it starts
    std::vector<Platform::Particle> particles;           // the system's capacity, never shrunk
    std::vector<Platform::LineRenderer*> lineRenderers;  // the lines made so far, reused by index
    Platform::SceneNode* _transform = nullptr;           // parent for new lines

    // One rebuild of the web from the particles' current positions (LateUpdate runs it every frame).
    void RebuildWeb();
    // Lines enabled by the last rebuild.
    [[nodiscard]] int UsedLines() const { return _used; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    Platform::LineRenderer* MakeLine(Platform::SceneNode* parent);
    Platform::SceneNode* LineParent() const;

    int _used = 0;
    bool _missingTemplateLogged = false;
};

}  // namespace Stackrise
