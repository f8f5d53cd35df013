// Drawing data without drawing: textures and sprites, materials and their per-renderer instances,
// curves and gradients, simulated particles, cameras and the full-screen pass registry.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "platform/core/BuildScope.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineHarness.h"
#include "platform/core/Scene.h"
#include "platform/core/render/AnimationCurve.h"
#include "platform/core/render/Camera.h"
#include "platform/core/render/Gradient.h"
#include "platform/core/render/LineRenderer.h"
#include "platform/core/render/ParticleSystem.h"
#include "platform/core/render/PostProcessing.h"
#include "platform/core/render/Sprite.h"
#include "platform/core/render/SpriteRenderer.h"

using namespace Platform;

namespace {

constexpr float tolerance = 1e-4f;  // float rounding

TEST(Texture, RefusesPixelsThatDoNotMatchItsSize) {
    Image image;
    image.width = 2;
    image.height = 2;
    // Four bytes a pixel make 2 x 2 x 4 = 16, so 15 is one byte short.
    image.pixels.resize(15);
    EXPECT_THROW((void)Texture::Create("bad", image), std::invalid_argument);
    auto solid = Texture::Solid("red", 2, 1, Color(1, 0, 0, 0.5f));
    // Channels are scaled to 0..255 and rounded: alpha 0.5 gives 127.5, stored as 128.
    EXPECT_EQ(solid->Pixels().pixels, (std::vector<std::uint8_t>{255, 0, 0, 128, 255, 0, 0, 128}));
    EXPECT_NE(solid->Id(), Texture::Solid("other", 1, 1, Color::White())->Id());
}

TEST(Sprite, TakesAPackagePictureWithItsMarginsAndSizesItByPixelsPerUnit) {
    PackageSprite loaded{"tile_1", {}};
    loaded.image.width = 200;
    loaded.image.height = 100;
    loaded.image.pixels.resize(200 * 100 * 4);
    loaded.image.margins = {10, 2, 8, 4};
    auto sprite = Sprite::FromPackage(loaded);
    EXPECT_EQ(sprite->Name(), "tile_1");
    EXPECT_EQ(sprite->Margins(), (SpriteMargins{10, 2, 8, 4}));
    // No pixels-per-unit value is passed, and 200 x 100 pixels come out as 2 x 1 units, so the
    // default is 100 pixels to a unit.
    EXPECT_EQ(sprite->Size(), Vector2(2.0f, 1.0f));
    EXPECT_EQ(sprite->LocalBounds(), Rect(-1.0f, -0.5f, 2.0f, 1.0f));
    // The rect starts at 150 and is 100 wide, so it would end at 250 in a texture 200 wide.
    EXPECT_THROW((void)Sprite::Create(sprite->GetTexture(), {150, 0, 100, 100}), std::invalid_argument);
    EXPECT_THROW((void)Sprite::Create(nullptr, {0, 0, 1, 1}), std::invalid_argument);
}

TEST(SpriteRenderer, ADrawSizeStretchesAnyPictureAroundItsPivot) {
    EngineHarness engine;
    auto& renderer = engine.CreateNode("background").AddComponent<SpriteRenderer>();
    PackageSprite half{"bg_center", {}};
    half.image.width = 100;
    half.image.height = 50;
    half.image.pixels.resize(100 * 50 * 4);
    renderer.SetSprite(Sprite::FromPackage(half, {0.25f, 0.5f}));  // 1 x 0.5 units, pivot a quarter in
    // The pivot is the local origin, so the left edge lies 0.25 x 1 to its left and the bottom 0.5
    // x 0.5 below it.
    EXPECT_EQ(renderer.LocalBounds(), Rect(-0.25f, -0.25f, 1.0f, 0.5f));
    renderer.SetDrawSize(Vector2(4.0f, 2.0f));
    // The pivot stays a fraction of the drawn size: 0.25 x 4 and 0.5 x 2 put the corner at (-1,
    // -1).
    EXPECT_EQ(renderer.LocalBounds(), Rect(-1.0f, -1.0f, 4.0f, 2.0f));
    // An empty draw size goes back to the size that follows from the sprite's pixels.
    renderer.SetDrawSize(std::nullopt);
    EXPECT_EQ(renderer.LocalBounds(), Rect(-0.25f, -0.25f, 1.0f, 0.5f));
}

TEST(Material, InstanceOfARendererLeavesTheSharedMaterialAlone) {
    EngineHarness engine;
    auto shared = Material::Create("Custom/Danger", "DangerMat");
    shared->SetFloat("Vector1_326CFC7D", 0.25f);
    auto& first = engine.CreateNode("a").AddComponent<SpriteRenderer>();
    auto& second = engine.CreateNode("b").AddComponent<SpriteRenderer>();
    first.SetSharedMaterial(shared);
    second.SetSharedMaterial(shared);

    // Asking for the instance gives this renderer a material of its own, carrying over the shader
    // and name. Later calls return that same object, so references to it stay usable.
    Material& own = first.MaterialInstance();
    own.SetFloat("Vector1_326CFC7D", 0.7f);
    EXPECT_EQ(&first.MaterialInstance(), &own);
    EXPECT_FLOAT_EQ(shared->GetFloat("Vector1_326CFC7D"), 0.25f);
    EXPECT_EQ(second.SharedMaterial(), shared);
    EXPECT_EQ(own.ShaderName(), "Custom/Danger");
    EXPECT_EQ(own.Name(), "DangerMat (Instance)");
    // The second argument is what comes back when the material holds no such property.
    EXPECT_FLOAT_EQ(own.GetFloat("missing", -1.0f), -1.0f);
    EXPECT_EQ(own.Color(), Color::White());
    // Only a change of the revision is checked, not its size, so callers may compare revisions for
    // equality but should not count with them.
    const auto revision = own.Revision();
    own.SetColor(Color::Black());
    EXPECT_NE(own.Revision(), revision);
    EXPECT_EQ(own.GetColor("_Color"), Color::Black());
}

TEST(AnimationCurve, EvaluatesHermiteAndLinearSegmentsAndHoldsOutsideTheKeys) {
    const AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 4);
    // Both ends are flat, which gives 3t² - 2t³: at 0.1 that is 0.03 - 0.002 = 0.028.
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    // An infinite tangent turns the segment into a step: the first key's value 1 holds until the
    // second key at time 1, so 0.99 still reads 1.
    AnimationCurve steps({{0, 1, 0, INFINITY}, {1, 3}});
    // In linear mode a quarter of the way from 0 to 10 is 2.5; a Hermite segment with flat ends
    // would give 1.5625 there.
    AnimationCurve straight({{0, 0}, {1, 10}}, AnimationCurve::Interpolation::Linear);
    struct Case {
        const AnimationCurve& curve;
        float time, expected;
        const char* description;
    };
    const Case cases[] = {
        {linear, 1.0f, 2.0f, "linear midpoint"},   {linear, 0.5f, 1.0f, "linear quarter"},
        {linear, -3.0f, 0.0f, "before first key"}, {linear, 9.0f, 4.0f, "after last key"},
        {ease, 0.5f, 0.5f, "ease midpoint"},       {ease, 0.1f, 0.028f, "ease starts flat"},
        {steps, 0.99f, 1.0f, "infinite tangent"},  {straight, 0.25f, 2.5f, "linear mode ignores tangents"},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, tolerance) << c.description;
    EXPECT_FLOAT_EQ(linear.Duration(), 2.0f);
    // A curve without keys evaluates to 0 instead of failing.
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(1.0f), 0.0f);

    // Keys are added out of time order on purpose. AddKey sorts them in and returns the index
    // where the key ended up, so 0.3 lands at 1, between 0.0 and 0.6.
    AnimationCurve pulse;
    pulse.AddKey({0.6f, 0.0f});
    pulse.AddKey({0.0f, 0.0f});
    EXPECT_EQ(pulse.AddKey({0.3f, 1.0f}), 1);
    EXPECT_EQ(pulse.AddKey({0.3f, 2.0f}), 1);  // same time replaces
    EXPECT_EQ(pulse.Length(), 3);
    EXPECT_FLOAT_EQ(pulse.Evaluate(0.3f), 2.0f);
}

