// ReplayController: plays the authored replays (one per scene, SingletonBehaviour) and knows them all:
// replayAssets, in the order of their numbers, is set in the scene.
// Depends on ReplayData and the scene singleton base.
#pragma once

#include <vector>

#include "replay/ReplayData.h"
#include "scene/SingletonBehaviour.h"

namespace Stackrise {

class ReplayController : public SingletonBehaviour<ReplayController> {
public:
    std::vector<ReplayData> replayAssets;  // every replay, in the order of their numbers

    // The replays of the scene's controller; empty when the scene has none.
    [[nodiscard]] static const std::vector<ReplayData>& Replays();
};

}  // namespace Stackrise
