// The music and sound switches of the menu; see OptionsPanel.h.
#include "ui/menu/OptionsPanel.h"

#include "game/DataCenter.h"
#include "platform/core/ui/Toggle.h"

namespace Stackrise {

bool OptionsPanel::IsMusicOn() const {
    const auto profile = DataCenter::PlayerData();
    return profile && profile->musicOn;
}

void OptionsPanel::SetIsMusicOn(bool on) {
    if (const auto profile = DataCenter::PlayerData()) profile->SetMusic(on);
}

bool OptionsPanel::IsSFXOn() const {
    const auto profile = DataCenter::PlayerData();
    return profile && profile->sfxOn;
}

void OptionsPanel::SetIsSFXOn(bool on) {
    if (const auto profile = DataCenter::PlayerData()) profile->SetSfx(on);
}

void OptionsPanel::BindToggles() {
    OptionsPanel* panel = this;  // the toggles live on the panel's own subtree
    if (musicToggle != nullptr) musicToggle->OnValueChanged().AddListener([panel](bool on) { panel->SetIsMusicOn(on); });
    if (sfxToggle != nullptr) sfxToggle->OnValueChanged().AddListener([panel](bool on) { panel->SetIsSFXOn(on); });
}

void OptionsPanel::OnEnable() {
    // Shown without notifying: showing the stored switch must not write it back.
    if (musicToggle != nullptr) musicToggle->SetIsOnWithoutNotify(IsMusicOn());
    if (sfxToggle != nullptr) sfxToggle->SetIsOnWithoutNotify(IsSFXOn());
}

}  // namespace Stackrise
