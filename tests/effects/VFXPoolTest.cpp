// VFXPool: instances made up front, shown where asked in the colour asked and with the look of that tile
// colour, back after aliveTime, and a pool that grows when every instance is out (past the default 100).
#include <gtest/gtest.h>

#include <set>

#include "effects/VFXPool.h"
#include "platform/core/BuildScope.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineHarness.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Templates.h"
#include "platform/core/render/ParticleSystem.h"

namespace {

using Stackrise::VFXPool;

// Runs VFXPool on a small engine harness: the fixture registers a template, MakePool builds a pool
// from it, and the tests call ShowVFX and move engine time forward to watch bursts go out and come
// back. The pool lends from the back of availableVFX and puts a returned instance there again, so
// tests read back() before a call to learn which instance it will show. Most checks compare that
// list with BusyCount and InstanceCount, which together tell lending, return and growth apart.
constexpr const char* kTemplate = "TestBurst";

class VFXPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Log::SetEchoToStderr(false);
        // Drops messages kept from earlier tests, so the search for the missing template error can
        // only match one logged by the test itself.
        Platform::Log::ClearRecent();
        // The particle system sits below the instance's root, where the pool must still find it.
        Platform::Templates::Register(kTemplate, [](Platform::SceneNode* parent) -> Platform::SceneNode& {
            auto& node = Platform::Engine::ActiveScene().CreateNode(kTemplate, parent);
            auto& sparks = Platform::Engine::ActiveScene().CreateNode("Sparks", &node);
            sparks.AddComponent<Platform::ParticleSystem>().main.looping = false;
            return node;
        });
    }
    void TearDown() override { Platform::Templates::Unregister(kTemplate); }

    VFXPool& MakePool(int size, float aliveTime = 3.0f) {
        // The scope stays open while the fields are set, because the pool has to see its template,
        // size and time before it fills itself. With size 3 it holds 3 instances on return, not
        // the default 100.
        Platform::BuildScope build;
        auto& pool = engine.CreateNode("Effects").AddComponent<VFXPool>();
        pool.effectTemplate = kTemplate;
        pool.poolSize = size;
        pool.aliveTime = aliveTime;
        return pool;
    }

    // Searches below the instance, since the template puts its particle system on the "Sparks"
    // child. The result is used without a null check, so pass only instances built from kTemplate.
    static Platform::Color StartColor(Platform::SceneNode* instance) {
        return instance->GetComponentInChildren<Platform::ParticleSystem>(true)->main.startColor;
    }

    // Constructed with the fixture, so the harness exists before SetUp runs and goes away after
    // TearDown.
    Platform::EngineHarness engine;
};

TEST_F(VFXPoolTest, ShowsAnInstanceAndTakesItBackAfterItsTime) {
    VFXPool& pool = MakePool(3, 0.5f);
    ASSERT_NE(pool.root, nullptr);
    EXPECT_EQ(pool.root->Name(), "VFXPool");
    ASSERT_EQ(pool.availableVFX.size(), 3u);
    for (auto* instance : pool.availableVFX) EXPECT_FALSE(instance->ActiveSelf());

    Platform::SceneNode* next = pool.availableVFX.back();
    const Platform::Color red{1.0f, 0.0f, 0.0f, 1.0f};
    pool.ShowVFX({2.0f, 5.0f, 0.0f}, Platform::Quaternion::Euler(0.0f, 0.0f, 90.0f), red);
    EXPECT_TRUE(next->ActiveSelf());
    EXPECT_EQ(next->GetTransform().Position(), (Platform::Vector3{2.0f, 5.0f, 0.0f}));
    EXPECT_EQ(StartColor(next), red);
    EXPECT_EQ(pool.BusyCount(), 1);
    EXPECT_EQ(pool.availableVFX.size(), 2u);

    // 0.45 s is just short of the 0.5 s aliveTime and the burst must still show; the further 0.1 s
    // brings it to 0.55 s, past the limit.
    engine.RunSeconds(0.45f);
    EXPECT_TRUE(next->ActiveSelf());
    engine.RunSeconds(0.1f);
    EXPECT_FALSE(next->ActiveSelf());
    EXPECT_EQ(pool.BusyCount(), 0);
    // Back at the end of the list, so it would be the next one lent.
    EXPECT_EQ(pool.availableVFX.back(), next);
}

