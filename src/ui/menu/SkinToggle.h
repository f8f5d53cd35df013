// SkinToggle: one skin in the rewards panel's list — the skin's icon when it is unlocked (skinId below
// the profile's unlockedSkins), the locked picture otherwise; only an unlocked skin can be switched on,
// and the toggle is on exactly for the profile's skin. Switching it on chooses the skin
// (PlayerData::SetSkin, which applies it and raises SkinModifiedEvent); every skin toggle refreshes on
// that event while active, so one toggle is on at a time. Depends on game (DataCenter), skins
// (SkinsController's icons), the event service and platform/core (Toggle, UIImage).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Component.h"

namespace Platform {
class Sprite;
class Toggle;
class UIImage;
}  // namespace Platform

namespace Stackrise {

class SkinToggle : public Platform::Behaviour {
public:
    Platform::Toggle* toggle = nullptr;  // own subtree, like the images
    Platform::UIImage* icon = nullptr;
    Platform::UIImage* pie = nullptr;    // not driven: a place for a progress pie
    std::shared_ptr<Platform::Sprite> lockedSprite;
    Platform::SceneNode* lockedMark = nullptr;  // shown over a locked skin; may be absent
    int32_t skinId = 0;

    // Takes the skin number and activates the toggle's node.
    void Init(int32_t id);
    // Icon, interactivity and on state from the profile.
    void Refresh();
    // Switches the toggle on (as a player's pick does).
    void SetToggle();
    // Bound to the toggle: on chooses the skin.
    void SetSkin(bool isOn);

    [[nodiscard]] bool IsUnlocked() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Stackrise
