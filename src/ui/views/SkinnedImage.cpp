// Skin-following UI images; see SkinnedImage.h.
#include "ui/views/SkinnedImage.h"

#include "events/DataEvents.h"
#include "events/EventDispatcher.h"
#include "platform/core/SceneNode.h"
#include "platform/core/ui/UIImage.h"
#include "skins/SkinsController.h"

namespace Stackrise {

using Nuvik::EventsService::EventDispatcher;
using Nuvik::EventsService::SkinModifiedEvent;

void SkinnedImage::Awake() {
    EventDispatcher::RegisterEventHandler<SkinModifiedEvent>(this, &SkinnedImage::Refresh);
}

void SkinnedImage::OnEnable() {
    Refresh();
}

void SkinnedImage::OnDestroy() {
    EventDispatcher::UnregisterEventHandler<SkinModifiedEvent>(static_cast<const void*>(this));
}

Platform::UIImage* SkinnedImage::Image() const {
    return GetComponent<Platform::UIImage>();
}

void SkinnedImage::Refresh() {
    Platform::UIImage* image = Image();
    if (image == nullptr) return;
    const auto assets = SkinsController::SkinAssets();
    const auto sprite = assets != nullptr && !spriteName.empty() ? assets->GetSprite(spriteName) : nullptr;
    const auto colors = SkinsController::SkinColors();
    Platform::Color tint = sprite != nullptr ? Platform::Color::White() : fallbackColor;
    if (tintFromPopupBackground && colors != nullptr) tint = colors->popupBackground;
    image->SetSprite(sprite);
    image->SetPreserveAspect(sprite != nullptr);
    image->SetCornerRadius(sprite != nullptr ? 0.0f : fallbackCornerRadius);
    image->SetColor(tint);
    image->SetEnabled(true);  // the skins controller switches off images whose sprite a skin lacks
    if (fallbackContent != nullptr) fallbackContent->SetActive(sprite == nullptr);
}

}  // namespace Stackrise