TEST_F(VFXPoolTest, GrowsInsteadOfReusingABusyInstance) {
    VFXPool& pool = MakePool(2);
    // No time passes between the calls, so no burst can return: two come from the list and the
    // other three have to be made.
    for (int i = 0; i < 5; ++i) pool.ShowVFX({float(i), 0.0f, 0.0f}, {}, Platform::Color::White());
    EXPECT_EQ(pool.InstanceCount(), 5);
    EXPECT_EQ(pool.BusyCount(), 5);
    engine.RunSeconds(3.1f);
    EXPECT_EQ(pool.BusyCount(), 0);
    EXPECT_EQ(pool.availableVFX.size(), 5u);  // it never shrinks
}

TEST_F(VFXPoolTest, MoreThanAHundredRemovalsWithinAliveTimeGrowTheDefaultPool) {
    VFXPool& pool = MakePool(100);
    ASSERT_EQ(pool.InstanceCount(), 100);
    std::set<Platform::SceneNode*> shown;
    for (int i = 0; i < 101; ++i) {
        // On the last round all 100 instances are out and the list is empty, so there is no
        // instance to name beforehand; the one made then is left out of the set.
        Platform::SceneNode* next = pool.availableVFX.empty() ? nullptr : pool.availableVFX.back();
        // Lays the bursts out in rows of seven; i = 100 lands at x 2, y 14.
        pool.ShowVFX({float(i % 7), float(i / 7), 0.0f}, {}, Platform::Color::White());
        if (next != nullptr) shown.insert(next);
        engine.RunFrames(1);  // well within aliveTime
    }
    EXPECT_EQ(pool.InstanceCount(), 101);
    EXPECT_EQ(pool.BusyCount(), 101);  // no busy burst was taken back early
    // A set ignores repeats, so 100 entries mean that none of the first hundred calls was given an
    // instance already lent.
    EXPECT_EQ(shown.size(), 100u);
    engine.RunSeconds(3.1f);
    EXPECT_EQ(pool.availableVFX.size(), 101u);
}

TEST_F(VFXPoolTest, EachTileColourBurstsWithItsOwnLook) {
    // No time passes in the loop below, so each look uses up one instance. The size must be at
    // least the number of looks, or back() would be called on an empty list.
    VFXPool& pool = MakePool(5);
    // Assigned after the pool has made its instances, so the look has to be applied when a burst
    // is shown, not when its instance is built.
    pool.looks = Stackrise::BurstLook::Defaults();
    for (const Stackrise::BurstLook& look : pool.looks) {
        Platform::SceneNode* next = pool.availableVFX.back();
        // A tile's main colour close to (not exactly) the look's colour still picks it.
        const Platform::Color tile{look.color.r * 0.95f, look.color.g * 0.95f, look.color.b * 0.95f, 1.0f};
        pool.ShowVFX({}, {}, tile);
        const auto* sparks = next->GetComponentInChildren<Platform::ParticleSystem>(true);
        EXPECT_EQ(sparks->main.maxParticles, look.sparks);
        EXPECT_EQ(sparks->emission.bursts.front().count, look.sparks);
        EXPECT_FLOAT_EQ(sparks->main.gravity, look.gravity);
        EXPECT_EQ(sparks->main.startColor, tile);  // the colour is always the tile's own
    }
    std::set<int> sparkCounts;
    for (const auto& look : pool.looks) sparkCounts.insert(look.sparks);
    EXPECT_EQ(sparkCounts.size(), pool.looks.size());  // five colours, five looks
}

