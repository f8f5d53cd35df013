// EffectsSceneBuilder: assembles the board's effects under one node — the undo distortion and sound
// (ActivateOnUndo with a displacement texture made in code), the danger glow (DangerZone on the scene's
// danger sprite, which gets the danger shader's material), the two combo clouds with their line webs
// (ComboVFX over two ParticlePlexus), a few spinning decorations (RotateBehaviour), the undo recharge
// attractor (ParticleAttractor), and the particle look per tile colour of the removal bursts (set on the
// board's VFXPool). Registers the "PlexusLine" template unless one of that name exists. Every reference
// is wired inside one build scope, before the components wake. Positions are local to the parent, in
// board cells (cell (0, 0) at the origin, one unit apart), as BoardSceneBuilder lays the board out.
// Depends on the effect components, audio (clip type) and platform/core.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "effects/ActivateOnUndo.h"
#include "effects/BurstLook.h"
#include "effects/ComboVFX.h"
#include "effects/DangerZone.h"
#include "effects/ParticleAttractor.h"
#include "effects/ParticlePlexus.h"
#include "effects/RotateBehaviour.h"
#include "effects/VFXPool.h"
#include "platform/core/SceneRef.h"
#include "platform/core/render/SpriteRenderer.h"

namespace Stackrise {

// One particle cloud of the combo web.
struct ComboCloudSettings {
    Platform::Vector3 position;                    // cloud centre, board cells
    float radius = 3.5f;                           // cells: particles start anywhere within
    int maxParticles = 36;                         // particles alive at once (the web's buffer)
    float rate = 12.0f;                            // particles per second
    Platform::ParticleRange lifetime{2.5f, 3.5f};  // seconds
    Platform::ParticleRange speed{0.2f, 0.5f};     // cells per second
    Platform::ParticleRange size{0.05f, 0.1f};     // cells
    float maxDistance = 1.6f;                      // cells: longest line
    int maxConnections = 3;                        // lines from one particle
    Platform::Color color = Platform::Color::White();
    std::uint32_t randomSeed = 1;
};

// One spinning decoration.
struct DecorationSettings {
    Platform::Vector3 position;       // board cells
    Platform::Vector3 rotationDelta;  // degrees per second about x, y, z
    float size = 0.6f;                // cells across
    Platform::Color color = Platform::Color::White();
};

// The scene values of the effects.
struct EffectsSceneSettings {
    // Undo: the sound of a full undo (the game's "undo" clip, GameSounds::undo; null: silent) and the
    // distortion's strength (0..1) and displacement tile (pixels per side, made in code).
    std::shared_ptr<const Platform::AudioClip> undoSfx;
    float undoBlend = UndoFX::kDefaultBlend;
    int displacementSize = 64;
    // Bursts: the board's pool (BoardScene::vfxPool) and the look per tile colour.
    Platform::ComponentRef<VFXPool> vfxPool;
    std::vector<BurstLook> burstLooks = BurstLook::Defaults();
    // Danger glow: the sprite renderer that shows the skin's "danger_zone" picture (null: no glow), the
    // glide time (seconds) and the danger shader its material uses.
    Platform::ComponentRef<Platform::SpriteRenderer> dangerZone;
    float dangerSmoothTime = 0.5f;
    std::string dangerShader = DangerZone::kShaderName;
    // Combo clouds and their lines.
    ComboCloudSettings slowCloud{.position = {3.0f, 6.0f, 0.0f},
                                 .rate = 8.0f,
                                 .speed = {0.1f, 0.3f},
                                 .maxDistance = 1.8f,
                                 .randomSeed = 11};
    ComboCloudSettings fastCloud{.position = {3.0f, 6.0f, 0.0f},
                                 .maxParticles = 30,
                                 .rate = 14.0f,
                                 .lifetime = {1.5f, 2.5f},
                                 .speed = {0.6f, 1.2f},
                                 .maxDistance = 1.4f,
                                 .maxConnections = 2,
                                 .randomSeed = 23};
    float lineWidth = 0.03f;                                               // cells
    Platform::Color lineColor = Platform::Color{1.0f, 1.0f, 1.0f, 0.35f};  // straight alpha
    int sortingOrder = 5;                                                  // clouds, lines, decorations
    // Decorations: a few slow spinners around the board (empty: none).
    std::vector<DecorationSettings> decorations = {
        {{-0.9f, 11.6f, 0.0f}, {0.0f, 0.0f, 40.0f}, 0.5f, Platform::Color{1.0f, 1.0f, 1.0f, 0.5f}},
        {{6.9f, 11.6f, 0.0f}, {0.0f, 0.0f, -30.0f}, 0.4f, Platform::Color{1.0f, 1.0f, 1.0f, 0.5f}},
        {{-0.9f, -1.4f, 0.0f}, {0.0f, 0.0f, -25.0f}, 0.35f, Platform::Color{1.0f, 1.0f, 1.0f, 0.4f}},
    };
    // Recharge attractor (no flow starts it): pull per second, particle colour, node position (cells).
    float attractorSpeed = 4.0f;
    Platform::Color attractorColor = Platform::Color::FromBytes(241, 196, 15);
    Platform::Vector3 attractorPosition;
};

// The parts of the assembled effects, held weakly: each reads null once destroyed.
struct EffectsScene {
    Platform::NodeRef root;  // "Effects": ActivateOnUndo, DangerZone, ComboVFX
    Platform::ComponentRef<ActivateOnUndo> undo;
    Platform::ComponentRef<DangerZone> danger;
    Platform::ComponentRef<ComboVFX> combo;
    Platform::ComponentRef<ParticlePlexus> slowParticles;
    Platform::ComponentRef<ParticlePlexus> fastParticles;
    Platform::ComponentRef<ParticleAttractor> attractor;
    std::vector<Platform::ComponentRef<RotateBehaviour>> decorations;
};

// Builds the effects.
class EffectsSceneBuilder {
public:
    static constexpr const char* kRootName = "Effects";

    EffectsSceneBuilder() = delete;

    // Registers "PlexusLine" (a thin two-point line in settings' colour and width) unless it exists.
    static void RegisterTemplates(const EffectsSceneSettings& settings = {});
    // Builds the effects under parent (nullptr: a root).
    static EffectsScene Build(Platform::SceneNode* parent = nullptr,
                              const EffectsSceneSettings& settings = {});
};

}  // namespace Stackrise
