// The game scene's assembly; see GameSceneBuilder.h.
#include "app/GameSceneBuilder.h"

#include <string>

#include "app/MovePlayer.h"
#include "app/PlaySession.h"
#include "app/UITextLabel.h"
#include "audio/GameSounds.h"
#include "audio/SoundSceneBuilder.h"
#include "input/BoardInputTouch.h"
#include "localization/engine/LocalizedText.h"
#include "platform/core/AssetPackage.h"
#include "platform/core/BuildScope.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Templates.h"
#include "platform/core/render/Camera.h"
#include "platform/core/render/Light2D.h"
#include "platform/core/render/LineRenderer.h"
#include "platform/core/render/Material.h"
#include "platform/core/render/SpriteRenderer.h"
#include "platform/core/ui/Button.h"
#include "platform/core/ui/Canvas.h"
#include "platform/core/ui/FadeGroup.h"
#include "platform/core/ui/HorizontalLayout.h"
#include "platform/core/ui/Text.h"
#include "platform/core/ui/UIImage.h"
#include "presentation/TilePrefab.h"
#include "skins/SkinIcon.h"
#include "skins/SkinsController.h"
#include "skins/TileArt.h"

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
    Platform::ComponentRef<Platform::UIImage> textButton;
    Platform::NodeRef scoreText;
    Platform::NodeRef timeText;
    Platform::NodeRef comboText;
    std::shared_ptr<Platform::Material> normalText = Platform::Material::Create();
    std::shared_ptr<Platform::Material> timeComboText = Platform::Material::Create();
    std::shared_ptr<Platform::Material> popupBackground = Platform::Material::Create();
};

SceneNode& RectNode(const std::string& name, SceneNode* parent, Vector2 anchor, Vector2 pivot,
                    Vector2 position, Vector2 size) {
    SceneNode& node = Platform::Engine::ActiveScene().CreateNode(name, parent);
    auto& rect = node.AddRectTransform();
    rect.SetAnchorMin(anchor);
    rect.SetAnchorMax(anchor);
    rect.SetPivot(pivot);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return node;
}

SceneNode& Stretch(const std::string& name, SceneNode* parent) {
    SceneNode& node = Platform::Engine::ActiveScene().CreateNode(name, parent);
    node.AddRectTransform().StretchToParent();
    return node;
}

Platform::Text& Label(SceneNode& node, const std::string& text, int size, bool bold, Color color,
                      Platform::TextAnchor alignment) {
    auto& label = node.AddComponent<Platform::Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetBold(bold);
    label.SetColor(color);
    label.SetAlignment(alignment);
    return label;
}

// A label showing the text of a localization key, upper-cased when allCaps, refreshed when the culture
// changes.
Platform::Text& LocalizedLabel(SceneNode& node, const std::string& key, int size, bool bold, Color color,
                               Platform::TextAnchor alignment, bool allCaps) {
    Platform::Text& label = Label(node, "", size, bold, color, alignment);
    node.AddComponent<UITextLabel>();
    auto& localized = node.AddComponent<Nuvik::Localization::LocalizedText>();
    localized.SetLocalizationKey(key);
    localized.SetAllCaps(allCaps);
    return label;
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
    targets.boardBackground->SetDrawSize(skins.boardBackgroundSize * (1.0f / skins.pixelsPerUnit));
    targets.dangerZone = &WorldSprite("DangerZone", &backdrop, {centreX, rows - 1.0f, 0}, nullptr, Color::White(),
                                      skins.dangerZoneOrder);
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
    const Platform::Rect board = settings.layout.BoardRect();
    const float width = Platform::Canvas::ReferenceWidth;
    auto band = [&](const char* name, float bottom, float top) -> Platform::ComponentRef<Platform::UIImage> {
        SceneNode& node = RectNode(name, &canvasNode, {0, 0}, {0, 0}, {0, bottom}, {width, top - bottom});
        auto& image = node.AddComponent<Platform::UIImage>();
        image.SetRaycastTarget(false);
        image.SetEnabled(false);  // until a skin gives it a picture
        return &image;
    };
    targets.upperBackground = band("Upper", board.YMax(), Platform::Canvas::ReferenceHeight);
    targets.centerBackground = band("Center", board.y, board.YMax());
    targets.lowerBackground = band("Lower", 0.0f, board.y);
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
    skins.textButton = targets.textButton;
    built.skins = &skins;
}

void BuildInput(const BoardLayout& layout, GameScene& built) {
    Platform::Scene& scene = Platform::Engine::ActiveScene();
    const Platform::Rect zone = layout.TouchZone();
    SceneNode& touchZone = RectNode("TouchZone", built.canvas.Get(), {0, 0}, {0, 0}, zone.Min(), zone.Size());
    touchZone.AddComponent<Platform::HorizontalLayout>();
    auto& input = scene.CreateNode("BoardInput", built.canvas.Get()).AddComponent<BoardInputTouch>();
    input.touchZone = &touchZone;
    built.touchZone = &touchZone;
    built.input = &input;
}

