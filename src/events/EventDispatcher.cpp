// The list of per-type handler slots, so that RemoveAllHandlers() can reach every event type.
#include "events/EventDispatcher.h"

#include <vector>

namespace Nuvik::EventsService::Detail {

namespace {

std::vector<void (*)()>& SlotResets() {
    static std::vector<void (*)()> resets;
    return resets;
}

}  // namespace

void RegisterSlotReset(void (*reset)()) {
    SlotResets().push_back(reset);
}

void ResetAllSlots() {
    // By index: a handler destroyed here may register for a type never seen before, growing the list.
    auto& resets = SlotResets();
    for (std::size_t i = 0; i < resets.size(); ++i) {
        auto reset = resets[i];
        reset();
    }
}

}  // namespace Nuvik::EventsService::Detail
