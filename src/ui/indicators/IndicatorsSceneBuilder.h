// IndicatorsSceneBuilder: assembles the in-game indicators under a node of the game view's canvas —
// node "Indicators" (stretched, with the time-out light pulses) holding, across the upper band, the
// time label with its 10-segment meter (set "time") on the left, the score label in the middle and
// the combo label with its 5-segment meter (set "combo") on the right; the throbbing undo button
// (on a node of the caller's, e.g. the views' undo button, or a button of its own); and, when the caller
// names a world node for it, the combo sprite whose shader parameter glides with the combo.
//
//   Stackrise::IndicatorsSceneSettings settings;
//   settings.globalLight = scene.globalLight;               // pulsed in the last 10 seconds
//   settings.undoNode = &views.undoButton->Node();         // throbs during an undo
//   settings.comboSpriteParent = boardRoot;                // optional world node
//   Stackrise::IndicatorsScene hud =
//   Stackrise::IndicatorsSceneBuilder::Build(*views.gameView->mainPanel->Node(), settings);
//
// Layout values are reference pixels of the 1080 × 1920 canvas, measured from the parent's top edge.
// Depends on the indicators, ui/views (SkinnedText), skins and platform/core.
#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/core/SceneRef.h"
#include "platform/core/render/AnimationCurve.h"
#include "ui/indicators/ComboCounterAnimation.h"
#include "ui/indicators/ComboCounterUI.h"
#include "ui/indicators/GameTimeoutAnimation.h"
#include "ui/indicators/GameTimerUI.h"
#include "ui/indicators/ScoreText.h"
#include "ui/indicators/UndoButton.h"
#include "ui/indicators/ValueBarController.h"

namespace Platform {
class Light2D;
class SceneNode;
class SpriteRenderer;
class Text;
}  // namespace Platform

namespace Stackrise {

// One label with its optional meter, placed by the centre of its block.
struct IndicatorBlockLayout {
    Platform::Vector2 centre;         // of the label, from the parent's top centre
    Platform::Vector2 labelSize;      // reference pixels
    int fontSize = 56;                // reference pixels
    Platform::Vector2 segmentSize{};  // of one meter segment
    float segmentGap = 6.0f;          // between segments
    float meterOffset = 80.0f;        // from the label's centre down to the meter's centre
};

// The scene values of the indicators.
struct IndicatorsSceneSettings {
    static constexpr int kComboSegments = 5;
    static constexpr int kTimeSegments = 10;

    // Behaviour.
    float scoreUpdateTime = ScoreText::kDefaultScoreUpdateTime;                // seconds
    float smoothUpdateTime = ComboCounterAnimation::kDefaultSmoothUpdateTime;  // seconds
    float blinkTime = ValueBarController::kDefaultBlinkTime;                   // seconds
    float timeWarning = GameTimeoutAnimation::kDefaultTimeWarning;             // seconds
    float timeCountdown = GameTimeoutAnimation::kDefaultTimeCountdown;         // seconds
    float multiplier = GameTimeoutAnimation::kDefaultMultiplier;
    // One pulse: the light from 1 up to 1.6 and back over 0.6 s (times the multiplier 0.25).
    Platform::AnimationCurve pulseCurve{{{0.0f, 4.0f}, {0.15f, 6.4f}, {0.6f, 4.0f}}};
    Platform::ComponentRef<Platform::Light2D> globalLight;  // none: the pulses change nothing

    // Meters (the skin's sprite sets "meter_<set>_<n>").
    std::string comboMeterSet = "combo";
    int comboSegments = kComboSegments;
    std::string timeMeterSet = "time";
    int timeSegments = kTimeSegments;

    // Undo: the node that throbs; none: a button of its own (raising PressUndoButtonEvent) is built.
    Platform::NodeRef undoNode;
    Platform::Vector2 undoPosition{-180.0f, 140.0f};  // own button: from the parent's bottom centre
    float undoSize = 144.0f;

    // Combo sprite: built only under a world node (its picture is drawn in the world, not the canvas).
    Platform::NodeRef comboSpriteParent;
    Platform::Vector3 comboSpritePosition{};  // world units, local to the parent
    float comboSpriteSize = 1.2f;             // world units across
    int comboSpriteSortingOrder = 50;

    // Layout, reference pixels.
    IndicatorBlockLayout time{{-360.0f, -95.0f}, {300.0f, 90.0f}, 60, {26.0f, 28.0f}, 4.0f, 80.0f};
    IndicatorBlockLayout score{{0.0f, -110.0f}, {420.0f, 130.0f}, 84};
    IndicatorBlockLayout combo{{360.0f, -95.0f}, {240.0f, 90.0f}, 60, {40.0f, 28.0f}, 6.0f, 80.0f};
    float segmentCorner = 6.0f;  // rounded segments while no skin draws them

    // Colours while no skin is loaded.
    Platform::Color fallbackText = Platform::Color::White();
    Platform::Color fallbackAccent{0.97f, 0.81f, 0.24f, 1.0f};  // time and combo
    Platform::Color segmentColor = Platform::Color::White();    // tints the skin's segment sprites too
};

// The parts of the assembled indicators, held weakly.
struct IndicatorsScene {
    Platform::NodeRef root;  // "Indicators"
    Platform::ComponentRef<ScoreText> score;
    Platform::ComponentRef<ComboCounterUI> combo;
    Platform::ComponentRef<ValueBarController> comboMeter;
    Platform::ComponentRef<ComboCounterAnimation> comboAnimation;  // none without comboSpriteParent
    Platform::ComponentRef<GameTimerUI> timer;
    Platform::ComponentRef<ValueBarController> timeMeter;
    Platform::ComponentRef<GameTimeoutAnimation> timeout;
    Platform::ComponentRef<UndoButton> undoButton;
    // The three labels, for the skins controller's scoreText, timeText and comboText.
    Platform::ComponentRef<Platform::Text> scoreLabel;
    Platform::ComponentRef<Platform::Text> timeLabel;
    Platform::ComponentRef<Platform::Text> comboLabel;
};

class IndicatorsSceneBuilder {
public:
    IndicatorsSceneBuilder() = delete;

    // Builds the indicators under parent (a node below a Platform::Canvas, stretched over the canvas or
    // its game view). Every component wakes once all its fields are set.
    static IndicatorsScene Build(Platform::SceneNode& parent, const IndicatorsSceneSettings& settings = {});
};

}  // namespace Stackrise
