// The unlock's cloud; see UnlockCloud.h.
#include "ui/menu/UnlockCloud.h"

#include <cmath>

#include "platform/core/SceneNode.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/ui/UIImage.h"

namespace Stackrise {

void UnlockCloud::Update() {
    _time += Platform::Time::DeltaTime();
    if (puffs.empty() || cycleTime <= 0.0f) return;
    const float count = static_cast<float>(puffs.size());
    for (std::size_t i = 0; i < puffs.size(); ++i) {
        // Each puff runs the cycle shifted by its share, so the cloud never empties.
        const float phase = std::fmod(_time / cycleTime + static_cast<float>(i) / count, 1.0f);
        const float scale = 0.6f + 0.7f * phase;
        puffs[i]->GetTransform().SetLocalScale({scale, scale, 1.0f});
        puffs[i]->SetAlpha(peakAlpha * std::sin(phase * 3.14159265f));
    }
}

}  // namespace Stackrise
