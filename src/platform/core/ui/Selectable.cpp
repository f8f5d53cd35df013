// The base of UI controls; see Selectable.h.
#include "platform/core/ui/Selectable.h"

#include "platform/core/SceneNode.h"
#include "platform/core/ui/FadeGroup.h"

namespace Platform {

bool Selectable::IsInteractable() const {
    return _interactable && FadeGroup::Resolve(Node()).interactable;
}

Platform::Color Selectable::CurrentTint() const {
    // Tested before the press, so a control switched off while held shows the disabled tint.
    if (!IsInteractable()) return _tints.disabled;
    return IsPressed() ? _tints.pressed : _tints.normal;
}

void Selectable::SetPointerState(bool pressed, bool over) {
    if (pressed == _pressed && over == _over) return;
    _pressed = pressed;
    _over = over;
    MarkDrawChanged();
}

void Selectable::OnPointerDown(PointerEventData&) {
    SetPointerState(true, _over);
}
void Selectable::OnPointerUp(PointerEventData&) {
    SetPointerState(false, _over);
}
void Selectable::OnPointerEnter(PointerEventData&) {
    SetPointerState(_pressed, true);
}
// Keeps _pressed: IsPressed needs both flags, so sliding off ends the pressed look and sliding
// back restores it.
void Selectable::OnPointerExit(PointerEventData&) {
    SetPointerState(_pressed, false);
}

// Without this, a control disabled while held would keep both flags and could look pressed once
// enabled again.
void Selectable::OnDisable() {
    SetPointerState(false, false);
}

}  // namespace Platform
