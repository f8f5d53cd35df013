// ComboVFX: the two particle clouds beside the board grow a web of lines as the combo climbs. With
// k = comboFactor − 1 held within 0..10, the slow cloud may draw 3 × k lines and the fast one 4 × k, so
// a combo factor of 1 shows no web and 11 or more shows 30 and 40 lines. Set on every
// GameDataLoadedEvent and ComboFactorUpdateEvent from the running game's combo factor.
// Settings: slowParticles, fastParticles (the clouds' ParticlePlexus, held weakly).
// Depends on events, game (DataCenter, GameData) and ParticlePlexus.
#pragma once

#include "effects/ParticlePlexus.h"
#include "platform/core/Component.h"
#include "platform/core/SceneRef.h"

namespace Stackrise {

// Sets the clouds' line budgets from the combo factor.
class ComboVFX : public Platform::Behaviour {
public:
    static constexpr int kMaxLevel = 10;          // combo levels above 1 that still add lines
    static constexpr int kSlowLinesPerLevel = 3;  // lines
    static constexpr int kFastLinesPerLevel = 4;  // lines

    Platform::ComponentRef<ParticlePlexus> slowParticles;
    Platform::ComponentRef<ParticlePlexus> fastParticles;

    void HandleGameDataLoadedEvent();
    void HandleComboCommand();

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Stackrise
