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
    // Registered from waking to destruction, not per showing, so a hidden image follows a change
    // of skin too.
    EventDispatcher::RegisterEventHandler<SkinModifiedEvent>(this, &SkinnedImage::HandleSkinModifiedEvent);
}

void SkinnedImage::HandleSkinModifiedEvent() {
    _spriteKnown = false;  // a package applied again may have been read anew
    Refresh();
}

void SkinnedImage::OnEnable() {
    Refresh();
}

void SkinnedImage::OnDestroy() {
    EventDispatcher::UnregisterEventHandler<SkinModifiedEvent>(static_cast<const void*>(this));
}

// A failed search is not remembered: while the node has no UIImage, each call looks again.
Platform::UIImage* SkinnedImage::Image() const {
    if (Platform::UIImage* image = _image.Get()) return image;
    Platform::UIImage* found = GetComponent<Platform::UIImage>();
    if (found != nullptr) _image = found;
    return found;
}

std::shared_ptr<Platform::Sprite> SkinnedImage::SpriteIn(const std::shared_ptr<SkinAssets>& assets) {
    // Leaves the kept lookup untouched, so returning to the same package and name needs no new
    // one.
    if (assets == nullptr || spriteName.empty()) return nullptr;
    // Compared by owner, not by address: a package freed and another made at the same place differ.
    const bool samePackage = !_spriteSource.owner_before(assets) && !assets.owner_before(_spriteSource);
    // The flag is needed beside _sprite because null is a valid result: a sprite the package lacks
    // is remembered as lacking and not searched for at every refresh.
    if (!_spriteKnown || !samePackage || _spriteSourceName != spriteName) {
        _sprite = assets->GetSprite(spriteName);
        // Held weakly, so this image does not keep a replaced package alive; the sprite itself is
        // shared and stays until the next lookup.
        _spriteSource = assets;
        _spriteSourceName = spriteName;
        _spriteKnown = true;
    }
    return _sprite;
}

void SkinnedImage::Refresh() {
    Platform::UIImage* image = Image();
    if (image == nullptr) return;
    const auto assets = SkinsController::SkinAssets();
    const auto sprite = SpriteIn(assets);
    const auto colors = SkinsController::SkinColors();
    // White leaves the sprite's own colours as they are.
    Platform::Color tint = sprite != nullptr ? Platform::Color::White() : fallbackColor;
    // Comes after the first choice and overrides it, with or without a sprite; when no skin
    // colours exist the first choice stands.
    if (tintFromPopupBackground && colors != nullptr) tint = colors->popupBackground;
    image->SetSprite(sprite);
    image->SetPreserveAspect(sprite != nullptr);
    image->SetCornerRadius(sprite != nullptr ? 0.0f : fallbackCornerRadius);
    image->SetColor(tint);
    image->SetEnabled(true);  // the skins controller switches off images whose sprite a skin lacks
    if (fallbackContent != nullptr) fallbackContent->SetActive(sprite == nullptr);
}

}  // namespace Stackrise
