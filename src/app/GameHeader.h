// GameHeader: the in-game header of the game view — time left, score and combo of the running game,
// each a text on the skin's plate ("text_time", "text_score", "text_combo"). The score and combo are
// read from DataCenter's game when they change (ScoreUpdateEvent, ComboFactorUpdateEvent) and when a
// game is loaded (GameDataLoadedEvent); the clock every frame. Handlers are registered when it wakes
// and dropped when it is destroyed.
// Settings: the three texts (own subtree, set by the scene assembly).
// Depends on game (DataCenter, FormatUtils), the event service and platform/core (Text).
#pragma once

#include "platform/core/Component.h"

namespace Platform {
class Text;
}

namespace Stackrise {

class GameHeader : public Platform::Behaviour {
public:
    Platform::Text* timeText = nullptr;
    Platform::Text* scoreText = nullptr;
    Platform::Text* comboText = nullptr;

    // Score and combo from the running game.
    void RefreshScore();
    // The time left of the running game.
    void RefreshTime();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace Stackrise
