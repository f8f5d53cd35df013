// SceneImplementer<I>: the scene's component implementing I, found once and then kept as a weak handle.
// A view's upward call (start a game, open the menu) comes on a press, where a walk over every node of
// the scene with a dynamic_cast per component costs a good part of the frame. The implementer is a
// controller that lives as long as the scene, so the first call finds it (Scene::
// FindFirstObjectImplementing, which also wakes it) and later calls use it as long as it is alive and
// its node active in the hierarchy; once it is destroyed (or marked for it) or hidden the next call searches again.
// An implementer may also make itself known when it wakes (Keep), so that even the first call is free.
// Depends on platform/core (Engine, Scene, SceneRef).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneRef.h"

namespace Stackrise {

template <class I>
class SceneImplementer {
public:
    // The kept implementer while it still answers, else the scene's first one (kept); null when none.
    [[nodiscard]] I* Find() {
        if (Answers(_owner.Get())) return _found;
        _found = Platform::Engine::ActiveScene().FindFirstObjectImplementing<I>();
        _owner = dynamic_cast<Platform::Component*>(_found);
        return _found;
    }

    // Keeps implementer (a part of owner) as the one to answer, until owner is destroyed or hidden.
    void Keep(I& implementer, Platform::Component& owner) {
        _found = &implementer;
        _owner = &owner;
    }

private:
    // Alive, on a node active in the hierarchy, and not being destroyed (the scene's search skips those).
    static bool Answers(const Platform::Component* owner) {
        return owner != nullptr && !owner->IsBeingDestroyed() && !owner->Node().IsBeingDestroyed() &&
               owner->Node().ActiveInHierarchy();
    }

    Platform::ComponentRef<Platform::Component> _owner;
    I* _found = nullptr;
};

}  // namespace Stackrise