TEST(Gradient, BlendsOrHoldsColourAndAlphaKeysSeparately) {
    // The alpha keys end at 0.5 while the colour keys run to 1, so each list has to be searched by
    // itself. At 0.25 the colour is a quarter of the way to blue, but alpha is already halfway to
    // 0.
    Gradient gradient({{Color(1, 0, 0), 0.0f}, {Color(0, 0, 1), 1.0f}}, {{1.0f, 0.0f}, {0.0f, 0.5f}});
    const Color mid = gradient.Evaluate(0.25f);
    EXPECT_NEAR(mid.r, 0.75f, tolerance);
    EXPECT_NEAR(mid.b, 0.25f, tolerance);
    EXPECT_NEAR(mid.a, 0.5f, tolerance);
    // Past the last alpha key its value holds, although the colour is still blending.
    EXPECT_NEAR(gradient.Evaluate(0.8f).a, 0.0f, tolerance);
    gradient.SetMode(Gradient::Mode::Fixed);
    // Fixed mode takes the key that ends the current interval: blue from the key at 1.0 and alpha
    // 0 from the key at 0.5.
    EXPECT_EQ(gradient.Evaluate(0.25f), Color(0, 0, 1, 0));
    EXPECT_EQ(gradient.Evaluate(-1.0f), Color(1, 0, 0, 1));
    EXPECT_EQ(Gradient().Evaluate(0.3f), Color::White());
}

