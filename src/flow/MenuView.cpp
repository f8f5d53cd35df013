// The menu's view as the game's flow uses it; see MenuView.h.
#include "flow/MenuView.h"

#include "flow/GameController.h"
#include "game/DataCenter.h"
#include "game/FormatUtils.h"
#include "localization/Localization.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneNode.h"
#include "platform/core/ui/Button.h"
#include "platform/core/ui/FadeGroup.h"
#include "platform/core/ui/Text.h"
#include "platform/core/ui/UIImage.h"
#include "ui/views/GameView.h"
#include "ui/views/SkinnedText.h"
#include "ui/views/ViewController.h"
#include "ui/views/ViewParts.h"

namespace Stackrise {
namespace {

using Platform::Color;
using Platform::SceneNode;
using Platform::Vector2;

// The anchor is a fraction of the parent's rectangle and y grows upwards: {0.5, 0} with a positive
// y measures from the middle of the bottom edge, {0.5, 1} with a negative y from the middle of the
// top edge.
SceneNode& RectNode(const char* name, SceneNode& parent, Vector2 anchor, Vector2 position, Vector2 size) {
    return ViewParts::RectNode(name, parent, ViewParts::Place::At(anchor, position, size));
}

}  // namespace

// The mode's number indexes _requests, so a new Mode needs a larger array. Setting the same mode
// again counts as another request.
void MenuView::SetMode(Mode mode) {
    _mode = mode;
    ++_requests[static_cast<int>(mode)];
}

// Takes a snapshot of the current game: a score that changes later is not seen until the next
// Show. With no game the title is GAME_OVER and the score 0.
void MenuView::Show() {
    View::Show();
    ++_shown;
    const auto game = DataCenter::GameData();
    // Reaching the limit exactly counts as time up: with matchTime 120, a gameTime of 120 gives
    // TIME_UP and 119.5 gives GAME_OVER.
    const bool timeUp = game && game->gameTime >= game->matchTime;
    if (titleText != nullptr)
        titleText->SetText(Nuvik::Localization::Localization::GetString(timeUp ? "TIME_UP" : "GAME_OVER"));
    if (scoreText != nullptr) scoreText->SetText(FormatUtils::GroupedInteger(game ? game->score : 0));
}

void MenuView::Close() {
    // A press on a menu that is already closing must not start a second game.
    if (IsClosing()) return;
    // Options is also the initial mode, so a menu whose SetMode was never called returns to the
    // game view here and starts no new game.
    if (_mode == Mode::Options) {
        if (ViewController* views = ViewController::Instance()) views->LoadView<GameView>(true, false);
        return;
    }
    // OnMatchEnd loads the game view and makes new game data; without a controller the press does
    // nothing.
    if (GameController* flow = GameController::Instance()) flow->OnMatchEnd();
}

MenuView& MenuView::Build(SceneNode& viewsRoot, const MenuSettings& settings) {
    SceneNode& root = ViewParts::StretchNode("MenuView", viewsRoot);
    auto& view = root.AddComponent<MenuView>();
    view.isOverlay = false;
    SceneNode& main = ViewParts::StretchNode("Main", root);
    // Everything drawn hangs under Main, so this one group covers the whole menu.
    view.mainPanel = &main.AddComponent<Platform::FadeGroup>();
    // The shade takes every touch: the board under the menu is not played.
    ViewParts::SkinnedPicture(ViewParts::StretchNode("Shade", main), "", settings.shade, 0.0f, true, false);

    // A light rim around the card: the skins' popup colours are dark and would melt into the shade.
    const Vector2 rim = settings.cardSize + Vector2{2.0f, 2.0f} * settings.outlineWidth;
    // Shares the card's centre but is larger by the outline width on each side: an 860 by 640 card
    // with width 5 gives 870 by 650.
    SceneNode& outline = RectNode("Outline", main, {0.5f, 0.0f}, {0.0f, settings.cardCentreY}, rim);
    auto& edge = outline.AddComponent<Platform::UIImage>();
    edge.SetColor(settings.outline);
    // Widening the radius by the same amount, 40 to 45, keeps the rim evenly thick round the
    // corners.
    edge.SetCornerRadius(settings.cornerRadius + settings.outlineWidth);
    edge.SetRaycastTarget(false);
    // The outline is a full rectangle, so this one, created after it and before the card, covers
    // its middle and leaves just the rim.
    SceneNode& backing =
        RectNode("Backing", main, {0.5f, 0.0f}, {0.0f, settings.cardCentreY}, settings.cardSize);
    auto& under = backing.AddComponent<Platform::UIImage>();
    under.SetColor(settings.backing);
    under.SetCornerRadius(settings.cornerRadius);
    under.SetRaycastTarget(false);
    SceneNode& card = RectNode("Card", main, {0.5f, 0.0f}, {0.0f, settings.cardCentreY}, settings.cardSize);
    ViewParts::SkinnedPicture(card, "", settings.fallbackCard, settings.cornerRadius, true, true);
    // Text positions scale with the card's height, but box heights and font sizes do not. At 640
    // the title, caption and score sit 102.4, 211.2 and 300.8 below the top edge.
    const float height = settings.cardSize.y;
    SceneNode& title =
        RectNode("Title", card, {0.5f, 1.0f}, {0.0f, -height * 0.16f}, {settings.cardSize.x - 60.0f, 120.0f});
    // Not bound to a key as the caption is, because Show chooses between two keys each time.
    view.titleText = &ViewParts::SkinnedLabel(title, settings.titleFontSize, true, SkinTextRole::OnPopup,
                                              settings.fallbackText);
    SceneNode& caption = RectNode("ScoreCaption", card, {0.5f, 1.0f}, {0.0f, -height * 0.33f},
                                  {settings.cardSize.x - 60.0f, 60.0f});
    ViewParts::SkinnedLabel(caption, settings.scoreCaptionFontSize, false, SkinTextRole::OnPopup,
                            settings.fallbackText);
    ViewParts::Localize(caption, "SCORE", true);
    SceneNode& score =
        RectNode("Score", card, {0.5f, 1.0f}, {0.0f, -height * 0.47f}, {settings.cardSize.x - 60.0f, 140.0f});
    view.scoreText = &ViewParts::SkinnedLabel(score, settings.scoreFontSize, true, SkinTextRole::OnPopup,
                                              settings.fallbackText);

    // Half the button's height plus 60 keeps its lower edge 60 above the card's: at height 140 the
    // centre is at 130.
    SceneNode& button = RectNode("PlayAgainButton", card, {0.5f, 0.0f},
                                 {0.0f, settings.buttonSize.y * 0.5f + 60.0f}, settings.buttonSize);
    auto& plate = ViewParts::SkinnedPicture(button, "button_text", settings.fallbackAccent,
                                            settings.buttonSize.y * 0.5f, true, false);
    view.playAgainButton = &button.AddComponent<Platform::Button>();
    view.playAgainButton->SetTargetGraphic(&plate);
    MenuView* menu = &view;  // the button lives on the view's own subtree
    view.playAgainButton->OnClick().AddListener([menu] { menu->Close(); });
    SceneNode& label = ViewParts::StretchNode("Caption", button);
    ViewParts::SkinnedLabel(label, settings.buttonFontSize, true, SkinTextRole::Normal, settings.buttonText);
    ViewParts::Localize(label, "PLAY_AGAIN", true);

    root.SetActive(false);
    return view;
}

}  // namespace Stackrise
