// BoardSceneBuilder: the board's nodes, components, scene values and templates.
#include "presentation/BoardSceneBuilder.h"

#include "effects/VFXPool.h"
#include "platform/core/BuildScope.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Templates.h"
#include "platform/core/audio/AudioClip.h"
#include "platform/core/render/Light2D.h"
#include "platform/core/render/ParticleSystem.h"
#include "presentation/BoardController.h"

namespace Stackrise {

namespace {

// Used both as the burst's count and as the particle limit, so the limit can't cut a burst short
// when the number is changed.
constexpr int kBurstSparks = 12;                // particles per burst
// Equal to the longest spark lifetime, so sparks released at the start of the cycle are gone when
// it ends. Keep it at least that long if the lifetimes grow.
constexpr float kBurstDuration = 0.6f;          // seconds of one burst cycle
constexpr float kSparkLifetimeMin = 0.35f;      // seconds
constexpr float kSparkLifetimeMax = 0.6f;       // seconds
constexpr float kSparkSpeedMin = 1.5f;          // cells per second
// Together with the longest lifetime this bounds the spread: 3.0 x 0.6 = 1.8 cells of travel
// before gravity is counted, starting up to 0.3 cells from the centre.
constexpr float kSparkSpeedMax = 3.0f;          // cells per second
constexpr float kSparkSizeMin = 0.08f;          // cells
constexpr float kSparkSizeMax = 0.16f;          // cells
// Over the longest lifetime this shifts a spark by 0.5 x 4.0 x 0.6 x 0.6 = 0.72 cells.
constexpr float kSparkGravity = 4.0f;           // cells per second squared
constexpr float kBurstRadius = 0.3f;            // cells: sparks start inside the tile
constexpr float kPointLightInnerRadius = 0.5f;  // cells
constexpr float kPointLightOuterRadius = 2.5f;  // cells
constexpr float kPointLightIntensity = 0.8f;    // 0..1 of full brightness

}  // namespace

// Can be called any number of times, as Build does on each call. A template already registered
// under one of these names is kept, not replaced.
void BoardSceneBuilder::RegisterTemplates() {
    if (!Platform::Templates::Contains(TilePrefab::kTemplateName))
        Platform::Templates::Register(TilePrefab::kTemplateName, &TilePrefab::Build);
    if (!Platform::Templates::Contains(kRemovalBurstTemplate))
        Platform::Templates::Register(kRemovalBurstTemplate, &BoardSceneBuilder::BuildRemovalBurst);
}

Platform::SceneNode& BoardSceneBuilder::BuildRemovalBurst(Platform::SceneNode* parent) {
    Platform::SceneNode& node = Platform::Engine::ActiveScene().CreateNode(kRemovalBurstTemplate, parent);
    auto& sparks = node.AddComponent<Platform::ParticleSystem>();
    sparks.main.duration = kBurstDuration;
    sparks.main.looping = false;
    sparks.main.playOnAwake = true;
    sparks.main.startLifetime = {kSparkLifetimeMin, kSparkLifetimeMax};
    sparks.main.startSpeed = {kSparkSpeedMin, kSparkSpeedMax};
    sparks.main.startSize = {kSparkSizeMin, kSparkSizeMax};
    sparks.main.gravity = kSparkGravity;
    sparks.main.maxParticles = kBurstSparks;
    // In world space, sparks already released stay where they are if the node is moved afterwards.
    sparks.main.simulationSpace = Platform::ParticleSimulationSpace::World;
    // With no steady rate, the single burst at time 0 is the only source of sparks.
    sparks.emission.rateOverTime = 0.0f;
    sparks.emission.bursts = {{0.0f, kBurstSparks}};
    sparks.shape.radius = kBurstRadius;
    // Fading to clear lets each spark vanish gradually instead of disappearing at the end of its
    // lifetime.
    sparks.colorOverLifetime =
        Platform::Gradient::Between(Platform::Color::White(), Platform::Color::Clear());
    return node;
}

// The clip has a name but no samples, so it is silent. It gives the controller a valid pointer
// where the settings supply none.
std::shared_ptr<const Platform::AudioClip> BoardSceneBuilder::PlaceholderClip(std::string name) {
    return std::make_shared<const Platform::AudioClip>(std::move(name), std::vector<float>{},
                                                       Platform::AudioFormat{});
}

// Templates are registered first, before the pools are given the template names from the settings.
// The returned record holds plain pointers to nodes and components that belong to the scene, so
// they are valid only as long as the built nodes exist.
BoardScene BoardSceneBuilder::Build(Platform::SceneNode* parent, const BoardSceneSettings& settings) {
    RegisterTemplates();
    Platform::Scene& scene = Platform::Engine::ActiveScene();
    BoardScene built;
    {
        // The inner block closes this scope before the function returns, with every component
        // setting and reference already assigned inside it.
        Platform::BuildScope build(scene);
        Platform::SceneNode& root = scene.CreateNode("GameBoard", parent);
        Platform::SceneNode& board = scene.CreateNode("Board", &root);
        Platform::SceneNode& lightNode = scene.CreateNode("PointColumn", &board);
        auto& pointColumn = lightNode.AddComponent<Platform::Light2D>();
        pointColumn.SetLightType(Platform::Light2DType::Point);
        pointColumn.SetInnerRadius(kPointLightInnerRadius);
        pointColumn.SetOuterRadius(kPointLightOuterRadius);
        pointColumn.SetIntensity(kPointLightIntensity);
        // Off from the start; the controller turns it on when a column is selected and off again
        // at the drop.
        pointColumn.SetEnabled(false);

        auto& controller = root.AddComponent<BoardController>();
        auto& tilePool = root.AddComponent<TilePool>();
        tilePool.tilePrefab = settings.tileTemplate;
        tilePool.poolSize = settings.tilePoolSize;
        auto& vfxPool = root.AddComponent<VFXPool>();
        vfxPool.effectTemplate = settings.effectTemplate;
        vfxPool.poolSize = settings.vfxPoolSize;
        vfxPool.aliveTime = settings.vfxAliveTime;

        // The controller's references are parts of its own node and its child: they go together.
        controller.board = &board;
        controller.pointColumn = &pointColumn;
        controller.tilePool = &tilePool;
        controller.vfxPool = &vfxPool;
        controller.matchAudioClip = settings.matchAudioClip;
        // An empty list is filled so that PlayMatchClip has a clip for each combo level it clamps
        // to. Names count from 1 like the levels: level 1 plays "match1", at index 0.
        if (controller.matchAudioClip.empty()) {
            for (int32_t i = 1; i <= BoardSceneSettings::kPlaceholderMatchClips; ++i)
                controller.matchAudioClip.push_back(PlaceholderClip("match" + std::to_string(i)));
        }
        // Each of the three clips falls back on its own, so settings with only some of them keep
        // those that were given.
        controller.nextLine = settings.nextLine ? settings.nextLine : PlaceholderClip("nextLine");
        controller.death = settings.death ? settings.death : PlaceholderClip("death");
        controller.whiteLine = settings.whiteLine ? settings.whiteLine : PlaceholderClip("whiteLine");

        built.root = &root;
        built.board = &board;
        built.pointColumn = &pointColumn;
        built.controller = &controller;
        built.tilePool = &tilePool;
        built.vfxPool = &vfxPool;
    }
    return built;
}

}  // namespace Stackrise