TEST_F(VFXPoolTest, SwitchingThePoolOffTakesEveryInstanceBack) {
    VFXPool& pool = MakePool(2);
    pool.ShowVFX({}, {}, Platform::Color::White());
    pool.ShowVFX({}, {}, Platform::Color::White());
    // No engine time runs before the checks, so the bursts must come back within this call and not
    // through their timers.
    pool.Node().SetActive(false);
    EXPECT_EQ(pool.BusyCount(), 0);
    EXPECT_EQ(pool.availableVFX.size(), 2u);
    pool.ShowVFX({}, {}, Platform::Color::White());  // nothing is shown while inactive
    EXPECT_EQ(pool.BusyCount(), 0);

    pool.Node().SetActive(true);
    pool.ShowVFX({}, {}, Platform::Color::White());
    EXPECT_EQ(pool.BusyCount(), 1);
    // A burst shown after switching on again must still be timed and returned as usual.
    engine.RunSeconds(3.1f);
    EXPECT_EQ(pool.BusyCount(), 0);
}

TEST_F(VFXPoolTest, AMissingTemplateStillLendsInstances) {
    VFXPool* pool = nullptr;
    {
        // Built by hand because MakePool always sets the registered template.
        Platform::BuildScope build;
        pool = &engine.CreateNode("Effects").AddComponent<VFXPool>();
        pool->effectTemplate = "NoSuchEffect";
        pool->poolSize = 1;
    }
    pool->ShowVFX({}, {}, Platform::Color::White());
    EXPECT_EQ(pool->BusyCount(), 1);
    EXPECT_TRUE(Platform::Log::Contains(Platform::LogLevel::Error,
                                        "VFX: no effect template 'NoSuchEffect' -> empty effect nodes"));
}

}  // namespace

// The pool's node is moved, turned and unevenly scaled, so a burst's local placement differs from
// the world placement asked for. Both pools get the same transform, which lets local values be
// compared directly.
TEST_F(VFXPoolTest, ABatchOfBurstsStandsExactlyWhereSingleBurstsWouldUnderAMovedTurnedAndScaledPool) {
    const auto place = [](VFXPool& pool) {
        Platform::Transform& at = pool.Node().GetTransform();
        at.SetLocalPosition({3.5f, -2.25f, 1.0f});
        at.SetLocalRotation(Platform::Quaternion::Euler(0.0f, 0.0f, 33.0f));
        at.SetLocalScale({1.5f, 0.75f, 1.0f});
    };
    VFXPool& singles = MakePool(3);
    VFXPool& batched = MakePool(2);  // the third burst makes a new instance mid-batch
    place(singles);
    place(batched);
    const std::vector<VFXPool::Burst> bursts = {
        {{2.0f, 5.0f, 0.0f}, Platform::Quaternion::Euler(0.0f, 0.0f, 90.0f), {1.0f, 0.0f, 0.0f, 1.0f}},
        {{-1.0f, 0.5f, 0.25f}, Platform::Quaternion::Euler(0.0f, 0.0f, -12.0f), {0.0f, 1.0f, 0.0f, 1.0f}},
        {{7.0f, 11.0f, 0.0f}, Platform::Quaternion(), {0.0f, 0.0f, 1.0f, 1.0f}},
    };
    std::vector<Platform::SceneNode*> shownSingly;
    for (const VFXPool::Burst& burst : bursts) {
        shownSingly.push_back(singles.availableVFX.back());
        singles.ShowVFX(burst.position, burst.rotation, burst.color);
    }
    // Copied before the batch empties the list, and reversed because lending starts at the back:
    // entry 0 is then the instance for the first burst.
    std::vector<Platform::SceneNode*> shownBatched(batched.availableVFX.rbegin(), batched.availableVFX.rend());
    batched.ShowVFX(bursts);
    ASSERT_EQ(batched.BusyCount(), 3);
    ASSERT_EQ(batched.InstanceCount(), 3);
    shownBatched.push_back(batched.root->Child(2));  // the instance made for the third burst
    for (std::size_t i = 0; i < bursts.size(); ++i) {
        const Platform::Transform& single = shownSingly[i]->GetTransform();
        const Platform::Transform& batch = shownBatched[i]->GetTransform();
        EXPECT_TRUE(shownBatched[i]->ActiveSelf()) << i;
        EXPECT_EQ(batch.LocalPosition(), single.LocalPosition()) << i;
        EXPECT_EQ(batch.LocalRotation(), single.LocalRotation()) << i;
        EXPECT_EQ(StartColor(shownBatched[i]), bursts[i].color) << i;
    }
}
