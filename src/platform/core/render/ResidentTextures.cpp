// Textures kept uploaded; see ResidentTextures.h.
#include "platform/core/render/ResidentTextures.h"

#include <algorithm>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/render/Texture.h"

namespace Platform {
namespace {

// Holds weak texture lists grouped by owner, plus a counter that tells a reader its last snapshot
// is stale. Set swaps an owner's list, All locks what is still alive, and both Set and Clear raise
// the counter. A texture dying does not raise it.
struct OwnedSet {
    std::string owner;
    std::vector<std::weak_ptr<const Texture>> textures;
};

struct Registry {
    std::vector<OwnedSet> sets;
    std::uint64_t generation = 0;
    bool resetRegistered = false;
};

Registry& State() {
    static Registry registry;
    return registry;
}

}  // namespace

void ResidentTextures::Set(const std::string& owner, const std::vector<std::shared_ptr<const Texture>>& textures) {
    Registry& registry = State();
    // Clear leaves this flag alone, so the reset handler is registered only once.
    if (!registry.resetRegistered) {
        registry.resetRegistered = true;
        Engine::RegisterReset(kResetName, &ResidentTextures::Clear);
    }
    // An owner that sets again moves to the end of All()'s order.
    std::erase_if(registry.sets, [&owner](const OwnedSet& set) { return set.owner == owner; });
    if (!textures.empty()) {
        OwnedSet set{owner, {}};
        for (const auto& texture : textures) {
            if (texture != nullptr) set.textures.push_back(texture);
        }
        registry.sets.push_back(std::move(set));
    }
    ++registry.generation;
}

std::vector<std::shared_ptr<const Texture>> ResidentTextures::All() {
    std::vector<std::shared_ptr<const Texture>> all;
    for (const OwnedSet& set : State().sets) {
        for (const auto& weak : set.textures) {
            if (auto texture = weak.lock()) all.push_back(std::move(texture));
        }
    }
    return all;
}

std::uint64_t ResidentTextures::Generation() {
    return State().generation;
}

void ResidentTextures::Clear() {
    State().sets.clear();
    // Counting on rather than restarting at zero keeps a generation seen earlier from matching
    // again.
    ++State().generation;
}

}  // namespace Platform
