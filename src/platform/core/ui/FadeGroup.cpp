// Opacity and interactivity of a UI subtree; see FadeGroup.h.
#include "platform/core/ui/FadeGroup.h"

#include <cstddef>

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
    // Asked of every ancestor of every control and graphic: the components are tested in place (no list
    // is made), each at the cost of a compare once its type is known.
    for (const SceneNode* at = &node; at != nullptr; at = at->Parent()) {
        for (std::size_t i = 0; i < at->ComponentCount(); ++i) {
            const FadeGroup* group = ComponentCast<FadeGroup>(at->ComponentAt(i));
            if (group == nullptr || !group->Enabled()) continue;
            state.alpha *= group->_alpha;
            state.interactable = state.interactable && group->_interactable;
            state.blocksPointer = state.blocksPointer && group->_blocksPointer;
        }
    }
    return state;
}

}  // namespace Platform
