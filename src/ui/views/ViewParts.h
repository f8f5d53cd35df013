// ViewParts: the small pieces every screen of the game is assembled from — a rectangle node placed on
// its parent, a node stretched over its parent, a picture taken from the current skin, a text in the
// skin's colours and a localized text. The views, the menu, the in-game indicators and the scene assembly
// build with them, so a look is set up the same way everywhere.
// Depends on platform/core (scene nodes, rect layout, UI image and text), SkinnedImage, SkinnedText,
// ViewTextLabel and the localized text component.
#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/core/ui/Text.h"
#include "ui/views/SkinnedText.h"

namespace Platform {
class SceneNode;
class UIImage;
}  // namespace Platform

namespace Stackrise::ViewParts {

// Where a rectangle lies on its parent (reference pixels for position and size).
struct Place {
    Platform::Vector2 anchorMin{0.5f, 0.5f};
    Platform::Vector2 anchorMax{0.5f, 0.5f};
    Platform::Vector2 pivot{0.5f, 0.5f};
    Platform::Vector2 position;
    Platform::Vector2 size;

    // Anchored at one point of the parent, centred on position.
    [[nodiscard]] static Place At(Platform::Vector2 anchor, Platform::Vector2 position,
                                  Platform::Vector2 size) {
        return {anchor, anchor, {0.5f, 0.5f}, position, size};
    }
};

// A child node with a rect transform at place.
Platform::SceneNode& RectNode(const char* name, Platform::SceneNode& parent, const Place& place);
// A child node stretched over the whole parent.
Platform::SceneNode& StretchNode(const char* name, Platform::SceneNode& parent);
// The skin's picture `sprite` on node (fallback colour and corner radius while the skin has none).
Platform::UIImage& SkinnedPicture(Platform::SceneNode& node, const char* sprite, Platform::Color fallback,
                                  float corner, bool catchesPointer, bool popupTint = false);
// A text on node in the skin's colour for role (fallback while no skin is loaded).
Platform::Text& SkinnedLabel(Platform::SceneNode& node, int size, bool bold, SkinTextRole role,
                             Platform::Color fallback,
                             Platform::TextAnchor alignment = Platform::TextAnchor::MiddleCenter);
// The node's text shows the localization key's text (upper-cased when allCaps), again when the culture
// changes.
void Localize(Platform::SceneNode& node, const std::string& key, bool allCaps);

}  // namespace Stackrise::ViewParts
