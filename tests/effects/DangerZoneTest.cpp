// DangerZone: the glow's value for the highest column (empty, ten rows, a full column), the glide from
// where it stands, and no restart while the highest column keeps its height.
#include <gtest/gtest.h>

#include "effects/DangerZone.h"
#include "effects/EffectsFixture.h"
#include "platform/core/BuildScope.h"
#include "platform/core/render/SpriteRenderer.h"

namespace EffectsTests {
namespace {

using Stackrise::DangerZone;

class DangerZoneTest : public EffectsTest {
protected:
    DangerZoneTest() {
        Platform::BuildScope build;
        glow = &engine.CreateNode("DangerGlow").AddComponent<Platform::SpriteRenderer>();
        glow->SetSharedMaterial(Platform::Material::Create(DangerZone::kShaderName));
        danger = &engine.CreateNode("Danger").AddComponent<DangerZone>();
        danger->dangerZone = glow;
    }

    float Value() const { return glow->MaterialInstance().GetFloat(DangerZone::kDangerParameter); }

    Platform::SpriteRenderer* glow = nullptr;
    DangerZone* danger = nullptr;
};

TEST_F(DangerZoneTest, GlidesToTheValueOfTheHighestColumn) {
    struct Case {
        int height;
        float value;
    };
    for (const Case& c : {Case{0, -0.3f}, Case{10, 0.7f}, Case{13, 1.0f}, Case{5, 0.2f}}) {
        SCOPED_TRACE(c.height);
        SetGame(ColumnOf(c.height));
        engine.RunSeconds(0.6f);
        EXPECT_FLOAT_EQ(Value(), c.value);
        EXPECT_FLOAT_EQ(danger->prevValue, 13.0f - static_cast<float>(c.height));
    }
}

TEST_F(DangerZoneTest, AGlideStartsFromWhereTheValueStands) {
    SetGame(ColumnOf(10));
    engine.RunFrames(1);  // the glide from 0 begins
    engine.RunSeconds(0.25f);
    const float midway = Value();
    EXPECT_GT(midway, 0.2f);
    EXPECT_LT(midway, 0.6f);
    // A higher column restarts the glide from the value reached, not from the old target.
    SetGame(ColumnOf(12));
    engine.RunFrames(1);
    EXPECT_NEAR(Value(), midway, 0.05f);
    engine.RunSeconds(0.55f);
    EXPECT_FLOAT_EQ(Value(), 0.9f);
}

TEST_F(DangerZoneTest, DoesNotRestartWhileTheHighestColumnHolds) {
    auto game = SetGame(ColumnOf(8));
    engine.RunSeconds(0.6f);
    ASSERT_EQ(danger->GlideCount(), 1);
    const float settled = Value();
    // Several turns that change the board below the highest column: no new glide, the value stays.
    for (int turn = 0; turn < 4; ++turn) {
        game->grid->SetItem(turn + 1, 0, Stackrise::MakeTile(turn % 4, turn + 1, 0));
        engine.RunFrames(20);
        EXPECT_EQ(danger->GlideCount(), 1);
        EXPECT_FLOAT_EQ(Value(), settled);
    }
    game->grid->SetItem(2, 8, Stackrise::MakeTile(1, 2, 8));  // the highest column grows by one
    engine.RunFrames(1);
    EXPECT_EQ(danger->GlideCount(), 2);
}

TEST_F(DangerZoneTest, NoGameOrNoGlowIsNoWork) {
    engine.RunFrames(5);  // no running game yet
    EXPECT_EQ(danger->GlideCount(), 0);
    Platform::DestroyImmediate(&glow->Node());
    SetGame(ColumnOf(3));
    engine.RunSeconds(0.6f);  // the glide ends at once without its renderer
    EXPECT_EQ(danger->GlideCount(), 1);
    EXPECT_FLOAT_EQ(danger->CurrentValue(), 0.0f);
}

}  // namespace
}  // namespace EffectsTests
