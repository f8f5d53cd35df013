// The headless test driver; see EngineHarness.h.
#include "platform/core/EngineHarness.h"

#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace Platform {

EngineHarness::EngineHarness() {
    // Reset throws std::logic_error inside a frame, so a harness has to be constructed between
    // frames.
    Engine::Reset();
}
EngineHarness::~EngineHarness() {
    // The same holds here, more strictly: an exception leaving this destructor would terminate the
    // program.
    Engine::Reset();
}

Scene& EngineHarness::GetScene() const {
    return Engine::ActiveScene();
}

SceneNode& EngineHarness::CreateNode(std::string name, SceneNode* parent) const {
    return GetScene().CreateNode(std::move(name), parent);
}

void EngineHarness::RunFrames(int n) const {
    for (int i = 0; i < n; ++i) Engine::RunFrame();
}

bool EngineHarness::RunUntil(const std::function<bool()>& predicate, int maxFrames) const {
    // predicate is called up to maxFrames + 1 times, and once even when maxFrames is 0.
    if (predicate()) return true;
    for (int i = 0; i < maxFrames; ++i) {
        Engine::RunFrame();
        if (predicate()) return true;
    }
    return false;
}

void EngineHarness::RunSeconds(float seconds) const {
    // Ending 1e-5 s early keeps rounding in the summed steps from costing an extra frame; zero or
    // negative seconds run none.
    const double until = Time::TimeSinceStartPrecise() + static_cast<double>(seconds) - 1e-5;
    while (Time::TimeSinceStartPrecise() < until) {
        const double before = Time::TimeSinceStartPrecise();
        Engine::RunFrame();
        if (Time::TimeSinceStartPrecise() <= before) break;  // a frame step source of zero never gets there
    }
}

int EngineHarness::FrameCount() const {
    return Time::FrameCount();
}

}  // namespace Platform
