// Opacity and interactivity of a UI subtree; see FadeGroup.h.
#include "platform/core/ui/FadeGroup.h"

#include "platform/core/SceneNode.h"

namespace Platform {

void FadeGroup::SetAlpha(float alpha) {
    const float clamped = Clamp01(alpha);
    if (clamped == _alpha) return;
    _alpha = clamped;
    MarkDrawChanged();
}

FadeGroup::State FadeGroup::Resolve(const SceneNode& node) {
    State state;
    for (const SceneNode* at = &node; at != nullptr; at = at->Parent()) {
        for (const FadeGroup* group : at->GetComponents<FadeGroup>()) {
            if (!group->Enabled()) continue;
            state.alpha *= group->_alpha;
            state.interactable = state.interactable && group->_interactable;
            state.blocksPointer = state.blocksPointer && group->_blocksPointer;
        }
    }
    return state;
}

}  // namespace Platform
