// EffectsSceneBuilder: the effects' nodes, components and scene values.
#include "effects/EffectsSceneBuilder.h"

#include <cmath>

#include "effects/DisplacementTexture.h"
#include "platform/core/BuildScope.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Templates.h"
#include "platform/core/render/LineRenderer.h"
#include "platform/core/render/Material.h"
#include "platform/core/render/Sprite.h"
#include "platform/core/render/Texture.h"

namespace Stackrise {
namespace {

// Build creates the effects' root node, then adds the undo, danger and combo components to it and
// hangs the clouds, decorations and attractor below it. Settings are copied into the components
// while a build scope is open, because ActivateOnUndo takes its profile when it wakes. The line
// template is registered first, and the combo component is wired only once both clouds exist. The
// returned struct holds weak references, so the scene keeps ownership of the nodes.
constexpr int kSparkleSize = 32;            // pixels per side of the decoration picture
constexpr float kSparkleFalloff = 6.0f;     // how thin the star's arms are (higher: thinner)
constexpr int kAttractorCapacity = 64;      // particles one recharge may fly at once
constexpr float kAttractorLifetime = 1.2f;  // seconds a recharge particle lives
constexpr float kAttractorSize = 0.15f;     // cells

// A soft four-armed star, white with the shape in its alpha: the decorations tint it.
std::shared_ptr<Platform::Sprite> SparkleSprite() {
    // The picture is drawn on the first call and shared by every decoration after that; the static
    // pointer keeps it alive between builds.
    static std::shared_ptr<Platform::Sprite> sprite = [] {
        Platform::Image image;
        image.width = image.height = kSparkleSize;
        // Every byte starts at 255, so the loop has to write only the alpha byte of each pixel.
        image.pixels.assign(static_cast<std::size_t>(kSparkleSize * kSparkleSize * 4), 255);
        for (int y = 0; y < kSparkleSize; ++y) {
            for (int x = 0; x < kSparkleSize; ++x) {
                // Half a pixel is added to sample pixel centres: x = 0 gives −0.96875 and x = 31
                // gives 0.96875, which keeps the star symmetric.
                const float u = (static_cast<float>(x) + 0.5f) / kSparkleSize * 2.0f - 1.0f;
                const float v = (static_cast<float>(y) + 0.5f) / kSparkleSize * 2.0f - 1.0f;
                // The product u * v is 0 along both axes, so the arms keep full strength there,
                // and it drops fast between them: at u = v = 0.5 the exponent is −12, practically
                // nothing.
                const float arms = std::exp(-kSparkleFalloff * std::abs(u * v) * 8.0f);
                const float fade = std::max(0.0f, 1.0f - std::sqrt(u * u + v * v));
                // The factor 1.6 widens the solid core: on an axis, alpha stays at 1 up to 0.375
                // from the centre. The cap also keeps the byte below from exceeding 255.
                const float alpha = std::min(1.0f, arms * fade * 1.6f);
                image.pixels[static_cast<std::size_t>((y * kSparkleSize + x) * 4 + 3)] =
                    static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
            }
        }
        auto texture = Platform::Texture::Create("Sparkle", std::move(image));
        return Platform::Sprite::Create(texture,
                                        Platform::Rect{0.0f, 0.0f, float(kSparkleSize), float(kSparkleSize)},
                                        {0.5f, 0.5f}, static_cast<float>(kSparkleSize), "Sparkle");
    }();
    return sprite;
}

// Adds a looping cloud under parent and returns its plexus, which the caller stores as a weak
// reference and hands to ComboVFX.
ParticlePlexus& BuildCloud(Platform::Scene& scene, Platform::SceneNode& parent, const char* name,
                           const ComboCloudSettings& cloud, int sortingOrder) {
    Platform::SceneNode& node = scene.CreateNode(name, &parent);
    node.GetTransform().SetLocalPosition(cloud.position);
    auto& system = node.AddComponent<Platform::ParticleSystem>();
    system.main.looping = true;
    system.main.playOnAwake = true;
    system.main.duration = 5.0f;
    system.main.startLifetime = cloud.lifetime;
    system.main.startSpeed = cloud.speed;
    system.main.startSize = cloud.size;
    system.main.startColor = cloud.color;
    system.main.maxParticles = cloud.maxParticles;
    system.main.simulationSpace = Platform::ParticleSimulationSpace::Local;
    system.emission.rateOverTime = cloud.rate;
    system.shape.radius = cloud.radius;
    system.randomSeed = cloud.randomSeed;
    // Particles fade in and out, so lines never pop at a cloud's edge of life.
    system.colorOverLifetime =
        Platform::Gradient::Between(Platform::Color::White(), Platform::Color::Clear());
    system.SetSortingOrder(sortingOrder);
    auto& plexus = node.AddComponent<ParticlePlexus>();
    plexus.maxDistance = cloud.maxDistance;
    plexus.maxConnections = cloud.maxConnections;
    plexus.maxLineRenderers = 0;  // ComboVFX sets the budget from the combo factor
    return plexus;
}

}  // namespace

void EffectsSceneBuilder::RegisterTemplates(const EffectsSceneSettings& settings) {
    // The first registration wins: a later build with another line width, colour or order still
    // gets the lines registered earlier.
    if (Platform::Templates::Contains(ParticlePlexus::kDefaultLineTemplate)) return;
    // These are copied out because the registered function outlives this call, and settings may be
    // a temporary default argument.
    const float width = settings.lineWidth;
    const Platform::Color color = settings.lineColor;
    const int order = settings.sortingOrder;
    Platform::Templates::Register(ParticlePlexus::kDefaultLineTemplate,
                                  [width, color, order](Platform::SceneNode* parent) -> Platform::SceneNode& {
                                      // The active scene is looked up when a line is made, not
                                      // when the template is registered, so the template does not
                                      // hold on to one scene.
                                      auto& node = Platform::Engine::ActiveScene().CreateNode(
                                          ParticlePlexus::kDefaultLineTemplate, parent);
                                      auto& line = node.AddComponent<Platform::LineRenderer>();
                                      line.SetPositionCount(2);
                                      line.SetWidth(width);
                                      line.SetStartColor(color);
                                      line.SetEndColor(color);
                                      line.SetSortingOrder(order);
                                      return node;
                                  });
}

EffectsScene EffectsSceneBuilder::Build(Platform::SceneNode* parent, const EffectsSceneSettings& settings) {
    RegisterTemplates(settings);
    Platform::Scene& scene = Platform::Engine::ActiveScene();
    EffectsScene built;
    // The scope must open before the first component is added and last until the wiring is done;
    // closing it sooner would let components wake with empty settings.
    Platform::BuildScope build(scene);
    Platform::SceneNode& root = scene.CreateNode(kRootName, parent);
    built.root = &root;

    auto& undo = root.AddComponent<ActivateOnUndo>();
    undo.undoSfx = settings.undoSfx;
    // A new profile is made for each build. It must be attached before the component wakes, as
    // Awake copies undoFX from it once, and that copy is what gets rendered.
    auto profile = std::make_shared<UndoFXProfile>();
    profile->undoFX.blend = settings.undoBlend;
    profile->undoFX.DisTex = DisplacementTexture::Make(settings.displacementSize);
    undo.effectProfile = std::move(profile);
    built.undo = &undo;

    auto& danger = root.AddComponent<DangerZone>();
    danger.dangerZone = settings.dangerZone;
    danger.smoothUpdateTime = settings.dangerSmoothTime;
    // Without a glow sprite the DangerZone component is still added; its glide then ends at once
    // because it finds no renderer.
    if (Platform::SpriteRenderer* glow = settings.dangerZone.Get()) {
        // The glow starts at rest (no glow) until the first game sets it.
        auto material = Platform::Material::Create(settings.dangerShader, "DangerZone");
        material->SetFloat(DangerZone::kDangerParameter, 0.0f);
        glow->SetSharedMaterial(std::move(material));
    }
    built.danger = &danger;

    // Both clouds start with a budget of 0 lines and stay without a web until a game is loaded or
    // the combo factor changes.
    built.slowParticles =
        &BuildCloud(scene, root, "SlowParticles", settings.slowCloud, settings.sortingOrder);
    built.fastParticles =
        &BuildCloud(scene, root, "FastParticles", settings.fastCloud, settings.sortingOrder);
    auto& combo = root.AddComponent<ComboVFX>();
    combo.slowParticles = built.slowParticles;
    combo.fastParticles = built.fastParticles;
    built.combo = &combo;

    // The group node is made even when the list is empty, and then simply has no children.
    Platform::SceneNode& decorations = scene.CreateNode("Decorations", &root);
    for (const DecorationSettings& decoration : settings.decorations) {
        Platform::SceneNode& node = scene.CreateNode("Decoration", &decorations);
        node.GetTransform().SetLocalPosition(decoration.position);
        auto& sprite = node.AddComponent<Platform::SpriteRenderer>();
        sprite.SetSprite(SparkleSprite());
        sprite.SetColor(decoration.color);
        // The same size on both sides keeps the star square, whatever the picture's pixel size.
        sprite.SetDrawSize(Platform::Vector2{decoration.size, decoration.size});
        sprite.SetSortingOrder(settings.sortingOrder);
        auto& spin = node.AddComponent<RotateBehaviour>();
        spin._rotationDelta = decoration.rotationDelta;
        built.decorations.emplace_back(&spin);
    }

    Platform::SceneNode& attractorNode = scene.CreateNode("UndoAttractor", &root);
    attractorNode.GetTransform().SetLocalPosition(settings.attractorPosition);
    auto& attractorSystem = attractorNode.AddComponent<Platform::ParticleSystem>();
    // With no play on waking, no looping and an emission rate of 0, this system releases nothing
    // by itself; particles have to be requested from outside.
    attractorSystem.main.playOnAwake = false;
    attractorSystem.main.looping = false;
    attractorSystem.main.maxParticles = kAttractorCapacity;
    attractorSystem.main.startLifetime = kAttractorLifetime;
    // Particles start without a speed of their own, which leaves their movement to the attractor's
    // pull.
    attractorSystem.main.startSpeed = 0.0f;
    attractorSystem.main.startSize = kAttractorSize;
    attractorSystem.main.simulationSpace = Platform::ParticleSimulationSpace::World;
    attractorSystem.emission.rateOverTime = 0.0f;
    // One step above the clouds, lines and decorations, so recharge particles draw over them: 6
    // with the default order of 5.
    attractorSystem.SetSortingOrder(settings.sortingOrder + 1);
    auto& attractor = attractorNode.AddComponent<ParticleAttractor>();
    attractor.attractorSpeed = settings.attractorSpeed;
    attractor.particlesColor = settings.attractorColor;
    built.attractor = &attractor;

    // The pool belongs to the board and may be absent, in which case the other effects are still
    // built. Its whole list of looks is replaced, not extended, so an empty burstLooks clears it.
    if (VFXPool* pool = settings.vfxPool.Get()) pool->looks = settings.burstLooks;
    return built;
}

}  // namespace Stackrise
