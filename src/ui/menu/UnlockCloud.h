// UnlockCloud: the cloud shown over a reward's icon while it unlocks — soft round puffs that swell and
// fade in turn around the icon, for as long as it lives (the rewards panel destroys it). Settings: the
// puffs (images on child nodes) and the cycle time. Depends on platform/core (UIImage, Time).
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace Platform {
class UIImage;
}

namespace Stackrise {

class UnlockCloud : public Platform::Behaviour {
public:
    std::vector<Platform::UIImage*> puffs;  // own subtree
    float cycleTime = 1.2f;                 // seconds from a puff's birth to its fading out
    float peakAlpha = 0.8f;                 // 0..1

protected:
    void Update() override;

private:
    float _time = 0.0f;  // seconds alive
};

}  // namespace Stackrise
