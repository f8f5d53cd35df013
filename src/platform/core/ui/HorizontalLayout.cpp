// Equal-width row layout; see HorizontalLayout.h.
#include "platform/core/ui/HorizontalLayout.h"

#include <vector>

#include "platform/core/SceneNode.h"

namespace Platform {

void HorizontalLayout::Apply() {
    std::vector<SceneNode*> children;
    for (SceneNode* child : Node().Children()) {
        if (child->ActiveSelf()) children.push_back(child);
    }
    const float count = static_cast<float>(children.size());
    // An empty list skips the loop, so count is never 0 as a divisor. With four children, child 1
    // gets anchors 0.25 to 0.5.
    for (std::size_t i = 0; i < children.size(); ++i) {
        RectTransform& rect = children[i]->AddRectTransform();
        const float index = static_cast<float>(i);
        rect.SetAnchorMin({index / count, 0.0f});
        rect.SetAnchorMax({(index + 1.0f) / count, 1.0f});
        rect.SetPivot({0.5f, 0.5f});
        rect.SetAnchoredPosition(Vector2::Zero());
        // Narrows each slot by the spacing, half on either side of the centred pivot: neighbours
        // stand one spacing apart, the outer edges half.
        rect.SetSizeDelta({-_spacing, 0.0f});
    }
}

}  // namespace Platform
