// The scene of the game binary; see GameScene.h.
#include "app/GameScene.h"

#include <string>

#include "app/MovePlayer.h"
#include "app/PlaySession.h"
#include "app/TileArt.h"
#include "app/UITextLabel.h"
#include "input/BoardInputTouch.h"
#include "localization/LocalizedText.h"
#include "platform/core/BuildScope.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Templates.h"
#include "platform/core/render/Camera.h"
#include "platform/core/render/Light2D.h"
#include "platform/core/render/LineRenderer.h"
#include "platform/core/render/SpriteRenderer.h"
#include "platform/core/ui/Button.h"
#include "platform/core/ui/Canvas.h"
#include "platform/core/ui/FadeGroup.h"
#include "platform/core/ui/HorizontalLayout.h"
#include "platform/core/ui/Text.h"
#include "platform/core/ui/UIImage.h"
#include "presentation/PresentationServices.h"
#include "presentation/TilePrefab.h"

namespace Stackrise {
namespace {

using Platform::Color;
using Platform::SceneNode;
using Platform::Vector2;

const Color kBackground = Color::FromBytes(14, 18, 27);
const Color kStripeEven = Color::FromBytes(31, 38, 55);
const Color kStripeOdd = Color::FromBytes(28, 34, 50);
// The background colour again at alpha 110 of 255, about 43 percent, so tiles in the preview rows
// fade towards the background but stay visible.
const Color kPreviewShade = Color::FromBytes(14, 18, 27, 110);
const Color kSeparator = Color::FromBytes(255, 255, 255, 60);
const Color kDangerLine = Color::FromBytes(231, 76, 60, 150);
const Color kHudBox = Color::FromBytes(26, 33, 49);
const Color kHudLabel = Color::FromBytes(139, 149, 168);
const Color kHudValue = Color::FromBytes(236, 240, 246);
const Color kAccent = Color::FromBytes(241, 196, 15);
const Color kAccentText = Color::FromBytes(30, 26, 10);
const Color kFrameTint = Color::FromBytes(255, 255, 255, 230);

// The three orders must keep their sequence: lanes lowest, then the shade, then the lines, which
// would be dimmed if they fell below the shade.
constexpr int kStripeOrder = -20;               // sorting: behind everything
constexpr int kPreviewShadeOrder = 5;           // sorting: over the tiles of the preview rows
constexpr int kLineOrder = 6;                   // sorting: separators over the shade
constexpr float kBoardPadding = 0.08f;          // cells of shade beyond the outer lanes
// Lanes stand one unit apart, so a width of 0.94 leaves a strip of 0.06 cells between neighbours
// where the background shows through.
constexpr float kStripeWidth = 0.94f;           // cells
constexpr float kLineWidth = 0.035f;            // cells
constexpr float kColumnLightRadius = 0.9f;      // cells across the glow's half width
constexpr float kColumnLightStretch = 8.0f;     // the glow is this many times taller than wide
constexpr float kColumnLightIntensity = 0.35f;  // colour added at the glow's centre, 0..1

// Three boxes and two gaps take 3 × 280 + 2 × 24 = 888 reference pixels, which is the width to
// recheck against the canvas when either value grows.
constexpr float kHudBoxWidth = 280.0f;   // reference pixels
constexpr float kHudBoxHeight = 118.0f;  // reference pixels
constexpr float kHudBoxGap = 24.0f;      // reference pixels between boxes
constexpr float kHudBoxTop = 92.0f;      // reference pixels from the canvas top to the boxes
constexpr float kCorner = 26.0f;         // reference pixels of panel corners

// Creates a node of fixed size. Both anchors are the same point, so the size delta is the full
// size and the position is the pivot's offset from that point. With anchor and pivot at the top
// centre, a negative y moves the node down from the parent's upper edge.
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

// The counterpart of RectNode for nodes that follow their parent's size instead of having their
// own.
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
    // Starts empty because the text comes from the localization key set below, not from the
    // caller.
    Platform::Text& label = Label(node, "", size, bold, color, alignment);
    node.AddComponent<UITextLabel>();
    auto& localized = node.AddComponent<Nuvik::Localization::LocalizedText>();
    localized.SetLocalizationKey(key);
    localized.SetAllCaps(allCaps);
    return label;
}

// Takes the sprite by value and moves it into the renderer, so callers can pass a temporary or
// share one sprite among several nodes. The position is relative to the parent.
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

// The node itself is not moved; the two points carry the whole position, with y as the line's
// height and left and right as its ends, in cells.
void WorldLine(const std::string& name, SceneNode* parent, float y, float left, float right, Color color) {
    auto& line =
        Platform::Engine::ActiveScene().CreateNode(name, parent).AddComponent<Platform::LineRenderer>();
    const Platform::Vector3 points[] = {{left, y, 0}, {right, y, 0}};
    line.SetPositions(points);
    line.SetWidth(kLineWidth);
    line.SetStartColor(color);
    line.SetEndColor(color);
    line.SetSortingOrder(kLineOrder);
}

// Works in world units, where cell centres lie on whole numbers and the outer edges half a unit
// beyond. With 6 columns the board spans -0.5 to 5.5 and its centre is (6 - 1) × 0.5 = 2.5. Rows
// follow the same rule.
void BuildBackdrop(const BoardLayout& layout) {
    const float columns = static_cast<float>(layout.columns);
    const float rows = static_cast<float>(layout.rows);
    const float centreX = (columns - 1.0f) * 0.5f;
    const float centreY = (rows - 1.0f) * 0.5f;
    SceneNode& backdrop = Platform::Engine::ActiveScene().CreateNode("Backdrop");
    // One opaque lane per column (opaque sprites are the cheapest to draw), alternating in shade.
    const auto even = TileArt::Solid(kStripeEven);
    // Two sprites serve all the lanes, so the renderers can keep a white tint and the shade lies
    // in the sprite itself.
    const auto odd = TileArt::Solid(kStripeOdd);
    for (int32_t column = 0; column < layout.columns; ++column) {
        auto& lane =
            WorldSprite("Lane" + std::to_string(column), &backdrop, {static_cast<float>(column), centreY, 0},
                        column % 2 == 0 ? even : odd, Color::White(), kStripeOrder);
        // Stretches the solid sprite into a lane that is slightly narrower than a cell and as tall
        // as all the rows, which is why the lane was placed at centreY.
        lane.GetTransform().SetLocalScale({kStripeWidth, rows, 1.0f});
    }
    // The preview rows are the lowest ones, starting at row 0. With 3 of them the shade is centred
    // at 3 × 0.5 - 0.5 = 1 and the separator lies at 2.5, on the edge between rows 2 and 3.
    const float preview = static_cast<float>(layout.previewRows);
    WorldSprite("PreviewShade", &backdrop, {centreX, preview * 0.5f - 0.5f, 0},
                TileArt::Panel(columns + 2 * kBoardPadding, preview + kBoardPadding, 0.25f, kPreviewShade),
                Color::White(), kPreviewShadeOrder);
    WorldLine("PreviewLine", &backdrop, preview - 0.5f, -0.5f, columns - 0.5f, kSeparator);
    // Lies on the upper edge of the last row: with 13 rows, at 12.5.
    WorldLine("TopLine", &backdrop, rows - 0.5f, -0.5f, columns - 0.5f, kDangerLine);
}

// Builds the title and the value boxes and stores the value texts in the session, which therefore
// has to exist already.
void BuildHud(SceneNode& canvas, PlaySession& session) {
    SceneNode& hud = RectNode("Hud", &canvas, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, 0},
                              {Platform::Canvas::ReferenceWidth, BoardLayout::kHudHeight});
    SceneNode& title = RectNode("Title", &hud, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -18}, {800, 64});
    Label(title, "STACKRISE", 46, true, kHudLabel, Platform::TextAnchor::MiddleCenter);

    // Each entry is both the localization key of the caption and the start of the box's node name,
    // so changing one changes both.
    const char* names[] = {"TIME", "SCORE", "COMBO"};
    // Addresses of the session's own pointers, so the loop can fill them in. The order must match
    // names, or a value would appear under the wrong caption.
    Platform::Text** values[] = {&session.timeText, &session.scoreText, &session.comboText};
    for (int i = 0; i < 3; ++i) {
        // Centres the row on the middle box: the offsets are -304, 0 and 304 for a box of 280 and
        // a gap of 24.
        const float x = (static_cast<float>(i) - 1.0f) * (kHudBoxWidth + kHudBoxGap);
        SceneNode& box = RectNode(std::string(names[i]) + "Box", &hud, {0.5f, 1.0f}, {0.5f, 1.0f},
                                  {x, -kHudBoxTop}, {kHudBoxWidth, kHudBoxHeight});
        auto& panel = box.AddComponent<Platform::UIImage>();
        panel.SetColor(kHudBox);
        panel.SetCornerRadius(kCorner);
        panel.SetRaycastTarget(false);  // the column areas beneath keep the touches
        SceneNode& label = RectNode("Label", &box, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -10}, {kHudBoxWidth, 36});
        LocalizedLabel(label, names[i], 26, true, kHudLabel, Platform::TextAnchor::MiddleCenter, true);
        SceneNode& value = RectNode("Value", &box, {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 10}, {kHudBoxWidth, 64});
        *values[i] = &Label(value, "", 52, true, kHudValue, Platform::TextAnchor::MiddleCenter);
    }
}

