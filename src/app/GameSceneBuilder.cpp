// The game scene's assembly; see GameSceneBuilder.h.
#include "app/GameSceneBuilder.h"

#include <algorithm>
#include <string>

#include "app/MovePlayer.h"
#include "audio/GameSounds.h"
#include "audio/SoundSceneBuilder.h"
#include "effects/EffectsSceneBuilder.h"
#include "flow/GameController.h"
#include "game/RewardInfo.h"
#include "game/RewardsController.h"
#include "game/StatsController.h"
#include "input/BoardInputAI.h"
#include "input/BoardInputTouch.h"
#include "localization/engine/LocalizedText.h"
#include "platform/core/AssetPackage.h"
#include "platform/core/BuildScope.h"
#include "platform/core/Engine.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Scene.h"
#include "platform/core/Templates.h"
#include "platform/core/render/Camera.h"
#include "platform/core/render/Light2D.h"
#include "platform/core/render/LineRenderer.h"
#include "platform/core/render/Material.h"
#include "platform/core/render/SpriteRenderer.h"
#include "platform/core/render/WorldOverlay.h"
#include "platform/core/ui/Button.h"
#include "platform/core/ui/Canvas.h"
#include "platform/core/ui/FadeGroup.h"
#include "platform/core/ui/HorizontalLayout.h"
#include "platform/core/ui/Text.h"
#include "platform/core/ui/UIImage.h"
#include "presentation/TilePrefab.h"
#include "replay/ReplaySceneBuilder.h"
#include "skins/SkinIcon.h"
#include "skins/SkinsController.h"
#include "skins/TileArt.h"
#include "tutorial/TutorialController.h"
#include "ui/indicators/IndicatorsSceneBuilder.h"
#include "ui/views/SkinnedImage.h"
#include "ui/views/SkinnedText.h"
#include "ui/views/ViewParts.h"
#include "ui/views/ViewTextLabel.h"

