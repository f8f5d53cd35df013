// SkinnedText: the colour of a view's text taken from the current skin (SkinsController::SkinColors),
// again whenever the view shows it and on every SkinModifiedEvent; the fallback colour without a skin.
// Roles: Normal (the skin's normal text, drawn on the skin's plates and bands), TimeCombo (its accent
// text) and OnPopup (text on the skin's popup background: the normal text colour when it stands out
// from that background by 4.5 : 1 or more, else white or near black, whichever stands out more).
// Depends on skins (SkinsController, SkinColors), the event service and platform/core (Text).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneRef.h"

namespace Platform {
class Text;
}

namespace Stackrise {

struct SkinColors;

enum class SkinTextRole { Normal, TimeCombo, OnPopup };

class SkinnedText : public Platform::Behaviour {
public:
    static constexpr float kMinimumContrast = 4.5f;  // contrast ratio of body text to its background

    SkinTextRole role = SkinTextRole::Normal;
    Platform::Color fallbackColor = Platform::Color::White();

    // Colours the node's text from the current skin now.
    void Refresh();

    // The colour of a role under a skin's colours (null: the fallback).
    [[nodiscard]] static Platform::Color ColorFor(SkinTextRole role, const SkinColors* colors,
                                                  Platform::Color fallback);
    // The contrast ratio of two opaque colours (1 .. 21).
    [[nodiscard]] static float Contrast(Platform::Color a, Platform::Color b);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    // The node's text, found once (a view's texts are coloured again at every showing).
    Platform::ComponentRef<Platform::Text> _text;
};

}  // namespace Stackrise
