// Toggle: an on/off control; a click while interactable flips it and runs the value listeners with the
// new value. Its check graphic, when set, is shown exactly while it is on.
// Depends on Selectable.h, UIEvent.h.
#pragma once

#include "platform/core/ui/Selectable.h"
#include "platform/core/ui/UIEvent.h"

namespace Platform {

class Graphic;

// A switch of the UI.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    [[nodiscard]] bool IsOn() const { return _isOn; }
    // Sets the value and runs the listeners when it changed.
    void SetIsOn(bool on);
    // Sets the value without running the listeners (showing a stored setting).
    void SetIsOnWithoutNotify(bool on);
    [[nodiscard]] UIEvent<bool>& OnValueChanged() { return _onValueChanged; }

    [[nodiscard]] Graphic* CheckGraphic() const { return _check; }
    void SetCheckGraphic(Graphic* check);

    void OnPointerClick(PointerEventData& data) override;

private:
    void ShowCheck();

    bool _isOn = false;
    Graphic* _check = nullptr;  // on this node or below; owned by its node
    UIEvent<bool> _onValueChanged;
};

}  // namespace Platform
