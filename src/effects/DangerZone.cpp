// DangerZone: the free rows of the running game glided into the danger shader's parameter.
#include "effects/DangerZone.h"

#include "board/Grid.h"
#include "board/StaticData.h"
#include "game/DataCenter.h"
#include "game/GameData.h"
#include "platform/core/Time.h"

namespace Stackrise {

float DangerZone::TargetFor(float freeRows) {
    const auto data = DataCenter::StaticData();
    const float rows = static_cast<float>(data != nullptr ? data->BoardHeight : StaticData{}.BoardHeight);
    return 1.0f - freeRows / rows;
}

float DangerZone::CurrentValue() const {
    Platform::SpriteRenderer* renderer = dangerZone.Get();
    if (renderer == nullptr || !renderer->SharedMaterial()) return 0.0f;
    return renderer->SharedMaterial()->GetFloat(kDangerParameter);
}

void DangerZone::Update() {
    const auto game = DataCenter::GameData();
    if (game == nullptr || game->grid == nullptr) return;
    const auto data = DataCenter::StaticData();
    const int32_t totalHeight = data != nullptr ? data->BoardTotalHeight() : StaticData{}.BoardTotalHeight();
    // The column's height in tiles: the highest occupied row plus one (an empty grid has height 0), so a
    // full column of BoardTotalHeight tiles leaves no free row and the glow reaches 1.
    const int32_t height = game->grid->MaxHeight() + 1;
    const float freeRows = static_cast<float>(totalHeight - height);
    if (freeRows == prevValue) return;
    StopAllTasks();
    prevValue = freeRows;
    ++_glides;
    StartTask(Glide(TargetFor(freeRows)));
}

Platform::Task DangerZone::Glide(float target) {
    Platform::SpriteRenderer* renderer = dangerZone.Get();
    if (renderer == nullptr) co_return;
    const float start = renderer->MaterialInstance().GetFloat(kDangerParameter);
    float t = 0.0f;
    while (t < smoothUpdateTime) {
        renderer = dangerZone.Get();
        if (renderer == nullptr) co_return;  // the glow was taken down with its scene part
        renderer->MaterialInstance().SetFloat(kDangerParameter,
                                              Platform::Lerp(start, target, t / smoothUpdateTime));
        co_await Platform::WaitFrame{};
        t += Platform::Time::DeltaTime();
    }
    if ((renderer = dangerZone.Get()) != nullptr)
        renderer->MaterialInstance().SetFloat(kDangerParameter, target);
}

}  // namespace Stackrise