// Builds the panel and hands its parts to the session through pointers. The card, its texts and
// the button hang below the panel node, so they share its FadeGroup.
void BuildGameOver(SceneNode& canvas, PlaySession& session) {
    SceneNode& panel = Stretch("GameOver", &canvas);
    session.gameOverPanel = &panel;
    session.gameOverFade = &panel.AddComponent<Platform::FadeGroup>();
    auto& shade = panel.AddComponent<Platform::UIImage>();  // catches every touch while shown
    shade.SetColor(Color::FromBytes(5, 7, 12, 170));

    SceneNode& card = RectNode("Card", &panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {780, 560});
    auto& cardImage = card.AddComponent<Platform::UIImage>();
    cardImage.SetColor(kHudBox);
    cardImage.SetCornerRadius(40);
    SceneNode& title = RectNode("Title", &card, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -60}, {700, 110});
    session.gameOverTitle =
        &Label(title, "Game over", 78, true, kHudValue, Platform::TextAnchor::MiddleCenter);
    SceneNode& score = RectNode("Score", &card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10}, {700, 80});
    // Left empty here, unlike the title, because the score is not known while the scene is being
    // built.
    session.gameOverScore = &Label(score, "", 50, false, kHudLabel, Platform::TextAnchor::MiddleCenter);

    SceneNode& button = RectNode("PlayAgain", &card, {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 60}, {480, 124});
    auto& buttonImage = button.AddComponent<Platform::UIImage>();
    buttonImage.SetColor(kAccent);
    // Half the button's height of 124, which rounds its ends into full semicircles; it has to
    // change along with the height.
    buttonImage.SetCornerRadius(62);
    session.playAgain = &button.AddComponent<Platform::Button>();
    // Ties the button to its own background image rather than to the caption, which is a separate
    // child node.
    session.playAgain->SetTargetGraphic(&buttonImage);
    SceneNode& caption = Stretch("Caption", &button);
    LocalizedLabel(caption, "PLAY_AGAIN", 48, true, kAccentText, Platform::TextAnchor::MiddleCenter, true);
}

}  // namespace

