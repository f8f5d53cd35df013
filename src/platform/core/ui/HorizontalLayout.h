// HorizontalLayout: places the active children of its node side by side, equal widths, each filling the
// full height, the first child at the left, with an optional gap between them (reference pixels). It
// lays out when it starts, every late update, and on Apply(), so children added at any time find their
// place before they are next drawn. Depends on Component.h, RectTransform.h.
#pragma once

#include "platform/core/Component.h"

namespace Platform {

// Equal-width row layout of a node's children.
class HorizontalLayout : public Behaviour {
public:
    [[nodiscard]] float Spacing() const { return _spacing; }
    void SetSpacing(float spacing) { _spacing = spacing; }
    // Lays the children out now.
    void Apply();

protected:
    void Start() override { Apply(); }
    void LateUpdate() override { Apply(); }

private:
    float _spacing = 0.0f;  // reference pixels between neighbours
};

}  // namespace Platform
