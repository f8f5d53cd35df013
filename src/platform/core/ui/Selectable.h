// Selectable: the base of UI controls (Button, Toggle). It follows the pointer over its area to expose a
// pressed and a highlighted state for the look, and answers whether it reacts at all: its own
// Interactable flag and every fade group above it must allow it. A target graphic, when set, is tinted
// by the state (TintFor) at draw time.
// Depends on Component.h, input/PointerEvents.h, FadeGroup.h.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/input/PointerEvents.h"

namespace Platform {

class Graphic;

// A control that reacts to the pointer.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    // Tints multiplied into the target graphic's colour by state.
    struct Tints {
        Platform::Color normal = Platform::Color::White();
        Platform::Color pressed = Platform::Color::FromBytes(200, 200, 200);
        Platform::Color disabled = Platform::Color::FromBytes(200, 200, 200, 128);
    };

    [[nodiscard]] bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) {
        if (interactable == _interactable) return;
        _interactable = interactable;
        MarkDrawChanged();  // the tint follows it
    }
    // Its own flag and the fade groups above it.
    [[nodiscard]] bool IsInteractable() const;
    [[nodiscard]] bool IsPressed() const { return _pressed && _over; }

    [[nodiscard]] Graphic* TargetGraphic() const { return _targetGraphic; }
    void SetTargetGraphic(Graphic* graphic) {
        if (graphic == _targetGraphic) return;
        _targetGraphic = graphic;
        MarkDrawChanged();
    }
    [[nodiscard]] const Tints& StateTints() const { return _tints; }
    void SetStateTints(const Tints& tints) {
        _tints = tints;
        MarkDrawChanged();
    }
    // The tint for the current state.
    [[nodiscard]] Platform::Color CurrentTint() const;

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;

protected:
    void OnDisable() override;

private:
    // Sets the pointer state the tint follows; marks the node when it changes.
    void SetPointerState(bool pressed, bool over);

    bool _interactable = true;
    bool _pressed = false;
    bool _over = false;
    Graphic* _targetGraphic = nullptr;  // on this node or below; owned by its node
    Tints _tints;
};

}  // namespace Platform
