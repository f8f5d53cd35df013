// BuildScope: holds back Awake and OnEnable of the components added while it is open, so code that
// assembles a subtree can set every field first, as a loaded scene or an instantiated template would.
// When the outermost scope closes, the held components wake in order of addition (those whose node is
// still inactive wake when it is activated). Templates::Instantiate opens one around each builder.
//
//   {
//       Platform::BuildScope build;
//       auto& input = node.AddComponent<BoardInputTouch>();
//       input.touchZone = &zone;        // set before Awake runs
//   }                                   // Awake, then OnEnable, here
// Depends on Scene.h.
#pragma once

namespace Platform {

class Scene;

// Scope during which added components wait to wake.
class BuildScope {
public:
    BuildScope();
    explicit BuildScope(Scene& scene);
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

private:
    Scene& _scene;
};

}  // namespace Platform
