// Button: a control that runs its click listeners when pressed and released over it while interactable.
//
//   auto& button = node.AddComponent<Platform::Button>();
//   button.OnClick().AddListener([] { ... });
// Depends on Selectable.h, UIEvent.h.
#pragma once

#include "platform/core/ui/Selectable.h"
#include "platform/core/ui/UIEvent.h"

namespace Platform {

// A push button.
class Button : public Selectable, public IPointerClickHandler {
public:
    [[nodiscard]] UIEvent<>& OnClick() { return _onClick; }
    // Runs the listeners as a click would (when interactable).
    void Press();

    void OnPointerClick(PointerEventData& data) override;

private:
    UIEvent<> _onClick;
};

}  // namespace Platform