namespace Stackrise {
namespace {

using Platform::Color;
using Platform::SceneNode;
using Platform::Vector2;

// What the build steps make for the skins controller, wired to it once everything stands.
struct SkinTargets {
    Platform::ComponentRef<Platform::SpriteRenderer> boardBackground;
    Platform::ComponentRef<Platform::SpriteRenderer> dangerZone;
    Platform::ComponentRef<Platform::UIImage> upperBackground;
    Platform::ComponentRef<Platform::UIImage> centerBackground;
    Platform::ComponentRef<Platform::UIImage> lowerBackground;
    Platform::NodeRef scoreText;
    Platform::NodeRef timeText;
    Platform::NodeRef comboText;
    std::shared_ptr<Platform::Material> normalText = Platform::Material::Create();
    std::shared_ptr<Platform::Material> timeComboText = Platform::Material::Create();
    std::shared_ptr<Platform::Material> popupBackground = Platform::Material::Create();
};

SceneNode& RectNode(const std::string& name, SceneNode& parent, Vector2 anchor, Vector2 pivot,
                    Vector2 position, Vector2 size) {
    return ViewParts::RectNode(name.c_str(), parent, {anchor, anchor, pivot, position, size});
}

Platform::SpriteRenderer& WorldSprite(const std::string& name, SceneNode* parent, Platform::Vector3 position,
                                      std::shared_ptr<Platform::Sprite> sprite, Color color, int order) {
    SceneNode& node = Platform::Engine::ActiveScene().CreateNode(name, parent);
    node.GetTransform().SetLocalPosition(position);
    auto& renderer = node.AddComponent<Platform::SpriteRenderer>();
    renderer.SetSprite(std::move(sprite));
    renderer.SetColor(color);
    renderer.SetSortingOrder(order);
    return renderer;
}

void WorldLine(const std::string& name, SceneNode* parent, float y, float left, float right, Color color,
               const BackdropSettings& settings) {
    auto& line =
        Platform::Engine::ActiveScene().CreateNode(name, parent).AddComponent<Platform::LineRenderer>();
    const Platform::Vector3 points[] = {{left, y, 0}, {right, y, 0}};
    line.SetPositions(points);
    line.SetWidth(settings.lineWidth);
    line.SetStartColor(color);
    line.SetEndColor(color);
    line.SetSortingOrder(settings.lineOrder);
}

void BuildCameraAndLights(const SceneSettings& settings, GameScene& built) {
    Platform::Scene& scene = Platform::Engine::ActiveScene();
    SceneNode& cameraNode = scene.CreateNode("Main Camera");
    cameraNode.SetTag(Platform::Camera::MainCameraTag);
    cameraNode.GetTransform().SetPosition(settings.layout.CameraPosition());
    auto& camera = cameraNode.AddComponent<Platform::Camera>();
    camera.SetOrthographicSize(settings.layout.CameraSize());
    camera.SetBackgroundColor(settings.camera.background);
    built.camera = &camera;

    auto& light = scene.CreateNode("GlobalLight").AddComponent<Platform::Light2D>();
    light.SetLightType(Platform::Light2DType::Global);
    light.SetIntensity(settings.lights.globalIntensity);
    built.globalLight = &light;
}

void BuildBackdrop(const BoardLayout& layout, const BackdropSettings& settings, const SkinsSettings& skins,
                   SkinTargets& targets) {
    const float columns = static_cast<float>(layout.columns);
    const float rows = static_cast<float>(layout.rows);
    const float centreX = (columns - 1.0f) * 0.5f;
    const float centreY = (rows - 1.0f) * 0.5f;
    SceneNode& backdrop = Platform::Engine::ActiveScene().CreateNode("Backdrop");
    // The skin's board background and danger zone: pictures only when the skin has them.
    targets.boardBackground = &WorldSprite("BoardBackground", &backdrop, {centreX, centreY, 0}, nullptr,
                                           Color::White(), skins.boardBackgroundOrder);
    targets.boardBackground->SetDrawSize(skins.boardBackgroundSize * (1.0f / BoardLayout::kCellPixels));
    targets.dangerZone = &WorldSprite("DangerZone", &backdrop, {centreX, rows - 1.0f, 0}, nullptr,
                                      Color::White(), skins.dangerZoneOrder);
    // One lane per column, alternating in shade.
    const auto even = TileArt::Solid(settings.stripeEven);
    const auto odd = TileArt::Solid(settings.stripeOdd);
    for (int32_t column = 0; column < layout.columns; ++column) {
        auto& lane =
            WorldSprite("Lane" + std::to_string(column), &backdrop, {static_cast<float>(column), centreY, 0},
                        column % 2 == 0 ? even : odd, Color::White(), settings.stripeOrder);
        lane.GetTransform().SetLocalScale({settings.stripeWidth, rows, 1.0f});
    }
    const float preview = static_cast<float>(layout.previewRows);
    WorldSprite("PreviewShade", &backdrop, {centreX, preview * 0.5f - 0.5f, 0},
                TileArt::Panel(columns + 2 * settings.boardPadding, preview + settings.boardPadding,
                               settings.previewCorner, settings.previewShade),
                Color::White(), settings.previewShadeOrder);
    WorldLine("PreviewLine", &backdrop, preview - 0.5f, -0.5f, columns - 0.5f, settings.separator, settings);
    WorldLine("TopLine", &backdrop, rows - 0.5f, -0.5f, columns - 0.5f, settings.dangerLine, settings);
}

// The sound manager, and the game's clips loaded for the board and the music.
GameSounds BuildSound(const SoundSettings& settings, GameScene& built) {
    built.sound = &SoundSceneBuilder::Build(nullptr);
    SoundLibrary library = settings.folder.empty() ? SoundLibrary() : SoundLibrary(settings.folder);
    return GameSounds::Load(library);
}

// The skin's three backgrounds on a canvas drawn behind the world: above the board, along it, below it.
void BuildBackgrounds(const SceneSettings& settings, GameScene& built, SkinTargets& targets) {
    Platform::Scene& scene = Platform::Engine::ActiveScene();
    SceneNode& canvasNode = scene.CreateNode("Backgrounds");
    auto& canvas = canvasNode.AddComponent<Platform::Canvas>();
    canvas.SetDrawsBehindWorld(true);
    canvas.SetSortingOrder(settings.skins.backgroundCanvasOrder);
    // The bands lie where the views draw theirs; the centre band covers what is between them.
    const float width = Platform::Canvas::ReferenceWidth;
    const float top = Platform::Canvas::ReferenceHeight;
    const float upper = top - settings.views.upperBandHeight;
    const float lower = settings.views.lowerBandHeight;
    auto band = [&](const char* name, float bottom, float top) -> Platform::ComponentRef<Platform::UIImage> {
        SceneNode& node = RectNode(name, canvasNode, {0, 0}, {0, 0}, {0, bottom}, {width, top - bottom});
        auto& image = node.AddComponent<Platform::UIImage>();
        image.SetRaycastTarget(false);
        image.SetEnabled(false);  // until a skin gives it a picture
        return &image;
    };
    targets.upperBackground = band("Upper", upper, top);
    targets.centerBackground = band("Center", lower, upper);
    targets.lowerBackground = band("Lower", 0.0f, lower);
    built.backgrounds = &canvasNode;
}

void BuildBoard(const SceneSettings& settings, const GameSounds& sounds, GameScene& built) {
    GameSceneBuilder::RegisterTileTemplate(settings.tiles);
    BoardSceneSettings board = settings.board;
    // Clips the scene settings leave unset come from the game's sounds; a clip that could not be loaded
    // stays a silent placeholder.
    if (board.matchAudioClip.empty()) board.matchAudioClip = sounds.match;
    if (!board.nextLine) board.nextLine = sounds.newLine;
    if (!board.whiteLine) board.whiteLine = sounds.whiteLine;
    if (!board.death) board.death = sounds.gameOver;
    built.board = BoardSceneBuilder::Build(nullptr, board);
    // The held run's light: a soft glow the height of the board over the column it hovers above.
    if (Platform::Light2D* glow = built.board.pointColumn.Get()) {
        glow->SetOuterRadius(settings.lights.columnLightRadius);
        glow->SetIntensity(settings.lights.columnLightIntensity);
        glow->GetTransform().SetLocalScale({1.0f, settings.lights.columnLightStretch, 1.0f});
    }
}

void BuildSkins(const SceneSettings& settings, const SkinTargets& targets, GameScene& built) {
    auto& skins = Platform::Engine::ActiveScene().CreateNode("Skins").AddComponent<SkinsController>();
    const std::filesystem::path icons = settings.skins.iconFolder.empty()
                                            ? Platform::AssetPackage::StreamingAssetsRoot() / "icons"
                                            : settings.skins.iconFolder;
    skins.skins = SkinIcon::LoadAll(icons, settings.skins.names);
    skins.pixelsPerUnit = settings.skins.pixelsPerUnit;
    skins.mainCamera = built.camera;
    skins.normalTextMaterial = targets.normalText;
    skins.timeComboTextMaterial = targets.timeComboText;
    skins.popupBackgroundMaterial = targets.popupBackground;
    skins.upperBackground = targets.upperBackground;
    skins.centerBackground = targets.centerBackground;
    skins.lowerBackground = targets.lowerBackground;
    skins.boardBackground = targets.boardBackground;
    skins.dangerZone = targets.dangerZone;
    skins.scoreText = targets.scoreText;
    skins.timeText = targets.timeText;
    skins.comboText = targets.comboText;
    built.skins = &skins;
}

void BuildInput(const BoardLayout& layout, GameScene& built) {
    Platform::Scene& scene = Platform::Engine::ActiveScene();
    const Platform::Rect zone = layout.TouchZone();
    SceneNode& touchZone =
        RectNode("TouchZone", *built.canvas.Get(), {0, 0}, {0, 0}, zone.Min(), zone.Size());
    touchZone.AddComponent<Platform::HorizontalLayout>();
    auto& input = scene.CreateNode("BoardInput", built.canvas.Get()).AddComponent<BoardInputTouch>();
    input.touchZone = &touchZone;
    built.touchZone = &touchZone;
    built.input = &input;
}

// The title's automatic player, its area over the board's cells (the hand travels over the columns).
void BuildAutomaticPlayer(const SceneSettings& settings, GameScene& built) {
    BoardInputAISettings ai = settings.ai;
    const Platform::Rect board = settings.layout.BoardRect();
    ai.boardWidth = board.width;
    ai.boardHeight = board.height;
    BoardInputAI& player = BoardInputAI::Build(built.canvas.Get(), ai);
    if (Platform::RectTransform* area = player.Node().GetRectTransform()) {
        area->SetAnchorMin({0, 0});
        area->SetAnchorMax({0, 0});
        area->SetPivot({0.5f, 0.5f});
        area->SetAnchoredPosition(board.Center());
    }
    built.ai = &player;
}

// Puts an indicator's label on the skin's plate of the same place and size, with its caption above:
// the label moves one node down, stretched over the plate, where the skins controller shifts it to the
// centre of the plate's picture.
void PlateLabel(Platform::Text& label, const char* caption, const char* plate, const HeaderSettings& settings,
                Platform::NodeRef& placed) {
    SceneNode& text = label.Node();
    SceneNode* parent = text.Parent();
    const Platform::RectTransform& rect = *text.GetRectTransform();
    const Vector2 centre = rect.AnchoredPosition();
    const Vector2 size = rect.SizeDelta();
    SceneNode& captionNode =
        RectNode(std::string(caption) + "Caption", *parent, {0.5f, 1.0f}, {0.5f, 0.5f},
                 {centre.x, settings.captionY}, {size.x + settings.captionMargin, settings.captionHeight});
    ViewParts::SkinnedLabel(captionNode, settings.captionFontSize, true, SkinTextRole::Normal,
                            settings.fallbackCaption);
    ViewParts::Localize(captionNode, caption, true);  // upper-cased, again when the culture changes
    SceneNode& box =
        RectNode(std::string(caption) + "Plate", *parent, {0.5f, 1.0f}, {0.5f, 0.5f}, centre, size);
    auto& image = box.AddComponent<Platform::UIImage>();
    image.SetColor(settings.fallbackPlate);
    image.SetCornerRadius(settings.fallbackCorner);
    image.SetRaycastTarget(false);  // the column areas beneath keep the touches
    auto& skinned = box.AddComponent<SkinnedImage>();
    skinned.spriteName = plate;
    skinned.fallbackColor = settings.fallbackPlate;
    skinned.fallbackCornerRadius = settings.fallbackCorner;
    text.SetParent(&box, false);
    text.GetRectTransform()->StretchToParent();
    placed = &text;
}

// The world point under a point of the canvas's upper band (reference pixels from the top centre).
Platform::Vector3 WorldUnderHeader(const BoardLayout& layout, Vector2 fromTopCentre) {
    const Vector2 origin = layout.CellCentre(0.0f, 0.0f);  // canvas point of cell (0, 0)
    const Vector2 canvas{Platform::Canvas::ReferenceWidth * 0.5f + fromTopCentre.x,
                         Platform::Canvas::ReferenceHeight + fromTopCentre.y};
    return {(canvas.x - origin.x) / BoardLayout::kCellPixels,
            (canvas.y - origin.y) / BoardLayout::kCellPixels, 0.0f};
}

// The indicators in the game view's content panel (time, score, combo across the upper band, each on
// its plate), throbbing the views' undo button and pulsing the global light; the combo glow in the
// world behind the combo's plate.
void BuildIndicators(const SceneSettings& settings, GameScene& built, SkinTargets& targets) {
    IndicatorsSceneSettings indicators = settings.indicators;
    indicators.globalLight = built.globalLight;
    if (Platform::Button* undo = built.views.undoButton.Get()) indicators.undoNode = &undo->Node();
    indicators.comboSpriteParent = built.board.root;
    indicators.comboSpritePosition = WorldUnderHeader(settings.layout, indicators.combo.centre);
    built.indicators = IndicatorsSceneBuilder::Build(built.views.gameView->mainPanel->Node(), indicators);
    PlateLabel(*built.indicators.timeLabel, "TIME", "text_time", settings.header, targets.timeText);
    PlateLabel(*built.indicators.scoreLabel, "SCORE", "text_score", settings.header, targets.scoreText);
    PlateLabel(*built.indicators.comboLabel, "COMBO", "text_combo", settings.header, targets.comboText);
}

// The board's effects under the board, once the board's pool and the danger sprite stand.
void BuildEffects(const SceneSettings& settings, const GameSounds& sounds, const SkinTargets& targets,
                  GameScene& built) {
    EffectsSceneSettings effects = settings.effects;
    if (!effects.undoSfx) effects.undoSfx = sounds.undo;
    effects.vfxPool = built.board.vfxPool;
    effects.dangerZone = targets.dangerZone;
    built.effects = EffectsSceneBuilder::Build(built.board.root.Get(), effects);
}

// The views over everything else on the canvas, the menu among them, the indicators in the game view, and
// the replays over the views.
void BuildViews(const SceneSettings& settings, GameScene& built, SkinTargets& targets) {
    ViewsSceneSettings views = settings.views;
    views.ai = built.ai;
    built.views = ViewsSceneBuilder::Build(*built.canvas, views);
    // Inside the scene's build scope: the controller has not collected its views yet.
    built.menu = MenuSceneBuilder::Build(built.views, settings.menu);
    BuildIndicators(settings, built, targets);
    // After the views: the replay's hand and its "Play from here" control draw over the comment popup.
    ReplaySceneSettings replay = settings.replay;
    replay.boardCentre = settings.layout.BoardRect().Center();
    replay.boardSize = settings.layout.BoardRect().Size();
    built.replay = ReplaySceneBuilder::Build(*built.canvas.Get(), replay);
    // Last in the game view: tiles lifted over the board's top draw over its header, under later views.
    ViewParts::StretchNode("WorldOverlay", built.views.gameView->Node()).AddComponent<Platform::WorldOverlay>();
}

// The flow: the game controller with the music, the statistics and the hints, and the scripted finger.
void BuildFlow(const SceneSettings& settings, const GameSounds& sounds,
               std::vector<std::pair<int32_t, int32_t>> moves, GameScene& built) {
    SceneNode& node = Platform::Engine::ActiveScene().CreateNode("GameController");
    auto& controller = node.AddComponent<GameController>();
    if (settings.sound.playMusic) controller.music = sounds.music;
    built.controller = &controller;
    built.stats = &node.AddComponent<StatsController>();
    built.tutorial = &node.AddComponent<TutorialController>();
    auto& rewards = node.AddComponent<RewardsController>();
    rewards.rewards = RewardInfo::LoadList(settings.rewards.listFile);
    built.rewards = &rewards;
    if (!moves.empty()) {
        auto& player = node.AddComponent<MovePlayer>();
        player.moves = std::move(moves);
        player.layout = settings.layout;
        player.startButton = built.views.startButton;
        built.movePlayer = &player;
    }
}

}  // namespace

void GameSceneBuilder::RegisterTileTemplate(const TileSettings& settings) {
    const auto frame = TileArt::Frame();
    const Color tint = settings.frameTint;
    Platform::Templates::Register(TilePrefab::kTemplateName, [frame, tint](SceneNode* parent) -> SceneNode& {
        SceneNode& node = TilePrefab::Build(parent);
        auto* visual = node.GetComponent<TilePrefab>();
        if (visual != nullptr && visual->frame != nullptr) {
            if (auto* renderer = visual->frame->GetComponent<Platform::SpriteRenderer>()) {
                renderer->SetSprite(frame);
                renderer->SetColor(tint);
            }
        }
        return node;
    });
}

GameScene GameSceneBuilder::Build(const SceneSettings& settings,
                                  std::vector<std::pair<int32_t, int32_t>> moves) {
    Platform::Scene& scene = Platform::Engine::ActiveScene();
    GameScene built;
    SkinTargets skinTargets;
    built.layout = settings.layout;
    BuildCameraAndLights(settings, built);
    BuildBackdrop(settings.layout, settings.backdrop, settings.skins, skinTargets);
    const GameSounds sounds = BuildSound(settings.sound, built);
    BuildBoard(settings, sounds, built);
    BuildEffects(settings, sounds, skinTargets, built);

    Platform::BuildScope build(scene);
    BuildBackgrounds(settings, built, skinTargets);
    SceneNode& canvas = scene.CreateNode("Canvas");
    canvas.AddComponent<Platform::Canvas>();
    built.canvas = &canvas;
    BuildInput(settings.layout, built);
    BuildAutomaticPlayer(settings, built);
    BuildViews(settings, built, skinTargets);
    BuildFlow(settings, sounds, std::move(moves), built);
    BuildSkins(settings, skinTargets, built);
    return built;
}

}  // namespace Stackrise
