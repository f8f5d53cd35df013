// One skin of the menu's list; see SkinToggle.h.
#include "ui/menu/SkinToggle.h"

#include "events/DataEvents.h"
#include "events/EventDispatcher.h"
#include "game/DataCenter.h"
#include "platform/core/SceneNode.h"
#include "platform/core/render/Sprite.h"
#include "platform/core/ui/Toggle.h"
#include "platform/core/ui/UIImage.h"
#include "skins/SkinsController.h"

namespace Stackrise {

using Nuvik::EventsService::EventDispatcher;
using Nuvik::EventsService::SkinModifiedEvent;

// Keeps one toggle in step with the profile. A flip reaches SetSkin through the listener bound
// here; SetSkin stores an allowed choice, and Refresh then redraws from the profile, which also
// reverts a refused one. Refresh handles SkinModifiedEvent only between OnEnable and OnDisable, so
// OnEnable calls it directly to catch up on changes made while inactive.
void SkinToggle::Awake() {
    SkinToggle* self = this;  // the toggle lives on this component's own subtree
    if (toggle != nullptr) toggle->OnValueChanged().AddListener([self](bool on) { self->SetSkin(on); });
}

void SkinToggle::Init(int32_t id) {
    // Stored before the node is activated, so a refresh caused by the activation already uses this
    // number.
    skinId = id;
    if (toggle != nullptr) toggle->Node().SetActive(true);
}

void SkinToggle::OnEnable() {
    EventDispatcher::RegisterEventHandler<SkinModifiedEvent>(this, &SkinToggle::Refresh);
    Refresh();
}

void SkinToggle::OnDisable() {
    EventDispatcher::UnregisterEventHandler<SkinModifiedEvent>(static_cast<const void*>(this));
}

bool SkinToggle::IsUnlocked() const {
    const auto profile = DataCenter::PlayerData();
    // unlockedSkins is a count: with 3, numbers 0 to 2 pass and 3 does not.
    return profile && skinId < profile->unlockedSkins;
}

void SkinToggle::Refresh() {
    const bool unlocked = IsUnlocked();
    if (icon != nullptr) {
        const auto icons = SkinsController::SkinIcons();
        // An unlocked skin without an entry in the icon list falls back to the locked picture.
        const bool known = skinId >= 0 && static_cast<std::size_t>(skinId) < icons.size();
        icon->SetSprite(unlocked && known ? icons[static_cast<std::size_t>(skinId)] : lockedSprite);
    }
    if (lockedMark != nullptr) lockedMark->SetActive(!unlocked);
    if (toggle == nullptr) return;
    toggle->SetInteractable(unlocked);
    const auto profile = DataCenter::PlayerData();
    // A notifying set could call SetSkin, which calls Refresh again.
    toggle->SetIsOnWithoutNotify(profile && profile->skinId == skinId);
}

void SkinToggle::SetToggle() {
    if (toggle != nullptr) toggle->SetIsOn(true);
}

void SkinToggle::SetSkin(bool isOn) {
    const auto profile = DataCenter::PlayerData();
    if (!profile) return;
    if (isOn && IsUnlocked()) {
        profile->SetSkin(skinId);
    }
    // A tap on the chosen skin leaves it chosen; a locked one never shows as chosen.
    Refresh();
}

}  // namespace Stackrise
