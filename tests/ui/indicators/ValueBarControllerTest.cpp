// The segment meters: geometric thresholds, the time meter's falling fraction, the combo meter's whole
// counts with the blink wave starting and stopping, and the skin refresh reaching active meters only.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "IndicatorsFixture.h"
#include "platform/core/BuildScope.h"
#include "platform/core/Scene.h"
#include "platform/core/render/Sprite.h"
#include "platform/core/render/Texture.h"
#include "platform/core/ui/UIImage.h"
#include "skins/SkinsController.h"
#include "support/SkinPackageWriter.h"
#include "support/StreamingAssetsFolder.h"
#include "ui/indicators/ValueBar.h"
#include "ui/indicators/ValueBarController.h"

namespace IndicatorsTests {
namespace {

using Stackrise::ValueBar;
using Stackrise::ValueBarController;

std::vector<bool> Lit(const ValueBarController& meter) {
    std::vector<bool> lit;
    for (const ValueBar* bar : meter.valueBars) lit.push_back(bar->IsFilled());
    return lit;
}

class ValueBarControllerTest : public IndicatorsTest {
protected:
    // A meter of n segments of its own under the canvas.
    ValueBarController& Meter(int n) {
        Platform::BuildScope scope;
        auto& row = engine.CreateNode("Meter", canvas);
        // The segments go in before the controller, which takes the ones it finds under its row
        // when it is created. Added to a bare row it starts with an empty valueBars, the case
        // AMeterWithoutSegmentsAtCreationCollectsThemAtItsFirstRefresh covers.
        for (int i = 0; i < n; ++i) {
            auto& segment = engine.CreateNode("Segment", &row);
            segment.AddComponent<Platform::UIImage>().SetColor({0.2f, 0.6f, 1.0f, 1.0f});
            segment.AddComponent<ValueBar>();
        }
        return row.AddComponent<ValueBarController>();
    }
};

// The weights shrink by 0.75 per segment: 1 + 0.75 + 0.5625 + 0.421875 = 2.734375, the total. The
// normalizedValue of segment i is that sum without its last i weights, divided by the total, so
// segment 2 gets (1 + 0.75) / 2.734375 = 0.64.
TEST_F(ValueBarControllerTest, FourSegmentsGetGeometricThresholdsAndDarkenFromTheLast) {
    ValueBarController& meter = Meter(4);
    ASSERT_EQ(meter.valueBars.size(), 4u);
    EXPECT_FLOAT_EQ(meter.totalValue, 2.734375f);
    const float expected[] = {1.0f, 2.3125f / 2.734375f, 1.75f / 2.734375f, 1.0f / 2.734375f};
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(meter.valueBars[i]->normalizedValue, expected[i]) << i;
    EXPECT_NEAR(meter.valueBars[1]->normalizedValue, 0.8457f, 1e-4f);
    EXPECT_NEAR(meter.valueBars[2]->normalizedValue, 0.64f, 1e-4f);
    EXPECT_NEAR(meter.valueBars[3]->normalizedValue, 0.3657f, 1e-4f);

    struct Case {
        float fraction;
        std::vector<bool> lit;
    };
    // The rows fit a segment being lit while the fraction is above 1 - normalizedValue. The four
    // limits are then 0, 0.1543, 0.36 and 0.6343: 0.5 passes three of them, 0.2 passes two, 0.01
    // passes one, and 0 passes none because it is not above 0.
    const Case cases[] = {{1.0f, {true, true, true, true}},
                          {0.5f, {true, true, true, false}},
                          {0.2f, {true, true, false, false}},
                          {0.01f, {true, false, false, false}},
                          {0.0f, {false, false, false, false}}};
    for (const Case& c : cases) {
        meter.SetValue(c.fraction);
        EXPECT_EQ(Lit(meter), c.lit) << c.fraction;
    }
}

TEST_F(ValueBarControllerTest, ACountPastTheSegmentsBlinksAndDroppingBackRestoresFullAlpha) {
    ValueBarController& meter = *hud.comboMeter;
    ASSERT_EQ(meter.valueBars.size(), 5u);
    // The value is a whole count here: 1 lights one segment of five, while 1.0f in the table above
    // filled the whole meter.
    meter.SetValue(1);
    EXPECT_EQ(Lit(meter), (std::vector<bool>{true, false, false, false, false}));
    meter.SetValue(5);
    EXPECT_EQ(Lit(meter), std::vector<bool>(5, true));
    EXPECT_FALSE(meter.IsBlinking());

    // Five is a full meter and stays steady; 6 is the first count with no segment of its own, so
    // the blink starts there.
    meter.SetValue(6);
    EXPECT_TRUE(meter.IsBlinking());
    // The dark spot runs from the last segment to the first: one sweep every (n + 4) x blinkTime.
    bool sawDark[5] = {};
    // The dark spot moves along the row, so the dark segments are collected over 60 frames (one
    // second) instead of being looked for in a single frame. One full sweep has to fit in that
    // second, so a longer blinkTime on this meter needs more frames here.
    for (int frame = 0; frame < 60; ++frame) {
        engine.RunFrames(1);
        for (int i = 0; i < 5; ++i)
            if (meter.valueBars[i]->Alpha() < 0.2f) sawDark[i] = true;
    }
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(sawDark[i]) << i;
    EXPECT_EQ(Lit(meter), std::vector<bool>(5, true));

    meter.SetValue(3);
    EXPECT_FALSE(meter.IsBlinking());
    // The wave's task must be gone, not merely idle. Alpha is read at once and again ten frames
    // later, because a wave still running would dim the segments again after the reset.
    EXPECT_EQ(meter.RunningTaskCount(), 0);
    for (const ValueBar* bar : meter.valueBars) EXPECT_FLOAT_EQ(bar->Alpha(), 1.0f);
    engine.RunFrames(10);
    for (const ValueBar* bar : meter.valueBars) EXPECT_FLOAT_EQ(bar->Alpha(), 1.0f);
}

TEST_F(ValueBarControllerTest, TheBlinkWaveFollowsItsTimer) {
    ValueBarController& meter = Meter(4);
    // Set before Blink(true), which takes its first step at once and derives the starting timer
    // from blinkTime. The alphas below are read before any frame has run.
    meter.blinkTime = 0.1f;
    meter.Blink(true);
    // First step: timer = blinkTime x n = 0.4; alpha_i = clamp01(|(0.4 - 0.1 i) / 0.1 + 1| x 0.5).
    const float first[] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(meter.valueBars[i]->Alpha(), first[i]) << i;
    // 0.5 s later the timer is at -0.1: segment 0 is dark, segment 1 half lit.
    engine.RunFrames(30);
    // By the formula above, segment 0 gets |-0.1 / 0.1 + 1| x 0.5 = 0 and segment 1 gets |-0.2 /
    // 0.1 + 1| x 0.5 = 0.5. One frame moves alpha by about 0.083, so the 0.1 tolerance allows for
    // a step more or less. Segment 3 comes to 1.5 and is clamped, hence the exact check.
    EXPECT_NEAR(meter.valueBars[0]->Alpha(), 0.0f, 0.1f);
    EXPECT_NEAR(meter.valueBars[1]->Alpha(), 0.5f, 0.1f);
    EXPECT_FLOAT_EQ(meter.valueBars[3]->Alpha(), 1.0f);
    meter.Blink(false);
    for (const ValueBar* bar : meter.valueBars) EXPECT_FLOAT_EQ(bar->Alpha(), 1.0f);
}

TEST_F(ValueBarControllerTest, ABlinkCutOffByHidingStillEndsAtFullAlpha) {
    ValueBarController& meter = *hud.comboMeter;
    meter.SetValue(7);
    engine.RunFrames(40);
    canvas->SetActive(false);  // the game view hidden mid-blink
    canvas->SetActive(true);
    // Alpha is read after the drop to 2, so the test holds whether the hiding or the lower count
    // brings it back.
    meter.SetValue(2);
    for (const ValueBar* bar : meter.valueBars) EXPECT_FLOAT_EQ(bar->Alpha(), 1.0f);
}

class MeterSkinTest : public ValueBarControllerTest {
protected:
    // The package has to be on disk before ApplySkin asks for it. assets is declared further down
    // but is already set up here, since member initialisers run before the constructor's body.
    MeterSkinTest() {
        TestSupport::WriteSkinPackage(
            assets / "classic",
            TestSupport::FullSkin(STACKRISE_SOURCE_DIR, 0.3f, TestSupport::PictureStyle::Flat, 8));
    }
    // The skin list must be filled before SetSkin(0), which picks from it by index. A call also
    // creates a new controller node, so the test below applies the skin a second time through
    // Instance() instead.
    void ApplySkin() {
        auto& skins = engine.CreateNode("Skins").AddComponent<Stackrise::SkinsController>();
        skins.skins = {
            Platform::Sprite::Create(Platform::Texture::Solid("Classic", 2, 2, Platform::Color::White()),
                                     {0, 0, 2, 2}, {0.5f, 0.5f}, 100.0f, "Classic")};
        skins.SetSkin(0);
    }

