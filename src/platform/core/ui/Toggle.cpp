// An on/off control; see Toggle.h.
#include "platform/core/ui/Toggle.h"

#include "platform/core/ui/Graphic.h"

namespace Platform {

void Toggle::SetIsOn(bool on) {
    if (on == _isOn) return;
    // The value and the check graphic change before the listeners run, so a listener reading IsOn
    // sees the new state, and one setting that same value again returns at the compare above.
    SetIsOnWithoutNotify(on);
    _onValueChanged.Invoke(_isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    ShowCheck();
}

void Toggle::SetCheckGraphic(Graphic* check) {
    _check = check;
    ShowCheck();
}

void Toggle::ShowCheck() {
    if (_check != nullptr) _check->SetEnabled(_isOn);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!_isOn);
}

}  // namespace Platform