class ParticleTest : public ::testing::Test {
protected:
    EngineHarness engine;
    ParticleSystem& MakeSystem(const char* name = "fx") {
        auto& system = engine.CreateNode(name).AddComponent<ParticleSystem>();
        return system;
    }
};

TEST_F(ParticleTest, EmitsItsRateAndBurstsPerCycleAndParticlesDieAfterTheirLifetime) {
    ParticleSystem* system = nullptr;
    {
        // The build scope holds back the component's start until the closing brace. Without it the
        // system would begin with its default settings, and the burst at time 0 would be missed.
        BuildScope build;
        system = &MakeSystem();
        system->main.startLifetime = 0.5f;
        system->main.duration = 1.0f;
        system->emission.rateOverTime = 20.0f;
        system->emission.bursts = {{0.0f, 5}, {0.5f, 3}};
    }
    EXPECT_TRUE(system->IsPlaying());
    EXPECT_EQ(system->ParticleCount(), 5);  // the burst at 0 leaves at once
    engine.RunFrames(30);  // 0.5 s: 10 from the rate, the 0.5 s burst; the first burst is dead
    EXPECT_EQ(system->ParticleCount(), 10 + 3);
    // One second has passed and particles live half a second, so the three from the 0.5 s burst
    // are gone. Left are 20 x 0.5 = 10 from the rate and the 5 of the new burst.
    engine.RunFrames(30);  // a new cycle: its burst at 0 again
    EXPECT_EQ(system->ParticleCount(), 10 + 5);
    // A plain Stop ends emission but lets living particles finish. Their lifetime is 30 frames,
    // and the 31st leaves room for rounding.
    system->Stop();
    engine.RunFrames(31);
    EXPECT_EQ(system->ParticleCount(), 0);
    EXPECT_FALSE(system->IsAlive());
}

TEST_F(ParticleTest, EmitRespectsTheCapacityAndDeactivationClears) {
    auto& system = MakeSystem();
    // Stopping with true also removes existing particles, so the counts below come from Emit
    // alone.
    system.Stop(true);
    system.main.maxParticles = 4;
    system.Emit(10);
    EXPECT_EQ(system.ParticleCount(), 4);
    // Deactivating the node both removes the particles and ends playback.
    system.Node().SetActive(false);
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_FALSE(system.IsPlaying());
}

TEST_F(ParticleTest, WorldSpaceParticlesStartAtTheEmitterAndMoveOutward) {
    auto& system = MakeSystem();
    system.Stop(true);
    system.main.simulationSpace = ParticleSimulationSpace::World;
    system.main.startSpeed = 2.0f;
    // Gravity would add to the path, and the distance checked below would no longer be speed times
    // time.
    system.main.gravity = 0.0f;
    system.Node().GetTransform().SetPosition({3, 4, 0});
    system.Emit(1);
    system.Node().GetTransform().SetPosition({-5, 0, 0});  // moving the emitter leaves them where they are
    system.Emit(1);
    ASSERT_EQ(system.ParticleCount(), 2);
    EXPECT_EQ(system.Particles()[0].position, Vector3(3, 4, 0));
    EXPECT_EQ(system.Particles()[1].position, Vector3(-5, 0, 0));
    system.Simulate(0.5f);
    // The direction is left open; the distance is 2 units per second x 0.5 s = 1.
    EXPECT_NEAR(Vector3::Distance(system.Particles()[0].position, {3, 4, 0}), 1.0f, tolerance);
}

