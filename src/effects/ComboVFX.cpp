// ComboVFX: the combo factor turned into the clouds' line budgets.
#include "effects/ComboVFX.h"

#include <algorithm>

#include "events/EventDispatcher.h"
#include "events/Events.h"
#include "game/DataCenter.h"
#include "game/GameData.h"

namespace Stackrise {

using namespace Nuvik::EventsService;

// Both handlers end in HandleComboCommand, which reads the factor from DataCenter instead of the
// event, so a loaded game and a changed combo set the budgets the same way. Awake registers under
// this object's address and OnDestroy must unregister under the same one, since the stored lambdas
// capture this.
void ComboVFX::Awake() {
    EventDispatcher::RegisterEventHandler<GameDataLoadedEvent>(
        this, std::function<void()>([this] { HandleGameDataLoadedEvent(); }));
    EventDispatcher::RegisterEventHandler<ComboFactorUpdateEvent>(
        this, std::function<void()>([this] { HandleComboCommand(); }));
}

void ComboVFX::OnDestroy() {
    const void* target = static_cast<const void*>(this);
    EventDispatcher::UnregisterEventHandler<GameDataLoadedEvent>(target);
    EventDispatcher::UnregisterEventHandler<ComboFactorUpdateEvent>(target);
}

void ComboVFX::HandleGameDataLoadedEvent() {
    HandleComboCommand();
}

void ComboVFX::HandleComboCommand() {
    const auto game = DataCenter::GameData();
    const int factor = game != nullptr ? game->comboFactor : 1;
    // A factor of 4 gives k = 3, so 9 slow and 12 fast lines; a factor of 0 is held at k = 0.
    const int k = std::clamp(factor - 1, 0, kMaxLevel);
    if (ParticlePlexus* slow = slowParticles.Get()) slow->maxLineRenderers = kSlowLinesPerLevel * k;
    if (ParticlePlexus* fast = fastParticles.Get()) fast->maxLineRenderers = kFastLinesPerLevel * k;
}

}  // namespace Stackrise
