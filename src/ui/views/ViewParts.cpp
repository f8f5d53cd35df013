// The pieces screens are assembled from; see ViewParts.h.
#include "ui/views/ViewParts.h"

#include "localization/engine/LocalizedText.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneNode.h"
#include "platform/core/ui/UIImage.h"
#include "ui/views/SkinnedImage.h"
#include "ui/views/ViewTextLabel.h"

namespace Stackrise::ViewParts {

// Creates nodes in the engine's active scene and dresses them with a skinned picture, a skinned
// text or a localized label. RectNode and StretchNode return the new node, which callers hand on
// to SkinnedPicture, SkinnedLabel and Localize. For a translated text SkinnedLabel comes before
// Localize, because the label that Localize adds writes into the node's Platform::Text and drops
// the string while there is none.
Platform::SceneNode& RectNode(const char* name, Platform::SceneNode& parent, const Place& place) {
    Platform::SceneNode& node = Platform::Engine::ActiveScene().CreateNode(name, &parent);
    auto& rect = node.AddRectTransform();
    rect.SetAnchorMin(place.anchorMin);
    rect.SetAnchorMax(place.anchorMax);
    rect.SetPivot(place.pivot);
    rect.SetAnchoredPosition(place.position);
    rect.SetSizeDelta(place.size);
    return node;
}

Platform::SceneNode& StretchNode(const char* name, Platform::SceneNode& parent) {
    Platform::SceneNode& node = Platform::Engine::ActiveScene().CreateNode(name, &parent);
    node.AddRectTransform().StretchToParent();
    return node;
}

// The fallback colour and corner radius are given both to the image and to SkinnedImage, so a
// change to one belongs in the other as well.
Platform::UIImage& SkinnedPicture(Platform::SceneNode& node, const char* sprite, Platform::Color fallback,
                                  float corner, bool catchesPointer, bool popupTint) {
    auto& image = node.AddComponent<Platform::UIImage>();
    image.SetColor(fallback);
    image.SetCornerRadius(corner);
    image.SetRaycastTarget(catchesPointer);
    auto& skinned = node.AddComponent<SkinnedImage>();
    skinned.spriteName = sprite;
    skinned.fallbackColor = fallback;
    skinned.fallbackCornerRadius = corner;
    skinned.tintFromPopupBackground = popupTint;
    return image;
}

Platform::Text& SkinnedLabel(Platform::SceneNode& node, int size, bool bold, SkinTextRole role,
                             Platform::Color fallback, Platform::TextAnchor alignment) {
    auto& text = node.AddComponent<Platform::Text>();
    text.SetFontSize(size);
    text.SetBold(bold);
    text.SetAlignment(alignment);
    text.SetColor(fallback);
    auto& colour = node.AddComponent<SkinnedText>();
    colour.role = role;
    colour.fallbackColor = fallback;
    return text;
}

// ViewTextLabel is added first because LocalizedText writes through it, and the key and the
// capitals are set before Init, which fills the text at once.
void Localize(Platform::SceneNode& node, const std::string& key, bool allCaps) {
    node.AddComponent<ViewTextLabel>();
    auto& localized = node.AddComponent<Nuvik::Localization::LocalizedText>();
    localized.SetLocalizationKey(key);
    localized.SetAllCaps(allCaps);
    // The text now, so a label is filled in the first frame its view draws (its Start comes a frame
    // after a view is shown) and the loading frame fits and rasterises it with the rest.
    localized.Init(true);
}

}  // namespace Stackrise::ViewParts
