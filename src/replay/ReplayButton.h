// ReplayButton: one replay in the menu's list — its icon (the replay's own once it is unlocked, the lock
// picture before), its number from 1, and a press that plays it. A locked button ignores presses.
// Unlocked means replayId < PlayerData.unlockedReplays (no profile: locked). The icon is refreshed each
// time the button becomes active, so the panel shows an unlock after being switched off and on.
// Depends on ReplayController, game (DataCenter, PlayerData) and platform/core (UI image, text, button).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Component.h"

namespace Platform {
class Sprite;
class Text;
class UIImage;
}  // namespace Platform

namespace Stackrise {

class ReplayButton : public Platform::Behaviour {
public:
    Platform::UIImage* icon = nullptr;               // the picture shown
    std::shared_ptr<Platform::Sprite> unlockedIcon;  // the replay's icon (Init takes it when unset)
    std::shared_ptr<Platform::Sprite> lockedIcon;    // the lock
    Platform::Text* number = nullptr;                // the replay's number, from 1
    int32_t replayId = 0;

    [[nodiscard]] bool IsLocked() const;
    // Keeps the number, shows the button and its number (replayId + 1).
    void Init(int32_t id);
    // Plays the replay unless it is locked.
    void PlayReplay() const;
    // The icon for the current lock state.
    void Refresh() const;

protected:
    void OnEnable() override { Refresh(); }
};

}  // namespace Stackrise
