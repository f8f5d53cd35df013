// ComboCounterAnimation: drives the float shader parameter comboParam of the combo sprite (the sprite
// renderer on its own node, through that renderer's own material instance) toward the running game's
// combo factor, gliding over smoothUpdateTime whenever a game is loaded or the factor changes.
// The combo sprite's material uses the shader kShaderName, which draws the parameter as a growing glow.
// Depends on game (DataCenter), the event service and platform/core (SpriteRenderer).
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Task.h"

namespace Platform {
class SpriteRenderer;
}

namespace Stackrise {

class ComboCounterAnimation : public Platform::Behaviour {
public:
    static constexpr const char* kDefaultComboParam = "Vector1_63FAD1E2";
    static constexpr const char* kShaderName = "Stackrise/ComboGlow";  // drawn by the SDL backend
    static constexpr float kDefaultSmoothUpdateTime = 0.5f;            // seconds

    std::string comboParam = kDefaultComboParam;         // the float parameter driven by the combo
    float smoothUpdateTime = kDefaultSmoothUpdateTime;   // seconds of one glide
    Platform::SpriteRenderer* spriteRenderer = nullptr;  // taken from this node when it becomes active

    // Stops the running glide and starts a new one from the parameter's current value.
    void UpdateCombo();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Task Glide();
};

}  // namespace Stackrise
