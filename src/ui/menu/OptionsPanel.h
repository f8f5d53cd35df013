// OptionsPanel: the menu's options — the music and sound switches. The toggles show the profile's
// switches whenever the panel becomes active, and a flip writes the switch back to the profile
// (PlayerData::SetMusic / SetSfx, which raise SoundDataModifiedEvent when the value changes).
// Depends on MenuPanel, game (DataCenter, PlayerData) and platform/core (Toggle).
#pragma once

#include "ui/menu/MenuPanel.h"

namespace Platform {
class Toggle;
}

namespace Stackrise {

class OptionsPanel : public MenuPanel {
public:
    Platform::Toggle* musicToggle = nullptr;  // own subtree
    Platform::Toggle* sfxToggle = nullptr;    // own subtree

    // The profile's switches; false without a profile. Writing changes the profile (none: nothing).
    [[nodiscard]] bool IsMusicOn() const;
    void SetIsMusicOn(bool on);
    [[nodiscard]] bool IsSFXOn() const;
    void SetIsSFXOn(bool on);

    // Binds the toggles to the switches (the scene's binding); called once by the menu's assembly.
    void BindToggles();

protected:
    void OnEnable() override;
};

}  // namespace Stackrise