// Supplies the pictures in two ways: a lookup from tile type to face, and a template that puts the
// shared frame sprite on each tile it builds. Both lambdas capture shared pointers by value, so
// the sprites live as long as the registrations do, well after this function returns.
void GameScene::InstallTileArt() {
    const auto faces = TileArt::TileFaces();
    PresentationServices::tilePicture = [faces](int32_t type) -> std::shared_ptr<Platform::Sprite> {
        // The type is used as an index, so the sign is checked before the cast to an unsigned
        // size. With 7 faces, types 0 to 6 give a picture, while -1 and 7 give null.
        if (type < 0 || static_cast<std::size_t>(type) >= faces.size()) return nullptr;
        return faces[static_cast<std::size_t>(type)];
    };
    const auto frame = TileArt::Frame();
    Platform::Templates::Register(TilePrefab::kTemplateName, [frame](SceneNode* parent) -> SceneNode& {
        SceneNode& node = TilePrefab::Build(parent);
        auto* visual = node.GetComponent<TilePrefab>();
        // Both the component and its frame may be missing; the node is then returned as TilePrefab
        // built it, without a frame picture.
        if (visual != nullptr && visual->frame != nullptr) {
            if (auto* renderer = visual->frame->GetComponent<Platform::SpriteRenderer>()) {
                renderer->SetSprite(frame);
                renderer->SetColor(kFrameTint);
            }
        }
        return node;
    });
}

