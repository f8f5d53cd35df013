// ParticlePlexus and ComboVFX: pairs in particle order with maxConnections per particle, the budget
// spent on the lowest particles first, budgets 15/20 from a combo factor of 6 falling to 0 (every line
// destroyed the next frame), and a warmed-up web that allocates nothing per frame (counted through this
// program's global operator new).
#include <gtest/gtest.h>

#include "effects/ComboVFX.h"
#include "effects/EffectsFixture.h"
#include "effects/EffectsSceneBuilder.h"
#include "effects/ParticlePlexus.h"
#include "events/EventDispatcher.h"
#include "events/Events.h"
#include "game/DataCenter.h"
#include "platform/core/BuildScope.h"
#include "platform/core/render/LineRenderer.h"
#include "platform/core/render/ParticleSystem.h"
#include "support/CountingNew.h"

namespace EffectsTests {
namespace {

using namespace Nuvik::EventsService;
using Platform::Particle;
using Platform::Vector3;
using Stackrise::ParticlePlexus;

class ParticlePlexusTest : public EffectsTest {
protected:
    ParticlePlexusTest() { Stackrise::EffectsSceneBuilder::RegisterTemplates(); }

    // A still cloud (no emission) whose particles are set by hand.
    ParticlePlexus& MakeCloud(int capacity, int maxConnections, int budget, float maxDistance = 1.0f) {
        Platform::BuildScope build;
        auto& node = engine.CreateNode("Cloud");
        auto& system = node.AddComponent<Platform::ParticleSystem>();
        system.main.playOnAwake = false;
        system.main.maxParticles = capacity;
        system.emission.rateOverTime = 0.0f;
        auto& plexus = node.AddComponent<ParticlePlexus>();
        plexus.maxConnections = maxConnections;
        plexus.maxLineRenderers = budget;
        plexus.maxDistance = maxDistance;
        return plexus;
    }
    static void Place(ParticlePlexus& plexus, const std::vector<Vector3>& positions) {
        std::vector<Particle> particles(positions.size());
        for (std::size_t i = 0; i < positions.size(); ++i) {
            particles[i].position = positions[i];
            particles[i].startLifetime = particles[i].remainingLifetime = 100.0f;
        }
        plexus.GetComponent<Platform::ParticleSystem>()->SetParticles(particles);
    }
    // The enabled lines' end points, in list order, as pairs of particle x coordinates.
    static std::vector<std::pair<float, float>> Lines(const ParticlePlexus& plexus) {
        std::vector<std::pair<float, float>> lines;
        for (auto* line : plexus.lineRenderers) {
            if (line->Enabled()) lines.emplace_back(line->GetPosition(0).x, line->GetPosition(1).x);
        }
        return lines;
    }
};

TEST_F(ParticlePlexusTest, EachParticleLinksToItsFirstNeighboursInOrder) {
    ParticlePlexus& plexus = MakeCloud(16, 2, 100, 1.0f);
    // Particle 0 has five neighbours in range (1..5); 6 is out of everyone's reach.
    Place(plexus,
          {{0.0f, 0, 0}, {0.1f, 0, 0}, {0.2f, 0, 0}, {0.3f, 0, 0}, {0.4f, 0, 0}, {0.5f, 0, 0}, {9.0f, 0, 0}});
    engine.RunFrames(2);
    using L = std::pair<float, float>;
    EXPECT_EQ(Lines(plexus), (std::vector<L>{{0.0f, 0.1f},
                                             {0.0f, 0.2f},
                                             {0.1f, 0.2f},
                                             {0.1f, 0.3f},
                                             {0.2f, 0.3f},
                                             {0.2f, 0.4f},
                                             {0.3f, 0.4f},
                                             {0.3f, 0.5f},
                                             {0.4f, 0.5f}}));

    // A budget of 3 goes to the lowest particles: 0 gets both its lines, 1 only its first.
    plexus.maxLineRenderers = 3;
    engine.RunFrames(1);
    EXPECT_EQ(Lines(plexus), (std::vector<L>{{0.0f, 0.1f}, {0.0f, 0.2f}, {0.1f, 0.2f}}));
    EXPECT_EQ(plexus.lineRenderers.size(), 3u);  // the surplus was destroyed, not just hidden

    // A distance exactly at the limit still links; no connections allowed draws nothing.
    Place(plexus, {{0.0f, 0, 0}, {1.0f, 0, 0}});
    engine.RunFrames(1);
    EXPECT_EQ(Lines(plexus), (std::vector<L>{{0.0f, 1.0f}}));
    plexus.maxConnections = 0;
    engine.RunFrames(1);
    EXPECT_TRUE(Lines(plexus).empty());
    EXPECT_EQ(plexus.lineRenderers.size(), 3u);  // kept for reuse, disabled
}

TEST_F(ParticlePlexusTest, ComboBudgetsOf15And20FallTo0AndEveryLineGoes) {
    auto effects = Stackrise::EffectsSceneBuilder::Build();
    ParticlePlexus* clouds[] = {effects.slowParticles.Get(), effects.fastParticles.Get()};
    // Dense clouds: many more pairs in range than either budget.
    for (ParticlePlexus* cloud : clouds) {
        cloud->GetComponent<Platform::ParticleSystem>()->Stop(true);
        std::vector<Vector3> positions;
        for (int i = 0; i < 25; ++i) positions.push_back({0.05f * static_cast<float>(i), 0.0f, 0.0f});
        Place(*cloud, positions);
    }
    const auto combo = [this](int factor) {
        SetGame({}, factor);
        EventDispatcher::Raise(ComboFactorUpdateEvent());
    };
    combo(6);
    EXPECT_EQ(clouds[0]->maxLineRenderers, 15);
    EXPECT_EQ(clouds[1]->maxLineRenderers, 20);
    engine.RunFrames(1);
    EXPECT_EQ(clouds[0]->UsedLines(), 15);
    EXPECT_EQ(clouds[1]->UsedLines(), 20);
    EXPECT_EQ(clouds[0]->Node().ChildCount(), 15u);

    combo(1);
    EXPECT_EQ(clouds[0]->maxLineRenderers, 0);
    EXPECT_EQ(clouds[1]->maxLineRenderers, 0);
    engine.RunFrames(1);
    for (ParticlePlexus* cloud : clouds) {
        EXPECT_TRUE(cloud->lineRenderers.empty());
        EXPECT_EQ(cloud->Node().ChildCount(), 0u);  // the line nodes are gone by the frame's end
    }

    // The clamp: 11 and beyond shows 30 and 40; a new game reads the factor too.
    combo(15);
    EXPECT_EQ(clouds[0]->maxLineRenderers, 30);
    EXPECT_EQ(clouds[1]->maxLineRenderers, 40);
    SetGame({}, 3);
    EventDispatcher::Raise(GameDataLoadedEvent());
    EXPECT_EQ(clouds[0]->maxLineRenderers, 6);
    EXPECT_EQ(clouds[1]->maxLineRenderers, 8);
}

TEST_F(ParticlePlexusTest, AWarmedUpWebAllocatesNothingPerFrame) {
    auto effects = Stackrise::EffectsSceneBuilder::Build();
    SetGame({}, 11);
    EventDispatcher::Raise(ComboFactorUpdateEvent());
    ParticlePlexus& slow = *effects.slowParticles;
    ParticlePlexus& fast = *effects.fastParticles;
    // Warm up: the clouds fill to their capacity and the webs reach the most lines they will need.
    engine.RunSeconds(6.0f);
    ASSERT_GT(slow.UsedLines(), 0);
    ASSERT_GT(fast.UsedLines(), 0);
    const auto* particleData = slow.particles.data();
    const std::size_t lineCapacity = slow.lineRenderers.capacity();

    long during = 0;
    std::size_t most = 0;
    for (int frame = 0; frame < 120; ++frame) {
        engine.RunFrames(1);  // the particles move on; the web below is rebuilt from them
        const long before = CountingNew::Allocations();
        slow.RebuildWeb();
        fast.RebuildWeb();
        during += CountingNew::Allocations() - before;
        most = std::max(most, slow.lineRenderers.size());
    }
    // Lines are only made when the web needs more than ever before: at a budget of 30 that is at most
    // the budget, after which nothing is allocated at all.
    EXPECT_LE(most, 30u);
    EXPECT_EQ(slow.particles.data(), particleData);
    if (slow.lineRenderers.size() == 30u) {
        EXPECT_EQ(slow.lineRenderers.capacity(), lineCapacity);
    }
    EXPECT_EQ(during, 0) << "allocations while rebuilding warmed-up webs";
    if (!CountingNew::Counts) GTEST_LOG_(INFO) << "allocation count not available in this build";
}

}  // namespace
}  // namespace EffectsTests
