// Playing the authored replays; see ReplayController.h.
#include "replay/ReplayController.h"

namespace Stackrise {

const std::vector<ReplayData>& ReplayController::Replays() {
    static const std::vector<ReplayData> none;
    const ReplayController* controller = Instance();
    return controller != nullptr ? controller->replayAssets : none;
}

}  // namespace Stackrise
