// FadeGroup: a UI node whose opacity and interactivity apply to every node below it. Groups nest: the
// alphas multiply, and a group that is not interactable or does not block the pointer switches that off
// for its whole subtree. Alpha only changes what is drawn; Interactable off stops pointer events from
// reaching anything below (a hit there is still taken, so nothing behind receives it); BlocksPointer off
// makes the subtree transparent to hits, so the pointer reaches what lies behind.
// A disabled FadeGroup behaviour has no effect. Depends on Component.h.
#pragma once

#include "platform/core/Component.h"

namespace Platform {

class SceneNode;

// Opacity and interactivity of a UI subtree.
class FadeGroup : public Behaviour {
public:
    // What the fade groups above a node (and on it) add up to.
    struct State {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksPointer = true;
    };

    // 0 (invisible) .. 1 (opaque); values outside are clamped.
    [[nodiscard]] float Alpha() const { return _alpha; }
    void SetAlpha(float alpha);
    [[nodiscard]] bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) {
        if (interactable == _interactable) return;
        _interactable = interactable;
        MarkDrawChanged();  // the tint of the controls below follows it
    }
    [[nodiscard]] bool BlocksPointer() const { return _blocksPointer; }
    void SetBlocksPointer(bool blocks) { _blocksPointer = blocks; }

    // The combined state of the enabled groups on the node and all its ancestors.
    [[nodiscard]] static State Resolve(const SceneNode& node);

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksPointer = true;
};

}  // namespace Platform
