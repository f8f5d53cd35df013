// UndoButton: the game view's undo control. Pressing it raises PressUndoButtonEvent; while an undo runs
// (UndoStartEvent to UndoFinishEvent) the node throbs, its scale swinging between 1 - pusleSize and
// 1 + pusleSize with an accelerating change per frame, and afterwards it eases back to scale 1, halving
// the distance every frame. An undo cut off by a new game or the end of the game (no UndoFinishEvent
// follows) lets it ease back too.
// Depends on the event service and platform/core.
#pragma once

#include "platform/core/Component.h"

namespace Stackrise {

class UndoButton : public Platform::Behaviour {
public:
    static constexpr float kDefaultAcceleration = 5.0f;  // change of the throb speed per second
    static constexpr float kDefaultMaxSpeed = 0.1f;      // scale change per frame
    static constexpr float kDefaultSize = 0.2f;          // swing around scale 1

    float pusleAcceleration = kDefaultAcceleration;
    float pusleMaxSpeed = kDefaultMaxSpeed;
    float pusleSize = kDefaultSize;
    float pulsatingSpeed = 0.0f;  // current scale change per frame
    int direction = 0;            // -1 shrinking, +1 growing, 0 at rest

    // Bound to the button: asks the turn driver for an undo.
    void UseUndo();
    void HandleUndoStartEvent();
    void HadnelUndoFinishEvent();

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void Throb();
    void EaseBack();
};

}  // namespace Stackrise
