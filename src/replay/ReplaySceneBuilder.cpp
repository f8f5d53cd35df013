// The replays' part of the game scene; see ReplaySceneBuilder.h.
#include "replay/ReplaySceneBuilder.h"

#include "platform/core/BuildScope.h"
#include "platform/core/Engine.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneNode.h"
#include "platform/core/ui/Button.h"
#include "platform/core/ui/UIImage.h"
#include "replay/ReplayAsset.h"
#include "ui/views/ViewParts.h"

namespace Stackrise {
namespace {

using Platform::SceneNode;
using ViewParts::Place;

// The hand is a child of an area laid over the board's columns, so its anchored position is
// measured from the board's centre and not from the canvas. The RectTransform is returned because
// the controller takes it as handTransform.
Platform::RectTransform& BuildHand(SceneNode& root, const ReplaySceneSettings& settings) {
    SceneNode& area =
        ViewParts::RectNode("HandArea", root, Place::At({0, 0}, settings.boardCentre, settings.boardSize));
    SceneNode& hand = ViewParts::RectNode(
        "Hand", area,
        Place::At({0.5f, 0.5f}, {0.0f, settings.handY}, {settings.handSize, settings.handSize}));
    auto& image = hand.AddComponent<Platform::UIImage>();
    image.SetColor(settings.handColor);
    image.SetCornerRadius(settings.handSize / 2.0f);  // round: a fingertip
    image.SetRaycastTarget(false);                    // touches go to the board below
    hand.SetActive(false);
    return *hand.GetRectTransform();
}

Platform::Button& BuildTakeOver(SceneNode& root, const ReplaySceneSettings& settings) {
    SceneNode& node = ViewParts::RectNode(
        "PlayFromHere", root, Place::At({0.5f, 0.0f}, {0.0f, settings.takeOverY}, settings.takeOverSize));
    auto& plate =
        ViewParts::SkinnedPicture(node, "button_text", settings.fallbackAccent, settings.cornerRadius, true);
    auto& button = node.AddComponent<Platform::Button>();
    button.SetTargetGraphic(&plate);
    SceneNode& caption = ViewParts::StretchNode("Caption", node);
    // On a stretched node a negative size delta is the total taken off both sides. The default
    // padding of 28 removes 56 from the width and 28 from the height, which leaves 404 by 102 of
    // the 460 by 130 plate: 28 free at each side, 14 above and below.
    caption.GetRectTransform()->SetSizeDelta({-2.0f * settings.takeOverPadding, -settings.takeOverPadding});
    ViewParts::SkinnedLabel(caption, settings.takeOverFontSize, true, SkinTextRole::Normal,
                            settings.fallbackText)
        .SetWrap(false);  // a button's caption stays on one line, shrunk to fit
    ViewParts::Localize(caption, settings.takeOverKey, true);
    // Hidden from the start; the controller receives this node as takeOverControl.
    node.SetActive(false);
    return button;
}

}  // namespace

// The controller goes on the root node, which stays active while the hand and the control start
// inactive. Its fields are filled in after AddComponent but still inside the BuildScope, so keep
// these assignments within this function.
ReplayScene ReplaySceneBuilder::Build(SceneNode& canvas, const ReplaySceneSettings& settings) {
    Platform::Scene& scene = Platform::Engine::ActiveScene();
    const Platform::BuildScope build(scene);
    SceneNode& root = ViewParts::StretchNode("Replay", canvas);
    ReplayScene built;
    Platform::RectTransform& hand = BuildHand(root, settings);
    Platform::Button& takeOver = BuildTakeOver(root, settings);
    auto& controller = root.AddComponent<ReplayController>();
    controller.replayAssets =
        ReplayAsset::LoadFolder(settings.folder.empty() ? ReplayAsset::DefaultFolder() : settings.folder);
    controller.handTransform = &hand;
    controller.takeOverControl = &takeOver.Node();
    // The listener refers to the controller without owning it. The button's node lies under the
    // controller's node, so the two belong to one subtree and go away together with it.
    takeOver.OnClick().AddListener([&controller] { controller.PlayFromHere(); });
    built.controller = &controller;
    built.hand = &hand.Node();
    built.takeOverButton = &takeOver;
    return built;
}

}  // namespace Stackrise
