// RotateBehaviour spins by its rate per physics step; ParticleAttractor emits one particle per source,
// pulls them exponentially towards the target and stops once the last one has died.
#include <gtest/gtest.h>

#include "effects/EffectsFixture.h"
#include "effects/ParticleAttractor.h"
#include "effects/RotateBehaviour.h"
#include "platform/core/BuildScope.h"
#include "platform/core/Time.h"
#include "platform/core/render/ParticleSystem.h"

namespace EffectsTests {
namespace {

using Platform::Vector3;
using Stackrise::ParticleAttractor;

class SpinAndAttractorTest : public EffectsTest {};

TEST_F(SpinAndAttractorTest, ASpinnerTurnsByItsRatePerPhysicsStep) {
    auto& spin = engine.CreateNode("Star").AddComponent<Stackrise::RotateBehaviour>();
    spin._rotationDelta = {0.0f, 0.0f, 90.0f};
    engine.RunSeconds(1.0f);
    // Whole physics steps of 0.02 s have run; the angle is 90 degrees per second of them.
    const float angle = spin.GetTransform().LocalEulerAngles().z;
    const float steps = angle / (90.0f * Platform::Time::FixedDeltaTime());
    EXPECT_NEAR(steps, std::round(steps), 1e-3f);
    EXPECT_NEAR(angle, 90.0f, 90.0f * 0.05f);
    engine.RunSeconds(4.0f);
    EXPECT_GT(spin.GetTransform().LocalEulerAngles().z, 360.0f);  // keeps turning the same way

    // A node already turned when the spinner is added turns on from where it stood.
    auto& turned = engine.CreateNode("Turned");
    turned.GetTransform().SetLocalRotation(Platform::Quaternion::Euler(0.0f, 0.0f, 30.0f));
    auto& second = turned.AddComponent<Stackrise::RotateBehaviour>();
    second._rotationDelta = {0.0f, 0.0f, 90.0f};
    EXPECT_NEAR(turned.GetTransform().LocalEulerAngles().z, 30.0f, 1e-3f) << "unchanged by being built";
    engine.RunSeconds(1.0f);
    EXPECT_NEAR(turned.GetTransform().LocalEulerAngles().z - 30.0f, angle, 90.0f * 0.05f);
}

TEST_F(SpinAndAttractorTest, TheAttractorPullsEachParticleToTheTargetUntilNoneIsLeft) {
    EXPECT_FALSE(ParticleAttractor::RechargeUndo({{0, 0, 0}}, {}).Running());  // none in the scene
    ParticleAttractor* attractor = nullptr;
    {
        Platform::BuildScope build;
        auto& node = engine.CreateNode("Attractor");
        auto& system = node.AddComponent<Platform::ParticleSystem>();
        system.main.playOnAwake = false;
        system.main.looping = false;
        system.main.startSpeed = 0.0f;
        system.main.startLifetime = 1.0f;
        system.main.simulationSpace = Platform::ParticleSimulationSpace::World;
        system.emission.rateOverTime = 0.0f;
        attractor = &node.AddComponent<ParticleAttractor>();
        attractor->attractorSpeed = 3.0f;
        attractor->particlesColor = Platform::Color{1.0f, 0.5f, 0.0f, 1.0f};
    }
    ASSERT_EQ(ParticleAttractor::Instance, attractor);
    Platform::ParticleSystem* system = ParticleAttractor::ParticleSystem;
    ASSERT_NE(system, nullptr);

    const Vector3 target{0.0f, 10.0f, 0.0f};
    auto handle = ParticleAttractor::RechargeUndo({{-2.0f, 0, 0}, {0, 0, 0}, {2.0f, 0, 0}}, target);
    ASSERT_TRUE(handle.Running());
    ASSERT_EQ(system->ParticleCount(), 3);
    EXPECT_EQ(system->Particles()[0].position, (Vector3{-2.0f, 0, 0}));
    EXPECT_EQ(system->Particles()[2].startColor, attractor->particlesColor);

    engine.RunFrames(1);  // the first frame only shows them where they start
    const float before = (target - system->Particles()[1].position).Magnitude();
    engine.RunFrames(1);
    const float after = (target - system->Particles()[1].position).Magnitude();
    EXPECT_NEAR(after / before, 1.0f - 3.0f * Platform::Time::HeadlessFrameStep, 1e-3f);

    engine.RunSeconds(1.2f);  // past the particles' lifetime
    EXPECT_FALSE(handle.Running());
    EXPECT_FALSE(system->IsPlaying());

    Platform::DestroyImmediate(&attractor->Node());
    EXPECT_EQ(ParticleAttractor::Instance, nullptr);
    EXPECT_EQ(ParticleAttractor::ParticleSystem, nullptr);
}

}  // namespace
}  // namespace EffectsTests
