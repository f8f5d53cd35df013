// EffectsSceneBuilder: every part built and wired before it wakes — the danger glow on the scene's sprite
// with the danger shader at rest, the clouds under ComboVFX with no lines at a combo factor of 1, the
// spinners, the attractor, the burst looks on the board's pool — and weak references that read null once
// the effects are taken down.
#include <gtest/gtest.h>

#include "effects/DisplacementTexture.h"
#include "effects/EffectsFixture.h"
#include "effects/EffectsSceneBuilder.h"
#include "events/EventDispatcher.h"
#include "events/Events.h"
#include "platform/core/BuildScope.h"
#include "platform/core/Templates.h"
#include "presentation/BoardSceneBuilder.h"

namespace EffectsTests {
namespace {

using namespace Nuvik::EventsService;

TEST_F(EffectsTest, BuildsAndWiresEveryEffect) {
    auto board = Stackrise::BoardSceneBuilder::Build();
    auto& glow = engine.CreateNode("DangerZone").AddComponent<Platform::SpriteRenderer>();
    Stackrise::EffectsSceneSettings settings;
    settings.vfxPool = board.vfxPool;
    settings.dangerZone = &glow;
    const auto effects = Stackrise::EffectsSceneBuilder::Build(board.board.Get(), settings);

    ASSERT_TRUE(effects.root && effects.undo && effects.danger && effects.combo && effects.slowParticles &&
                effects.fastParticles && effects.attractor);
    EXPECT_EQ(effects.root->Parent(), board.board.Get());
    EXPECT_EQ(effects.danger->dangerZone.Get(), &glow);
    EXPECT_EQ(glow.SharedMaterial()->ShaderName(), "FX/DangerZone");
    EXPECT_FLOAT_EQ(glow.SharedMaterial()->GetFloat("Vector1_326CFC7D", -1.0f), 0.0f);
    EXPECT_EQ(effects.combo->slowParticles.Get(), effects.slowParticles.Get());
    EXPECT_EQ(effects.combo->fastParticles.Get(), effects.fastParticles.Get());
    EXPECT_EQ(effects.decorations.size(), settings.decorations.size());
    EXPECT_EQ(Stackrise::ParticleAttractor::Instance, effects.attractor.Get());
    EXPECT_EQ(board.vfxPool->looks.size(), settings.burstLooks.size());
    EXPECT_TRUE(Platform::Templates::Contains("PlexusLine"));
    EXPECT_FALSE(effects.undo->IsEffectOn());

    // A new game at combo factor 1: clouds fly but draw no lines.
    SetGame(ColumnOf(4));
    EventDispatcher::Raise(GameDataLoadedEvent());
    engine.RunSeconds(2.0f);
    EXPECT_GT(effects.slowParticles->GetComponent<Platform::ParticleSystem>()->ParticleCount(), 0);
    EXPECT_EQ(effects.slowParticles->UsedLines(), 0);
    EXPECT_TRUE(effects.slowParticles->lineRenderers.empty());
    EXPECT_NE(effects.decorations[0]->GetTransform().LocalEulerAngles(), Platform::Vector3{});

    Platform::DestroyImmediate(effects.root.Get());
    EXPECT_FALSE(effects.root || effects.undo || effects.combo || effects.attractor);
    EXPECT_FALSE(effects.decorations[0]);
}

TEST(DisplacementTexture, IsASeamlessDeterministicRippleAroundTheMiddle) {
    const auto a = Stackrise::DisplacementTexture::Make(32, 5);
    const auto b = Stackrise::DisplacementTexture::Make(32, 5);
    ASSERT_EQ(a->Width(), 32);
    EXPECT_EQ(a->Pixels().pixels, b->Pixels().pixels);
    int lowest = 255;
    int highest = 0;
    double sum = 0.0;
    const auto& pixels = a->Pixels().pixels;
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        lowest = std::min<int>(lowest, pixels[i]);
        highest = std::max<int>(highest, pixels[i]);
        sum += pixels[i];
    }
    EXPECT_LT(lowest, 90);  // it pushes both ways...
    EXPECT_GT(highest, 166);
    EXPECT_NEAR(sum / (pixels.size() / 4), 127.5, 20.0);  // ...around no push at all
    // Seamless: the last column leads into the first as smoothly as neighbours inside do.
    auto red = [&](int x, int y) {
        return static_cast<int>(pixels[static_cast<std::size_t>((y * 32 + x) * 4)]);
    };
    for (int y = 0; y < 32; ++y) EXPECT_LE(std::abs(red(31, y) - red(0, y)), 40) << y;
}

}  // namespace
}  // namespace EffectsTests
