// The undo button and its throb; see UndoButton.h.
#include "ui/indicators/UndoButton.h"

#include <algorithm>
#include <cmath>

#include "events/DataEvents.h"
#include "events/EventDispatcher.h"
#include "events/TurnEvents.h"
#include "events/UndoEvents.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace Stackrise {

using Nuvik::EventsService::EventDispatcher;
using Nuvik::EventsService::GameDataLoadedEvent;
using Nuvik::EventsService::LevelFailedEvent;
using Nuvik::EventsService::UndoFinishEvent;
using Nuvik::EventsService::UndoStartEvent;

// Turns undo and game events into a throb of the node's scale. The handlers only set direction and
// speed, and Update reads direction each frame to choose between throbbing and easing back to
// scale 1. The handlers stay registered from here to OnDestroy, so an event that comes while the
// button is disabled still sets the state the next Update works from.
void UndoButton::Awake() {
    EventDispatcher::RegisterEventHandler<UndoStartEvent>(this, &UndoButton::HandleUndoStartEvent);
    EventDispatcher::RegisterEventHandler<UndoFinishEvent>(this, &UndoButton::HadnelUndoFinishEvent);
    // A game loaded or ended during an undo cuts it off without UndoFinishEvent.
    EventDispatcher::RegisterEventHandler<GameDataLoadedEvent>(this, &UndoButton::HadnelUndoFinishEvent);
    EventDispatcher::RegisterEventHandler<LevelFailedEvent>(this, &UndoButton::HadnelUndoFinishEvent);
}

void UndoButton::OnDestroy() {
    const void* target = static_cast<const void*>(this);
    EventDispatcher::UnregisterEventHandler<UndoStartEvent>(target);
    EventDispatcher::UnregisterEventHandler<UndoFinishEvent>(target);
    EventDispatcher::UnregisterEventHandler<GameDataLoadedEvent>(target);
    EventDispatcher::UnregisterEventHandler<LevelFailedEvent>(target);
}

void UndoButton::UseUndo() {
    Nuvik::EventsService::PressUndoButtonEvent press;
    EventDispatcher::Raise(press);
}

// Starts at full shrinking speed, so the first frame already moves the scale by pusleMaxSpeed:
// with the defaults from 1 to 0.9.
void UndoButton::HandleUndoStartEvent() {
    direction = -1;
    pulsatingSpeed = -pusleMaxSpeed;
}

// Leaves the scale and the speed as they are: EaseBack brings the scale home, and the next start
// overwrites the speed. Without an undo running this changes nothing.
void UndoButton::HadnelUndoFinishEvent() {
    direction = 0;
}

void UndoButton::Update() {
    if (direction != 0)
        Throb();
    else
        EaseBack();
}

void UndoButton::Throb() {
    pulsatingSpeed += pusleAcceleration * static_cast<float>(direction) * Platform::Time::DeltaTime();
    const float sign = pulsatingSpeed < 0.0f ? -1.0f : 1.0f;  // the sign of 0 counts as +1
    // Limits the magnitude and keeps the sign: with a limit of 0.1, a speed of -0.15 becomes -0.1.
    pulsatingSpeed = sign * std::min(pusleMaxSpeed, std::fabs(pulsatingSpeed));
    Platform::Transform& transform = GetTransform();
    const float scale = transform.LocalScale().x + pulsatingSpeed;  // a change per frame
    transform.SetLocalScale({scale, scale, scale});
    // Only the acceleration turns here. The old speed must be braked first, so the scale runs
    // somewhat past the limit before it comes back.
    if (direction > 0 && scale > 1.0f + pusleSize) direction = -1;
    if (direction < 0 && scale < 1.0f - pusleSize) direction = 1;
}

void UndoButton::EaseBack() {
    Platform::Transform& transform = GetTransform();
    const float x = transform.LocalScale().x;
    if (x == 1.0f) return;
    // Half the remaining distance per frame, whatever its duration: 0.8, 0.9, 0.95 and so on.
    const float scale = Platform::Lerp(x, 1.0f, 0.5f);
    transform.SetLocalScale({scale, scale, scale});
}

}  // namespace Stackrise
