// The base of UI controls; see Selectable.h.
#include "platform/core/ui/Selectable.h"

#include "platform/core/SceneNode.h"
#include "platform/core/ui/FadeGroup.h"

namespace Platform {

bool Selectable::IsInteractable() const {
    return _interactable && FadeGroup::Resolve(Node()).interactable;
}

Platform::Color Selectable::CurrentTint() const {
    if (!IsInteractable()) return _tints.disabled;
    return IsPressed() ? _tints.pressed : _tints.normal;
}

void Selectable::OnPointerDown(PointerEventData&) {
    _pressed = true;
}
void Selectable::OnPointerUp(PointerEventData&) {
    _pressed = false;
}
void Selectable::OnPointerEnter(PointerEventData&) {
    _over = true;
}
void Selectable::OnPointerExit(PointerEventData&) {
    _over = false;
}

void Selectable::OnDisable() {
    _pressed = false;
    _over = false;
}

}  // namespace Platform
