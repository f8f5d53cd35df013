// A push button; see Button.h.
#include "platform/core/ui/Button.h"

namespace Platform {

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    _onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

}  // namespace Platform
