// The template registry; see Templates.h.
#include "platform/core/Templates.h"

#include <map>
#include <stdexcept>
#include <utility>

#include "platform/core/BuildScope.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace Platform {
namespace {

// Built on the first call, so registering from another file's static initializer works in any
// order; std::less<> lets string_view lookups avoid a temporary string.
std::map<std::string, Templates::Builder, std::less<>>& Registry() {
    static std::map<std::string, Templates::Builder, std::less<>> registry;
    return registry;
}

}  // namespace

bool Templates::Register(std::string name, Builder builder) {
    if (!builder) throw std::invalid_argument("Templates::Register: the builder of '" + name + "' is empty");
    auto& registry = Registry();
    // Checked before the insert, which moves name away: registering "Tile" twice returns false,
    // then true.
    const bool replaced = registry.contains(name);
    registry.insert_or_assign(std::move(name), std::move(builder));
    return replaced;
}

bool Templates::Unregister(std::string_view name) {
    auto& registry = Registry();
    const auto found = registry.find(name);
    if (found == registry.end()) return false;
    registry.erase(found);
    return true;
}

bool Templates::Contains(std::string_view name) {
    return Registry().contains(name);
}

// The map keeps its keys ordered, so the names come back sorted.
std::vector<std::string> Templates::Names() {
    std::vector<std::string> names;
    for (const auto& [name, builder] : Registry()) names.push_back(name);
    return names;
}

void Templates::Clear() {
    Registry().clear();
}

SceneNode* Templates::Instantiate(std::string_view name, SceneNode* parent) {
    const auto found = Registry().find(name);
    if (found == Registry().end()) {
        Log::Error("TEMPLATES: unknown template '" + std::string(name) + "' -> nothing created");
        return nullptr;
    }
    // Held as a copy because replacing or unregistering its own name would otherwise destroy the
    // function while it runs.
    const Builder builder = found->second;  // the builder may register templates itself
    Detail::CallbackScope callbacks;
    // The parent's scene takes precedence over the active one. The scope stays open through the
    // reparenting below, so components wake with the root already under its final parent.
    BuildScope build(parent != nullptr ? parent->OwnerScene() : Engine::ActiveScene());
    SceneNode& root = builder(parent);
    if (root.Parent() != parent) root.SetParent(parent, false);
    return &root;
}

}  // namespace Platform
