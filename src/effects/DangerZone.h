// DangerZone: the glow over the top of the board that rises as the highest column nears the top. Every
// frame of a running game it counts the free rows above the highest column; when the count changes it
// glides the danger shader's parameter "Vector1_326CFC7D" of the glow's own material towards
// 1 − free / BoardHeight over smoothUpdateTime seconds (from wherever the parameter stands), so an empty
// board reads −0.3, ten rows 0.7 and a full column 1. While the count holds, nothing restarts.
// Settings: dangerZone (the sprite renderer showing the skin's "danger_zone" picture, held weakly: the
// scene owns it elsewhere), smoothUpdateTime (seconds of one glide).
// Depends on game (DataCenter, GameData), board (StaticData, Grid) and platform/core.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneRef.h"
#include "platform/core/render/SpriteRenderer.h"

namespace Stackrise {

// Drives the danger glow from the running game's highest column.
class DangerZone : public Platform::Behaviour {
public:
    static constexpr const char* kDangerParameter = "Vector1_326CFC7D";  // 0 and below: no glow, 1: full
    static constexpr const char* kShaderName = "FX/DangerZone";          // the danger shader's name

    Platform::ComponentRef<Platform::SpriteRenderer> dangerZone;  // the danger glow
    float smoothUpdateTime = 0.5f;                                // seconds of one glide
    float prevValue = 0.0f;                                       // the last free-row count acted on

    // The glow value for a number of free rows: 1 − free / BoardHeight.
    [[nodiscard]] static float TargetFor(float freeRows);
    // The parameter as it stands now (0 without a renderer).
    [[nodiscard]] float CurrentValue() const;
    // Glides started so far (a test's view of "restarted").
    [[nodiscard]] int GlideCount() const { return _glides; }

protected:
    void Update() override;

private:
    Platform::Task Glide(float target);

    int _glides = 0;
};

}  // namespace Stackrise
