// Templates ("prefabs"): named builders that create a node subtree under a parent and return its root.
// Instantiating runs the builder afresh inside a BuildScope, so a template never copies live state and
// every component of the new subtree wakes after the builder has set its fields.
//
//   Platform::Templates::Register("Tile", [](Platform::SceneNode* parent) -> Platform::SceneNode& {
//       auto& node = Platform::Engine::ActiveScene().CreateNode("Tile", parent);
//       node.AddComponent<TileView>().size = 1.0f;
//       return node;
//   });
//   Platform::SceneNode* tile = Platform::Templates::Instantiate("Tile", board);
// The registry is process-wide and survives Engine::Reset (templates are code, not scene state).
// Depends on SceneNode.h, BuildScope.h.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class SceneNode;

// Process-wide registry of scene templates.
class Templates {
public:
    using Builder = std::function<SceneNode&(SceneNode* parent)>;

    // Registers (or replaces) the builder of a name; returns true when it replaced one. An empty
    // builder is refused with std::invalid_argument.
    static bool Register(std::string name, Builder builder);
    static bool Unregister(std::string_view name);
    [[nodiscard]] static bool Contains(std::string_view name);
    [[nodiscard]] static std::vector<std::string> Names();
    static void Clear();

    // Builds the template under parent (nullptr: a root) and returns the new root; the root ends up a
    // child of parent even when the builder put it elsewhere. An unknown name is logged and yields nullptr.
    static SceneNode* Instantiate(std::string_view name, SceneNode* parent = nullptr);
};

}  // namespace Platform
