// ComboCounterUI: the combo label ("x3") and the combo meter of the game view, updated when a game is
// loaded and when the combo factor changes, while the component is active.
// Depends on game (DataCenter, FormatUtils), the event service and platform/core (Text).
#pragma once

#include "platform/core/Component.h"

namespace Platform {
class Text;
}

namespace Stackrise {

class ValueBarController;

class ComboCounterUI : public Platform::Behaviour {
public:
    Platform::Text* comboText = nullptr;               // the label (own subtree)
    ValueBarController* valueBarController = nullptr;  // the combo meter (own subtree)

    // "x{0}" of the running game's combo factor, and the meter lit up to it (nothing without a game).
    void UpdateCombo();
    // Tells the label the multipliers a game usually reaches ("x1" to "x" kListedMultipliers), fitted
    // while the scene loads instead of in the frame each first shows.
    void ListMultipliersItCanShow();
    static constexpr int kListedMultipliers = 10;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Stackrise