TEST_F(ParticleTest, TheSameSeedRepeatsTheSameParticles) {
    // Each run uses a new node and system. Stop(true) and Play start it afresh after the settings
    // are changed, so both runs draw their random values from the same point.
    auto run = [this](const char* name) {
        auto& system = MakeSystem(name);
        system.shape.radius = 1.0f;
        system.main.startSpeed = {1.0f, 3.0f};
        system.colorOverLifetime = Gradient::Between(Color::White(), Color::Clear());
        system.sizeOverLifetime = AnimationCurve::Linear(0, 1, 1, 0);
        system.Stop(true);
        system.Play();
        system.Simulate(1.0f);
        system.Simulate(0.25f);  // the first ten age a little
        // The buffer is sized first, because GetParticles fills the space it is given.
        std::vector<Particle> copy(static_cast<std::size_t>(system.ParticleCount()));
        system.GetParticles(copy);
        return copy;
    };
    const auto a = run("a");
    const auto b = run("b");
    // The default rate gives ten particles in the first second and two more in the next quarter.
    // The sizes are asserted because the loop and the checks on a[0] index into both lists.
    ASSERT_EQ(a.size(), 12u);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].position, b[i].position);
    EXPECT_LT(a[0].size, a[0].startSize);
    EXPECT_LT(a[0].color.a, 1.0f);
}

TEST(Camera, MainPrefersTheTaggedCameraAndMapsViewportToWorld) {
    EngineHarness engine;
    auto& plain = engine.CreateNode("plain").AddComponent<Camera>();
    // With no tagged camera present, an untagged one serves as the main camera.
    EXPECT_EQ(Camera::Main(), &plain);
    auto& tagged = engine.CreateNode("main").AddComponent<Camera>();
    tagged.Node().SetTag(Camera::MainCameraTag);
    tagged.Node().GetTransform().SetPosition({3, 6.5f, -10});
    tagged.SetOrthographicSize(10.0f);
    EXPECT_EQ(Camera::Main(), &tagged);
    // The orthographic size is half the height, so the view is 20 high and, at aspect 0.5, 10
    // wide. Centred on (3, 6.5), it starts at (-2, -3.5).
    EXPECT_EQ(tagged.ViewRect(0.5f), Rect(-2, -3.5f, 10, 20));
    EXPECT_EQ(tagged.WorldToViewportPoint({3, 6.5f, 0}, 0.5f), Vector2(0.5f, 0.5f));
    // Viewport (0, 1) is the top left corner: y is -3.5 + 20 = 16.5. The result takes the camera's
    // own z.
    EXPECT_EQ(tagged.ViewportToWorldPoint({0, 1}, 0.5f), Vector3(-2, 16.5f, -10));
    // A disabled camera is passed over even when it carries the tag.
    tagged.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &plain);
}

TEST(PostProcessing, PassesAreRegisteredOnceSwitchedByNameAndClearedByReset) {
    EngineHarness engine;
    PostProcessPass& pass = PostProcessing::Register("UndoFX", "FX/ScreenUndoFX");
    pass.material->SetFloat("_Magnitude", 0.5f);
    EXPECT_FALSE(pass.enabled);
    // Registering a known name returns the existing pass, so its material settings and switch are
    // kept.
    EXPECT_EQ(&PostProcessing::Register("UndoFX", "FX/ScreenUndoFX"), &pass);
    EXPECT_TRUE(PostProcessing::SetEnabled("UndoFX", true));
    EXPECT_FALSE(PostProcessing::SetEnabled("Missing", true));
    ASSERT_EQ(PostProcessing::Passes().size(), 1u);
    EXPECT_TRUE(PostProcessing::Passes()[0]->enabled);
    EXPECT_EQ(PostProcessing::Find("UndoFX")->material->ShaderName(), "FX/ScreenUndoFX");
    // Reset empties the registry, so the pass reference taken above is not used after this point.
    Engine::Reset();
    EXPECT_TRUE(PostProcessing::Passes().empty());
}

TEST(LineRenderer, KeepsItsPointsAndRefusesIndicesPastTheEnd) {
    EngineHarness engine;
    auto& line = engine.CreateNode("line").AddComponent<LineRenderer>();
    const Vector3 points[] = {{0, 0, 0}, {1, 2, 0}};
    line.SetPositions(points);
    line.SetPosition(1, {4, 4, 0});
    EXPECT_EQ(line.GetPosition(1), Vector3(4, 4, 0));
    // Two points have indices 0 and 1; SetPosition does not grow the line, so 2 is refused.
    EXPECT_THROW(line.SetPosition(2, {}), std::out_of_range);
    line.SetPositionCount(1);
    EXPECT_EQ(line.PositionCount(), 1u);
}

}  // namespace
