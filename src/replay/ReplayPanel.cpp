// The menu's list of replays; see ReplayPanel.h.
#include "replay/ReplayPanel.h"

#include "platform/core/BuildScope.h"
#include "platform/core/Engine.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneNode.h"
#include "platform/core/Templates.h"
#include "platform/core/ui/Button.h"
#include "platform/core/ui/Text.h"
#include "platform/core/ui/UIImage.h"
#include "replay/ReplayAsset.h"
#include "replay/ReplayButton.h"
#include "replay/ReplayController.h"
#include "skins/SkinIcon.h"
#include "ui/views/ViewParts.h"

namespace Stackrise {
namespace {

using Platform::SceneNode;
using ViewParts::Place;

// One replay button: the plate, the icon inset on it, the number on a badge at the lower right.
SceneNode& BuildButton(SceneNode* parent, const ReplayPanelSettings& settings) {
    // Every part scales from buttonSize: at the default 150 the icon square is 120 and the badge
    // 54, so a new button size needs no other change here.
    const float size = settings.buttonSize;
    const float badge = size * 0.36f;
    SceneNode& node =
        ViewParts::RectNode("ReplayButton", *parent, Place::At({0.5f, 1.0f}, {0, 0}, {size, size}));
    auto& plate = node.AddComponent<Platform::UIImage>();
    plate.SetColor(settings.plate);
    plate.SetCornerRadius(settings.cornerRadius);
    SceneNode& iconNode =
        ViewParts::RectNode("Icon", node, Place::At({0.5f, 0.5f}, {0, 0}, {size * 0.8f, size * 0.8f}));
    auto& icon = iconNode.AddComponent<Platform::UIImage>();
    icon.SetPreserveAspect(true);
    // The icon covers most of the plate, so it is left out of hit testing and a press on it
    // reaches the plate, which is the button's target graphic.
    icon.SetRaycastTarget(false);
    // Anchored to the plate's lower right corner and moved inward by 0.3 of its own side: with a
    // badge of 54 that is 16.2 to the left and 16.2 up.
    SceneNode& badgeNode = ViewParts::RectNode(
        "Badge", node, Place::At({1.0f, 0.0f}, {-badge * 0.3f, badge * 0.3f}, {badge, badge}));
    auto& badgeImage = badgeNode.AddComponent<Platform::UIImage>();
    badgeImage.SetColor(settings.numberPlate);
    badgeImage.SetCornerRadius(badge * 0.5f);
    badgeImage.SetRaycastTarget(false);
    SceneNode& numberNode = ViewParts::StretchNode("Number", badgeNode);
    auto& number = numberNode.AddComponent<Platform::Text>();
    number.SetFontSize(settings.numberFontSize);
    number.SetBold(true);
    number.SetColor(settings.numberColor);
    number.SetAlignment(Platform::TextAnchor::MiddleCenter);

    auto& button = node.AddComponent<ReplayButton>();
    button.icon = &icon;
    button.number = &number;
    button.lockedIcon = settings.lockedIcon ? settings.lockedIcon : ReplayPanel::LockedIcon();
    auto& press = node.AddComponent<Platform::Button>();
    press.SetTargetGraphic(&plate);
    // The listener holds the ReplayButton by reference. Both components sit on the same node, so
    // the reference lasts as long as the button that calls it.
    press.OnClick().AddListener([&button] { button.PlayReplay(); });
    node.SetActive(false);  // Init shows it
    return node;
}

}  // namespace

std::shared_ptr<Platform::Sprite> ReplayPanel::LockedIcon() {
    // The load runs on the first call and its result is kept for the rest of the process, even if
    // it is null, so a picture that failed to load is not tried again.
    static const std::shared_ptr<Platform::Sprite> lock =
        SkinIcon::Load(ReplayAsset::DefaultFolder(), kLockedIconName);
    return lock;
}

// Awake reads replaysRoot, columns and rowHeight, which are assigned only after AddComponent. It
// must not run before they are set, and the BuildScope opened here spans those assignments.
ReplayPanel& ReplayPanel::Build(SceneNode& parent, const ReplayPanelSettings& settings) {
    Platform::Scene& scene = Platform::Engine::ActiveScene();
    const Platform::BuildScope build(scene);
    // The settings are captured by value because the registered template outlives this call, while
    // the caller's settings may be a temporary such as the default argument.
    Platform::Templates::Register(kButtonTemplateName, [settings](SceneNode* under) -> SceneNode& {
        return BuildButton(under, settings);
    });
    SceneNode& node = ViewParts::StretchNode("ReplaysPanel", parent);
    auto& panel = node.AddComponent<ReplayPanel>();
    panel.replaysRoot = &node;
    // Awake divides by columns and takes a remainder with it, so zero or a negative count becomes
    // one column.
    panel.columns = settings.columns > 0 ? settings.columns : 1;
    panel.rowHeight = settings.rowHeight;
    return panel;
}

void ReplayPanel::Awake() {
    if (replaysRoot == nullptr) return;
    const int count = static_cast<int>(ReplayController::Replays().size());
    for (int i = 0; i < count; ++i) {
        SceneNode* made = Platform::Templates::Instantiate(replayButtonTemplate, replaysRoot);
        auto* button = made != nullptr ? made->GetComponent<ReplayButton>() : nullptr;
        // Position and replay index both come from i, so a button that could not be made leaves a
        // gap and the later ones keep their places and numbers.
        if (button == nullptr) continue;
        if (Platform::RectTransform* rect = made->GetRectTransform()) {
            // Rows from the top, each button centred in its share of the row.
            const float x = (static_cast<float>(i % columns) + 0.5f) / static_cast<float>(columns);
            rect->SetAnchorMin({x, 1.0f});
            rect->SetAnchorMax({x, 1.0f});
            // With 5 columns and rows of 190, button 7 is in column 2 of row 1: x is 2.5 / 5 = 0.5
            // of the width, and y is -1.5 * 190 = -285 from the top.
            rect->SetAnchoredPosition({0.0f, -(static_cast<float>(i / columns) + 0.5f) * rowHeight});
        }
        button->Init(i);
    }
}

}  // namespace Stackrise
