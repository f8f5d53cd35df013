// The views' look: plain panels and glyphs while no skin is loaded, the skin's bands, plates, icons and
// text colours once one is, taken again on SkinModifiedEvent; texts from their localization keys; the
// popup's text colour chosen to stand out from the skin's popup background.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "events/Events.h"
#include "localization/Localization.h"
#include "platform/core/SceneNode.h"
#include "platform/core/render/Sprite.h"
#include "platform/core/render/Texture.h"
#include "platform/core/ui/Button.h"
#include "platform/core/ui/FadeGroup.h"
#include "platform/core/ui/Text.h"
#include "platform/core/ui/UIImage.h"
#include "skins/SkinColors.h"
#include "skins/SkinsController.h"
#include "support/SkinPackageWriter.h"
#include "support/StreamingAssetsFolder.h"
#include "ui/views/SkinnedText.h"
#include "ui/views/fixture/ViewsFixture.h"

namespace ViewsTests {
namespace {

using namespace Nuvik::EventsService;
using Platform::Color;
using Stackrise::SkinnedText;
using Stackrise::SkinTextRole;

std::string SpriteOf(const Platform::Button& button) {
    const auto* image = dynamic_cast<const Platform::UIImage*>(button.TargetGraphic());
    return image != nullptr && image->Sprite() != nullptr ? image->Sprite()->Name() : "(none)";
}

const Platform::UIImage& Band(const Stackrise::View& view) {
    return *view.lowerPanel->Node().Child(0)->GetComponent<Platform::UIImage>();
}

bool GlyphShown(const Platform::Button& button) {
    return button.TargetGraphic()->Node().GetComponentInChildren<Platform::Text>(true)->Node().ActiveSelf();
}

class ViewsLookTest : public ViewsTest {
protected:
    ViewsLookTest() {
        TestSupport::WriteSkinPackage(
            assets / "classic",
            TestSupport::FullSkin(STACKRISE_SOURCE_DIR, 0.3f, TestSupport::PictureStyle::Flat, 8));
    }
    void LoadSkin() {
        auto& skins = engine.CreateNode("Skins").AddComponent<Stackrise::SkinsController>();
        skins.skins = {Platform::Sprite::Create(Platform::Texture::Solid("Classic", 2, 2, Color::White()),
                                                {0, 0, 2, 2}, {0.5f, 0.5f}, 100.0f, "Classic")};
        skins.SetSkin(0);
        EventDispatcher::Raise(SkinModifiedEvent());
    }

    TestSupport::StreamingAssetsFolder assets{folder / "assets"};
};

TEST_F(ViewsLookTest, WithoutASkinTheViewsDrawPlainPanelsAndGlyphs) {
    StartUp();
    controller->LoadView<Stackrise::GameView>(true, true);
    EXPECT_EQ(SpriteOf(*views.undoButton), "(none)");
    EXPECT_TRUE(GlyphShown(*views.undoButton));
    EXPECT_TRUE(views.undoButton->TargetGraphic()->IsActiveAndEnabled());
    EXPECT_EQ(Band(*views.gameView).Sprite(), nullptr);
    EXPECT_EQ(views.gameView->lowerPanel->Node().Child(0)->GetComponent<Platform::UIImage>()->Color(),
              Stackrise::ViewsSceneSettings{}.fallbackBand);
}

TEST_F(ViewsLookTest, TheSkinsPicturesAndColoursReplaceThemAndFollowTheSkin) {
    StartUp();
    LoadSkin();
    EXPECT_EQ(SpriteOf(*views.startButton), "button_text");
    EXPECT_EQ(Band(*views.startupView).Sprite()->Name(), "bg_lower");
    const auto colors = Stackrise::SkinsController::SkinColors();
    ASSERT_NE(colors, nullptr);
    const auto* caption = views.startButton->Node().GetComponentInChildren<Platform::Text>();
    EXPECT_EQ(caption->Color(), colors->normalText);
    engine.RunFrames(1);  // localized texts are filled in when they start, before the frame is drawn
    EXPECT_EQ(caption->GetText(), Nuvik::Localization::Localization::GetString("PLAY"));

    // Views shown later take the current skin when they open.
    controller->LoadView<Stackrise::GameView>(true, true);
    EXPECT_EQ(SpriteOf(*views.undoButton), "button_undo");
    EXPECT_EQ(SpriteOf(*views.newLineButton), "button_forward");
    EXPECT_FALSE(GlyphShown(*views.undoButton));
    auto* popup = controller->LoadView<Stackrise::PopupView>(true, true);
    popup->Init(
        "Hint", [] {}, [] {}, false);
    EXPECT_EQ(SpriteOf(*popup->positiveButton), "button_yes");
    EXPECT_EQ(SpriteOf(*popup->negativeButton), "button_no");
    EXPECT_EQ(popup->frame->GetComponent<Platform::UIImage>()->Color(), colors->popupBackground);
    EXPECT_GE(SkinnedText::Contrast(
                  popup->bodyText->Color(),
                  Color::Lerp(colors->cameraBackground, colors->popupBackground, colors->popupBackground.a)),
              SkinnedText::kMinimumContrast);
}

TEST_F(ViewsLookTest, AViewShownAgainTakesThePackageAppliedWhileItWasHidden) {
    StartUp();
    LoadSkin();
    controller->LoadView<Stackrise::GameView>(true, true);
    const auto* undo = dynamic_cast<const Platform::UIImage*>(views.undoButton->TargetGraphic());
    ASSERT_NE(undo, nullptr);
    const auto first = undo->Sprite();
    ASSERT_NE(first, nullptr);

    // The same skin read again (a new package, its sprites new objects), with no event: the next showing
    // takes the new package's sprite, not the one it looked up before.
    views.gameView->Hide();
    engine.GetScene().FindFirstObjectOfType<Stackrise::SkinsController>()->SetSkin(0);
    views.gameView->Show();
    const auto again = Stackrise::SkinsController::SkinAssets()->GetSprite("button_undo");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, first);
    EXPECT_EQ(undo->Sprite(), again);
}

TEST(SkinnedTextColour, PopupTextStandsOutFromThePopupBackground) {
    Stackrise::SkinColors paper;  // dark text on a dark translucent box over kraft
    paper.cameraBackground = {0.71f, 0.54f, 0.37f, 1.0f};
    paper.popupBackground = {0.23f, 0.15f, 0.09f, 0.72f};
    paper.normalText = {0.23f, 0.15f, 0.09f, 1.0f};
    EXPECT_EQ(SkinnedText::ColorFor(SkinTextRole::OnPopup, &paper, Color::Black()), Color::White());
    EXPECT_EQ(SkinnedText::ColorFor(SkinTextRole::Normal, &paper, Color::Black()), paper.normalText);

    Stackrise::SkinColors night;  // light text on a dark box: the skin's own colour
    night.cameraBackground = {0.06f, 0.09f, 0.15f, 1.0f};
    night.popupBackground = {0.04f, 0.06f, 0.11f, 0.86f};
    night.normalText = {0.96f, 0.97f, 0.98f, 1.0f};
    EXPECT_EQ(SkinnedText::ColorFor(SkinTextRole::OnPopup, &night, Color::Black()), night.normalText);
    EXPECT_EQ(SkinnedText::ColorFor(SkinTextRole::OnPopup, nullptr, Color::Black()), Color::Black());
    EXPECT_NEAR(SkinnedText::Contrast(Color::White(), Color::Black()), 21.0f, 0.01f);
}

}  // namespace
}  // namespace ViewsTests
