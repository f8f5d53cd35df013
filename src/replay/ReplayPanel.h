// ReplayPanel: the menu's list of replays — when it is created, one ReplayButton per replay of
// ReplayController::Replays, made from the button template under replaysRoot and numbered in order, in
// rows of settings.columns buttons. Build assembles the panel over its parent's rectangle and registers
// the button template (a plate with the icon, the number in a corner and a press that plays the replay).
// Depends on ReplayButton, ReplayController, ui/views (ViewParts) and platform/core (templates, UI).
#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Platform {
class SceneNode;
class Sprite;
}  // namespace Platform

namespace Stackrise {

// The scene values of the replays list; reference pixels of the 1080 × 1920 canvas.
struct ReplayPanelSettings {
    int columns = 5;            // buttons per row
    float buttonSize = 150.0f;  // each button's square
    float rowHeight = 190.0f;   // from one row's centre to the next
    int numberFontSize = 40;
    float cornerRadius = 24.0f;
    std::shared_ptr<Platform::Sprite> lockedIcon;       // the lock; none: ReplayPanel::LockedIcon()
    Platform::Color plate{0.04f, 0.06f, 0.11f, 0.88f};  // behind each icon
    Platform::Color numberColor = Platform::Color::White();
    Platform::Color numberPlate{0.2f, 0.42f, 0.85f, 1.0f};  // the number's badge
};

class ReplayPanel : public Platform::Behaviour {
public:
    static constexpr const char* kButtonTemplateName = "ReplayButton";
    static constexpr const char* kLockedIconName = "locked";  // <replays folder>/locked.png

    Platform::SceneNode* replaysRoot = nullptr;              // parent of the buttons
    std::string replayButtonTemplate = kButtonTemplateName;  // template of a button
    int columns = 5;                                         // buttons per row
    float rowHeight = 190.0f;                                // reference pixels between rows

    // Builds the panel filling parent's rectangle and registers the button template.
    static ReplayPanel& Build(Platform::SceneNode& parent, const ReplayPanelSettings& settings = {});
    // The lock picture shipped with the replays.
    [[nodiscard]] static std::shared_ptr<Platform::Sprite> LockedIcon();

protected:
    void Awake() override;
};

}  // namespace Stackrise
