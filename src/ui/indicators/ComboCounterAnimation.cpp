// The combo sprite's shader glide; see ComboCounterAnimation.h.
#include "ui/indicators/ComboCounterAnimation.h"

#include "events/DataEvents.h"
#include "events/EventDispatcher.h"
#include "events/TurnEvents.h"
#include "game/DataCenter.h"
#include "game/GameData.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/core/render/SpriteRenderer.h"

namespace Stackrise {

using Nuvik::EventsService::ComboFactorUpdateEvent;
using Nuvik::EventsService::EventDispatcher;
using Nuvik::EventsService::GameDataLoadedEvent;

// Glides one float shader parameter of the sprite renderer on this node toward the running game's
// combo factor. Both events lead to UpdateCombo, which replaces a glide still running with a new
// one, so two glides never write the parameter at once. The renderer is fetched before the
// handlers are registered, so an event finds it in place.
void ComboCounterAnimation::OnEnable() {
    spriteRenderer = GetComponent<Platform::SpriteRenderer>();
    EventDispatcher::RegisterEventHandler<GameDataLoadedEvent>(this, &ComboCounterAnimation::UpdateCombo);
    EventDispatcher::RegisterEventHandler<ComboFactorUpdateEvent>(this, &ComboCounterAnimation::UpdateCombo);
}

void ComboCounterAnimation::OnDisable() {
    EventDispatcher::UnregisterEventHandler<GameDataLoadedEvent>(static_cast<const void*>(this));
    EventDispatcher::UnregisterEventHandler<ComboFactorUpdateEvent>(static_cast<const void*>(this));
}

void ComboCounterAnimation::UpdateCombo() {
    // Comes before the checks: without a game or a renderer the old glide still ends, and the
    // parameter stays where it was.
    StopAllTasks();
    if (spriteRenderer == nullptr || DataCenter::GameData() == nullptr) return;
    StartTask(Glide());
}

Platform::Task ComboCounterAnimation::Glide() {
    // The instance is asked for at every step: a material set on the renderer meanwhile is followed.
    const float start = spriteRenderer->MaterialInstance().GetFloat(comboParam);
    float t = 0.0f;
    while (t < smoothUpdateTime) {
        const auto game = DataCenter::GameData();
        if (game == nullptr) co_return;
        // Read again each frame, so a factor that changes mid-glide bends the path. From 1 toward
        // 3 over 0.5 s, t = 0.25 writes 2.
        const float target = static_cast<float>(game->comboFactor);
        spriteRenderer->MaterialInstance().SetFloat(comboParam,
                                                    Platform::Lerp(start, target, t / smoothUpdateTime));
        co_await Platform::WaitFrame{};
        t += Platform::Time::DeltaTime();
    }
    // The loop ends before its fraction reaches 1, so this write lands on the exact factor. With a
    // smoothUpdateTime of 0 the loop is skipped and the value jumps here.
    if (const auto game = DataCenter::GameData())
        spriteRenderer->MaterialInstance().SetFloat(comboParam, static_cast<float>(game->comboFactor));
}

}  // namespace Stackrise