void BuildHud(SceneNode& canvas, PlaySession& session, const HudSettings& settings, SkinTargets& targets) {
    SceneNode& hud = RectNode("Hud", &canvas, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, 0},
                              {Platform::Canvas::ReferenceWidth, BoardLayout::kHudHeight});
    SceneNode& title = RectNode("Title", &hud, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -18}, {800, 64});
    Label(title, "STACKRISE", 46, true, settings.label, Platform::TextAnchor::MiddleCenter)
        .SetSharedMaterial(targets.normalText);

    const char* names[] = {"TIME", "SCORE", "COMBO"};
    Platform::Text** values[] = {&session.timeText, &session.scoreText, &session.comboText};
    Platform::NodeRef* placed[] = {&targets.timeText, &targets.scoreText, &targets.comboText};
    const std::shared_ptr<Platform::Material> materials[] = {targets.timeComboText, targets.normalText,
                                                             targets.timeComboText};
    for (int i = 0; i < 3; ++i) {
        const float x = (static_cast<float>(i) - 1.0f) * (settings.boxWidth + settings.boxGap);
        SceneNode& box = RectNode(std::string(names[i]) + "Box", &hud, {0.5f, 1.0f}, {0.5f, 1.0f},
                                  {x, -settings.boxTop}, {settings.boxWidth, settings.boxHeight});
        auto& panel = box.AddComponent<Platform::UIImage>();
        panel.SetColor(settings.box);
        panel.SetCornerRadius(settings.corner);
        panel.SetRaycastTarget(false);  // the column areas beneath keep the touches
        SceneNode& label =
            RectNode("Label", &box, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -10}, {settings.boxWidth, 36});
        LocalizedLabel(label, names[i], 26, true, settings.label, Platform::TextAnchor::MiddleCenter, true)
            .SetSharedMaterial(targets.normalText);
        SceneNode& value =
            RectNode("Value", &box, {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 10}, {settings.boxWidth, 64});
        // The text itself one node down: the skin moves it to the centre of its plate's picture.
        SceneNode& text = Stretch("Text", &value);
        *values[i] = &Label(text, "", 52, true, settings.value, Platform::TextAnchor::MiddleCenter);
        (*values[i])->SetSharedMaterial(materials[i]);
        *placed[i] = &text;
    }
}

void BuildGameOver(SceneNode& canvas, PlaySession& session, const GameOverSettings& settings,
                   SkinTargets& targets) {
    SceneNode& panel = Stretch("GameOver", &canvas);
    session.gameOverPanel = &panel;
    session.gameOverFade = &panel.AddComponent<Platform::FadeGroup>();
    auto& shade = panel.AddComponent<Platform::UIImage>();  // catches every touch while shown
    shade.SetColor(settings.shade);

    SceneNode& card = RectNode("Card", &panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {780, 560});
    auto& cardImage = card.AddComponent<Platform::UIImage>();
    cardImage.SetColor(settings.card);
    cardImage.SetCornerRadius(settings.cardCorner);
    cardImage.SetSharedMaterial(targets.popupBackground);
    SceneNode& title = RectNode("Title", &card, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -60}, {700, 110});
    session.gameOverTitle =
        &Label(title, "Game over", 78, true, settings.title, Platform::TextAnchor::MiddleCenter);
    session.gameOverTitle->SetSharedMaterial(targets.normalText);
    SceneNode& score = RectNode("Score", &card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10}, {700, 80});
    session.gameOverScore = &Label(score, "", 50, false, settings.score, Platform::TextAnchor::MiddleCenter);
    session.gameOverScore->SetSharedMaterial(targets.normalText);

    SceneNode& button = RectNode("PlayAgain", &card, {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 60}, {480, 124});
    // The button's plate is the skin's text button picture (the built-in skin's is an accent pill).
    auto& buttonImage = button.AddComponent<Platform::UIImage>();
    buttonImage.SetCornerRadius(settings.buttonCorner);
    targets.textButton = &buttonImage;
    session.playAgain = &button.AddComponent<Platform::Button>();
    session.playAgain->SetTargetGraphic(&buttonImage);
    SceneNode& caption = Stretch("Caption", &button);
    LocalizedLabel(caption, "PLAY_AGAIN", 48, true, settings.accentText, Platform::TextAnchor::MiddleCenter,
                   true);
}

void BuildSession(const SceneSettings& settings, std::vector<std::pair<int32_t, int32_t>> moves,
                  GameScene& built, SkinTargets& targets) {
    SceneNode& sessionNode = Platform::Engine::ActiveScene().CreateNode("Session");
    auto& session = sessionNode.AddComponent<PlaySession>();
    built.session = &session;
    BuildHud(*built.canvas, session, settings.hud, targets);
    BuildGameOver(*built.canvas, session, settings.gameOver, targets);
    if (!moves.empty()) {
        auto& player = sessionNode.AddComponent<MovePlayer>();
        player.moves = std::move(moves);
        player.layout = settings.layout;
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

GameScene GameSceneBuilder::Build(const SceneSettings& settings, std::vector<std::pair<int32_t, int32_t>> moves) {
    Platform::Scene& scene = Platform::Engine::ActiveScene();
    GameScene built;
    SkinTargets skinTargets;
    built.layout = settings.layout;
    BuildCameraAndLights(settings, built);
    BuildBackdrop(settings.layout, settings.backdrop, settings.skins, skinTargets);
    const GameSounds sounds = BuildSound(settings.sound, built);
    BuildBoard(settings, sounds, built);

    Platform::BuildScope build(scene);
    BuildBackgrounds(settings, built, skinTargets);
    SceneNode& canvas = scene.CreateNode("Canvas");
    canvas.AddComponent<Platform::Canvas>();
    built.canvas = &canvas;
    BuildInput(settings.layout, built);
    BuildSession(settings, std::move(moves), built, skinTargets);
    BuildSkins(settings, skinTargets, built);
    if (settings.sound.playMusic && sounds.music) built.sound->PlayMusic(sounds.music);
    return built;
}

}  // namespace Stackrise