    static std::string SpriteName(const ValueBar& bar) {
        const auto& sprite = bar.GetComponent<Platform::UIImage>()->Sprite();
        return sprite != nullptr ? sprite->Name() : "";
    }

    TestSupport::StreamingAssetsFolder assets{folder / "assets"};
};

TEST_F(MeterSkinTest, ApplyingASkinGivesActiveMetersTheirSegmentsAndSkipsHiddenOnes) {
    ValueBarController& combo = *hud.comboMeter;
    ValueBarController& time = *hud.timeMeter;
    time.Node().SetActive(false);
    ApplySkin();
    ASSERT_NE(Stackrise::SkinsController::SkinAssets(), nullptr);
    for (std::size_t i = 0; i < combo.valueBars.size(); ++i)
        EXPECT_EQ(SpriteName(*combo.valueBars[i]), "meter_combo_" + std::to_string(i + 1));
    for (const ValueBar* bar : time.valueBars) EXPECT_EQ(SpriteName(*bar), "");

    // Shown again, the hidden meter takes the current skin's segments.
    time.Node().SetActive(true);
    ASSERT_EQ(time.valueBars.size(), 10u);
    EXPECT_EQ(SpriteName(*time.valueBars[0]), "meter_time_1");
    EXPECT_EQ(SpriteName(*time.valueBars[9]), "meter_time_10");

    // Hidden while a skin is applied anew (another package, though of the same pictures' names), and
    // shown again: it wears the new package's pictures, not the ones it kept from before.
    time.Node().SetActive(false);
    Stackrise::SkinsController::Instance()->SetSkin(0);
    time.Node().SetActive(true);
    const auto current = Stackrise::SkinsController::SkinAssets();
    ASSERT_NE(current, nullptr);
    // The sprites themselves are compared, because a name check would also pass with the old
    // package's picture.
    EXPECT_EQ(time.valueBars[0]->GetComponent<Platform::UIImage>()->Sprite(),
              current->GetSprite("meter_time_1"));
}

TEST_F(MeterSkinTest, AMeterWithoutSegmentsAtCreationCollectsThemAtItsFirstRefresh) {
    auto& row = engine.CreateNode("LateMeter", canvas);
    auto& meter = row.AddComponent<ValueBarController>();
    meter.meterAssetRef = "combo";
    ASSERT_TRUE(meter.valueBars.empty());
    for (int i = 0; i < 2; ++i) {
        auto& segment = engine.CreateNode("Segment", &row);
        segment.AddComponent<Platform::UIImage>();
        segment.AddComponent<ValueBar>();
    }
    ApplySkin();
    ASSERT_EQ(meter.valueBars.size(), 2u);
    // A threshold of 1 on the first segment shows that the late collection also works out the
    // thresholds, not just the list.
    EXPECT_FLOAT_EQ(meter.valueBars[0]->normalizedValue, 1.0f);
    EXPECT_EQ(SpriteName(*meter.valueBars[1]), "meter_combo_2");

    // Given another set, the next refresh takes that set's segments.
    meter.meterAssetRef = "time";
    // No skin is applied again here: RefreshSkin reads meterAssetRef anew and builds the picture
    // name from it and the segment's number, counted from 1.
    meter.RefreshSkin();
    EXPECT_EQ(SpriteName(*meter.valueBars[1]), "meter_time_2");
}

}  // namespace
}  // namespace IndicatorsTests
