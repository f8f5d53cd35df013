// ISkinRefreshable: a component that takes pictures of its own from the current skin (the value bars
// of the in-game indicators take their meter segments "meter_<set>_<n>"). The skins controller calls
// RefreshSkin on every active and enabled one while it applies a skin, found in the scene
// (Scene::FindObjectsImplementing). Standard library only.
#pragma once

namespace Stackrise {

// Re-reads its pictures from SkinsController::SkinAssets().
class ISkinRefreshable {
public:
    virtual ~ISkinRefreshable() = default;
    virtual void RefreshSkin() = 0;
};

}  // namespace Stackrise
