// A replay's button in the menu; see ReplayButton.h.
#include "replay/ReplayButton.h"

#include <string>

#include "game/DataCenter.h"
#include "game/PlayerData.h"
#include "platform/core/SceneNode.h"
#include "platform/core/ui/Text.h"
#include "platform/core/ui/UIImage.h"
#include "replay/ReplayController.h"

namespace Stackrise {

bool ReplayButton::IsLocked() const {
    // unlockedReplays works as a count: with 3 unlocked, ids 0 to 2 play and id 3 is still locked.
    const auto profile = DataCenter::PlayerData();
    return profile == nullptr || replayId >= profile->unlockedReplays;
}

void ReplayButton::Init(int32_t id) {
    replayId = id;
    const auto& replays = ReplayController::Replays();
    // An icon set beforehand wins over the replay's own. An id outside the list leaves the icon as
    // it was.
    if (!unlockedIcon && id >= 0 && static_cast<std::size_t>(id) < replays.size())
        unlockedIcon = replays[static_cast<std::size_t>(id)].icon;
    // Widened before adding, since the largest int32 id plus 1 would overflow.
    if (number != nullptr) number->SetText(std::to_string(int64_t(id) + 1));
    Node().SetActive(true);
    // Covers a button that was already active, where OnEnable has no reason to run.
    Refresh();
}

void ReplayButton::PlayReplay() const {
    if (IsLocked()) return;
    ReplayController::LoadReplay(replayId);
}

void ReplayButton::Refresh() const {
    if (icon == nullptr) return;
    const bool locked = IsLocked();
    icon->SetSprite(locked ? lockedIcon : unlockedIcon);
}

}  // namespace Stackrise