// Builds the scene from back to front of its dependencies: tile art, camera and light, backdrop
// and board, then the canvas, the session and the panels that write into the session. An empty
// move list means no MovePlayer is created.
GameScene GameScene::Build(std::vector<std::pair<int32_t, int32_t>> moves) {
    Platform::Scene& scene = Platform::Engine::ActiveScene();
    GameScene built;
    // Comes before the board so that tiles made from the template from here on already get their
    // face and frame.
    InstallTileArt();

    SceneNode& cameraNode = scene.CreateNode("Main Camera");
    cameraNode.SetTag(Platform::Camera::MainCameraTag);
    // Position and size must come from the same layout as the touch zone below, or the drawn
    // columns and their touch areas would drift apart.
    cameraNode.GetTransform().SetPosition(built.layout.CameraPosition());
    built.camera = &cameraNode.AddComponent<Platform::Camera>();
    built.camera->SetOrthographicSize(built.layout.CameraSize());
    built.camera->SetBackgroundColor(kBackground);

    built.globalLight = &scene.CreateNode("GlobalLight").AddComponent<Platform::Light2D>();
    built.globalLight->SetLightType(Platform::Light2DType::Global);
    built.globalLight->SetIntensity(kGlobalLightIntensity);

    BuildBackdrop(built.layout);
    built.board = BoardSceneBuilder::Build();
    // The held run's light: a soft glow the height of the board over the column it hovers above.
    if (built.board.pointColumn != nullptr) {
        // The radius sets the half width, and the scale stretches only the height: 0.9 × 8 = 7.2
        // cells up and down, 14.4 in all, enough for a board of 13 rows.
        built.board.pointColumn->SetOuterRadius(kColumnLightRadius);
        built.board.pointColumn->SetIntensity(kColumnLightIntensity);
        built.board.pointColumn->GetTransform().SetLocalScale({1.0f, kColumnLightStretch, 1.0f});
    }

    // Stays open until this function returns, so it spans the components below, several of which
    // are added first and given their references afterwards.
    Platform::BuildScope build(scene);
    built.canvas = &scene.CreateNode("Canvas");
    built.canvas->AddComponent<Platform::Canvas>();
    const Platform::Rect zone = built.layout.TouchZone();
    // Anchor and pivot are both the lower left corner, so the zone's minimum and size, measured
    // from the canvas origin, can be passed on unchanged.
    built.touchZone = &RectNode("TouchZone", built.canvas, {0, 0}, {0, 0}, zone.Min(), zone.Size());
    built.touchZone->AddComponent<Platform::HorizontalLayout>();
    built.input = &scene.CreateNode("BoardInput", built.canvas).AddComponent<BoardInputTouch>();
    built.input->touchZone = built.touchZone;

    SceneNode& sessionNode = scene.CreateNode("Session");
    // Added before the HUD and the game-over panel, since both functions fill in its pointers.
    built.session = &sessionNode.AddComponent<PlaySession>();
    BuildHud(*built.canvas, *built.session);
    BuildGameOver(*built.canvas, *built.session);
    if (!moves.empty()) {
        built.movePlayer = &sessionNode.AddComponent<MovePlayer>();
        // Takes over the caller's list, so moves must not be read after this line; the emptiness
        // test above has to come first.
        built.movePlayer->moves = std::move(moves);
        // The player keeps its own copy of the layout, so a later change to built.layout does not
        // reach it.
        built.movePlayer->layout = built.layout;
    }
    return built;
}

}  // namespace Stackrise
