// The indicators' assembly; see IndicatorsSceneBuilder.h.
#include "ui/indicators/IndicatorsSceneBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/BuildScope.h"
#include "platform/core/Engine.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Scene.h"
#include "platform/core/render/Light2D.h"
#include "platform/core/render/Material.h"
#include "platform/core/render/Sprite.h"
#include "platform/core/render/SpriteRenderer.h"
#include "platform/core/render/Texture.h"
#include "platform/core/ui/Button.h"
#include "platform/core/ui/Text.h"
#include "platform/core/ui/UIImage.h"
#include "ui/indicators/ValueBar.h"
#include "ui/views/SkinnedImage.h"
#include "ui/views/SkinnedText.h"
#include "ui/views/ViewParts.h"

namespace Stackrise {
namespace {

using Platform::SceneNode;
using Platform::Vector2;

// Assembles the in-game indicators as scene nodes and connects each component to the parts it
// drives. Build creates the stretched root with the light pulses, then the time, score and combo
// blocks, and last the undo button and the optional combo sprite. The helpers return the component
// they made, which Build passes on as a label or meter pointer and records in the returned
// IndicatorsScene. Fields are filled in after a component is added, so the whole assembly runs
// inside one BuildScope.
constexpr int kGlowTexturePixels = 64;  // the combo sprite's soft disc, square
constexpr const char* kUndoGlyph = "\u21B6";

SceneNode& RectNode(const char* name, SceneNode& parent, Vector2 anchor, Vector2 position, Vector2 size) {
    return ViewParts::RectNode(name, parent, ViewParts::Place::At(anchor, position, size));
}

// Anchors are fractions of the parent with y = 1 at the top, so blocks hung from kTop need a
// negative y to move down, while the undo button rises from kBottom with a positive one.
constexpr Vector2 kTop{0.5f, 1.0f};
constexpr Vector2 kBottom{0.5f, 0.0f};

Platform::Text& Label(const char* name, SceneNode& parent, const IndicatorBlockLayout& layout,
                      SkinTextRole role, Platform::Color fallback) {
    SceneNode& node = RectNode(name, parent, kTop, layout.centre, layout.labelSize);
    auto& text = node.AddComponent<Platform::Text>();
    text.SetFontSize(layout.fontSize);
    text.SetBold(true);
    text.SetWrap(false);
    text.SetAlignment(Platform::TextAnchor::MiddleCenter);
    // The fallback colour goes to the text itself and, below, to SkinnedText, so the label has it
    // from the start.
    text.SetColor(fallback);
    auto& colour = node.AddComponent<SkinnedText>();
    colour.role = role;
    colour.fallbackColor = fallback;
    return text;
}

// A row of segments centred under a label, with its controller on the row's node.
ValueBarController& Meter(const char* name, SceneNode& parent, const IndicatorBlockLayout& layout,
                          const std::string& set, int segments, const IndicatorsSceneSettings& settings) {
    // One gap fewer than segments: the time meter is 10 × 26 + 9 × 4 = 296 wide, the combo meter 5
    // × 40 + 4 × 6 = 224. The max keeps a meter of 0 segments at width 0 instead of minus one gap.
    const float width = static_cast<float>(segments) * layout.segmentSize.x +
                        static_cast<float>(std::max(segments - 1, 0)) * layout.segmentGap;
    SceneNode& row = RectNode(name, parent, kTop, {layout.centre.x, layout.centre.y - layout.meterOffset},
                              {width, layout.segmentSize.y});
    for (int i = 0; i < segments; ++i) {
        // Centre of segment i, measured from the row's middle. For the time meter, i = 0 gives
        // -148 + 13 = -135 and i = 9 gives -148 + 247 + 36 = 135, so the row is symmetric about
        // its label.
        const float x = -width * 0.5f + layout.segmentSize.x * (static_cast<float>(i) + 0.5f) +
                        layout.segmentGap * static_cast<float>(i);
        SceneNode& segment = RectNode("Segment", row, {0.5f, 0.5f}, {x, 0.0f}, layout.segmentSize);
        auto& image = segment.AddComponent<Platform::UIImage>();
        image.SetColor(settings.segmentColor);
        image.SetCornerRadius(settings.segmentCorner);
        // Segments are display only and must not take clicks meant for something else under the
        // pointer.
        image.SetRaycastTarget(false);
        segment.AddComponent<ValueBar>();
    }
    auto& meter = row.AddComponent<ValueBarController>();
    meter.meterAssetRef = set;
    meter.blinkTime = settings.blinkTime;
    return meter;
}

UndoButton& Undo(SceneNode& parent, const IndicatorsSceneSettings& settings) {
    // A node supplied by the caller gets just the UndoButton component: no image, glyph or click
    // listener is added, so its appearance and click handling stay with the caller.
    if (SceneNode* node = settings.undoNode.Get()) return node->AddComponent<UndoButton>();
    const float size = settings.undoSize;
    SceneNode& node = RectNode("UndoButton", parent, kBottom, settings.undoPosition, {size, size});
    auto& image = node.AddComponent<Platform::UIImage>();
    // Half the side as radius turns the square into a circle: 72 for a size of 144.
    image.SetCornerRadius(size * 0.5f);
    auto& skinned = node.AddComponent<SkinnedImage>();
    skinned.spriteName = "button_undo";
    skinned.fallbackColor = Platform::Color{0.2f, 0.42f, 0.85f, 1.0f};
    skinned.fallbackCornerRadius = size * 0.5f;
    SceneNode& glyph = Platform::Engine::ActiveScene().CreateNode("Glyph", &node);
    glyph.AddRectTransform().StretchToParent();
    auto& text = glyph.AddComponent<Platform::Text>();
    text.SetText(kUndoGlyph);
    // The cast drops the fraction: 144 × 0.55 = 79.2 becomes 79.
    text.SetFontSize(static_cast<int>(size * 0.55f));
    text.SetAlignment(Platform::TextAnchor::MiddleCenter);
    skinned.fallbackContent = &glyph;
    auto& button = node.AddComponent<Platform::Button>();
    button.SetTargetGraphic(&image);
    auto& undo = node.AddComponent<UndoButton>();
    // The reference captured is to the component, not to a local object, so it outlives this
    // function. Button and UndoButton share a node, which keeps the listener's target alive as
    // long as the button; moving one to another node would end that.
    button.OnClick().AddListener([&undo] { undo.UseUndo(); });
    return undo;
}

// A white disc fading out toward its rim: the halo the combo shader grows.
std::shared_ptr<Platform::Sprite> GlowSprite(float worldSize) {
    Platform::Image image;
    image.width = kGlowTexturePixels;
    image.height = kGlowTexturePixels;
    image.pixels.resize(static_cast<std::size_t>(kGlowTexturePixels * kGlowTexturePixels * 4));
    const float half = static_cast<float>(kGlowTexturePixels) * 0.5f;
    for (int y = 0; y < kGlowTexturePixels; ++y) {
        for (int x = 0; x < kGlowTexturePixels; ++x) {
            // The added 0.5 samples at pixel centres, so x = 0 and x = 63 give -0.984 and 0.984
            // and the disc is centred exactly.
            const float dx = (static_cast<float>(x) + 0.5f - half) / half;
            const float dy = (static_cast<float>(y) + 0.5f - half) / half;
            // Corners lie about 1.39 from the centre, which would make the fade -0.39. Without the
            // clamp, squaring that would bring alpha back to about 39 in the corners.
            const float fade = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            std::uint8_t* pixel = &image.pixels[static_cast<std::size_t>((y * kGlowTexturePixels + x) * 4)];
            // White even where fully transparent, so the renderer's colour alone decides the tint
            // and filtering at the rim mixes in no dark edge.
            pixel[0] = pixel[1] = pixel[2] = 255;
            // Squaring softens the falloff: halfway to the rim the fade is 0.5 and alpha is 63,
            // not 127.
            pixel[3] = static_cast<std::uint8_t>(255.0f * fade * fade);
        }
    }
    auto texture = Platform::Texture::Create("ComboGlow", std::move(image));
    // Makes the sprite worldSize units across whatever the texture's resolution: 64 / 1.2 is about
    // 53.3 pixels per unit. worldSize must be above 0.
    const float pixelsPerUnit = static_cast<float>(kGlowTexturePixels) / worldSize;
    return Platform::Sprite::Create(
        texture, {0, 0, static_cast<float>(kGlowTexturePixels), static_cast<float>(kGlowTexturePixels)},
        {0.5f, 0.5f}, pixelsPerUnit, "ComboGlow");
}

ComboCounterAnimation* ComboSprite(const IndicatorsSceneSettings& settings) {
    SceneNode* parent = settings.comboSpriteParent.Get();
    if (parent == nullptr) return nullptr;
    SceneNode& node = Platform::Engine::ActiveScene().CreateNode("ComboSprite", parent);
    node.GetTransform().SetLocalPosition(settings.comboSpritePosition);
    auto& renderer = node.AddComponent<Platform::SpriteRenderer>();
    renderer.SetSprite(GlowSprite(settings.comboSpriteSize));
    renderer.SetSortingOrder(settings.comboSpriteSortingOrder);
    renderer.SetColor(settings.fallbackAccent);
    // The shader has to be the one that declares the animation's comboParam, which is left at its
    // default here. The glide then writes to the renderer's own instance, not to this shared
    // material.
    renderer.SetSharedMaterial(Platform::Material::Create(ComboCounterAnimation::kShaderName, "ComboGlow"));
    auto& animation = node.AddComponent<ComboCounterAnimation>();
    animation.smoothUpdateTime = settings.smoothUpdateTime;
    return &animation;
}

}  // namespace

IndicatorsScene IndicatorsSceneBuilder::Build(SceneNode& parent, const IndicatorsSceneSettings& settings) {
    // Must be opened before the first component is added and last until the end: GameTimerUI, for
    // one, gets its label and meter only after AddComponent, and its OnEnable would otherwise find
    // them null.
    Platform::BuildScope scope;
    IndicatorsScene built;
    SceneNode& root = Platform::Engine::ActiveScene().CreateNode("Indicators", &parent);
    root.AddRectTransform().StretchToParent();
    built.root = &root;

    auto& timeout = root.AddComponent<GameTimeoutAnimation>();
    timeout.globalLight = settings.globalLight;
    timeout.pulseCurve = settings.pulseCurve;
    timeout.timeWarning = settings.timeWarning;
    timeout.timeCountdown = settings.timeCountdown;
    timeout.multiplier = settings.multiplier;
    built.timeout = &timeout;

    Platform::Text& timeLabel =
        Label("Time", root, settings.time, SkinTextRole::TimeCombo, settings.fallbackAccent);
    auto& timeMeter =
        Meter("TimeMeter", root, settings.time, settings.timeMeterSet, settings.timeSegments, settings);
    auto& timer = timeLabel.Node().AddComponent<GameTimerUI>();
    timer.timerText = &timeLabel;
    timer.valueBarController = &timeMeter;
    // Has to follow the timerText assignment, since without a label the call returns having listed
    // nothing.
    timer.ListTimesItCanShow();
    built.timer = &timer;
    built.timeMeter = &timeMeter;
    built.timeLabel = &timeLabel;

    Platform::Text& scoreLabel =
        Label("Score", root, settings.score, SkinTextRole::Normal, settings.fallbackText);
    auto& score = scoreLabel.Node().AddComponent<ScoreText>();
    score.scoreText = &scoreLabel;
    score.scoreUpdateTime = settings.scoreUpdateTime;
    score.ListFirstStrings();
    built.score = &score;
    built.scoreLabel = &scoreLabel;

    Platform::Text& comboLabel =
        Label("Combo", root, settings.combo, SkinTextRole::TimeCombo, settings.fallbackAccent);
    auto& comboMeter =
        Meter("ComboMeter", root, settings.combo, settings.comboMeterSet, settings.comboSegments, settings);
    auto& combo = comboLabel.Node().AddComponent<ComboCounterUI>();
    combo.comboText = &comboLabel;
    combo.valueBarController = &comboMeter;
    // Needs comboText set first, for the same reason as the timer's list.
    combo.ListMultipliersItCanShow();
    built.combo = &combo;
    built.comboMeter = &comboMeter;
    built.comboLabel = &comboLabel;

    // Hangs from parent rather than from root, so hiding the "Indicators" node leaves the undo
    // button showing.
    built.undoButton = &Undo(parent, settings);
    // Null when no world node was named, which leaves the reference empty; callers must check it
    // before use.
    built.comboAnimation = ComboSprite(settings);
    return built;
}

}  // namespace Stackrise
