// The views' assembly; see ViewsSceneBuilder.h.
#include "ui/views/ViewsSceneBuilder.h"

#include "events/EventDispatcher.h"
#include "events/InputEvents.h"
#include "events/UndoEvents.h"
#include "localization/engine/LocalizedText.h"
#include "platform/core/BuildScope.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Templates.h"
#include "platform/core/ui/Button.h"
#include "platform/core/ui/FadeGroup.h"
#include "platform/core/ui/HorizontalLayout.h"
#include "platform/core/ui/Text.h"
#include "platform/core/ui/UIImage.h"
#include "ui/views/RemoteNotificationPopup.h"
#include "ui/views/SkinnedImage.h"
#include "ui/views/SkinnedText.h"
#include "ui/views/ViewParts.h"
#include "ui/views/ViewTextLabel.h"

namespace Stackrise {
namespace {

using Nuvik::EventsService::EventDispatcher;
using Platform::Color;
using Platform::SceneNode;
using Platform::TextAnchor;
using Platform::Vector2;
using ViewParts::Localize;
using ViewParts::Place;
using ViewParts::RectNode;
using ViewParts::SkinnedLabel;
using ViewParts::SkinnedPicture;
using ViewParts::StretchNode;

// Assembles the nodes of the views and of the start-up notice from one settings struct. Build
// registers the notice's template, opens a BuildScope, creates the root with its controller and
// runs the four view builders, which record their parts in one shared ViewsScene. The builders
// rest on small helpers: Icon dresses a node, IconButton and AnswerButton make it clickable, and
// ViewNode and Panel create the node and fade group of a view. BuildNotice stands apart from the
// stack and runs when its template is used or when it is called directly.
constexpr const char* kCheckGlyph = "\u2713";  // stands in for "button_yes" without a skin
constexpr const char* kCrossGlyph = "\u2715";  // stands in for "button_no"
constexpr const char* kUndoGlyph = "\u21B6";   // stands in for "button_undo"
constexpr const char* kNextGlyph = "\u21E7";   // stands in for "button_forward" (a line pushed up)
constexpr float kGlyphScale = 0.55f;           // glyph height per button size
// Added once per slot, not once per side: a 144 button gives a slot of 184.
constexpr float kSlotMargin = 40.0f;           // reference pixels around an answer button in its row

// ---- nodes ----

// A band across the canvas at its top (top true) or bottom, of the given height.
Place Band(bool top, float height) {
    // Anchors and pivot share the same edge, so the band grows inwards from it. The zero width is
    // relative to anchors 0 to 1, which means the full canvas width.
    const float y = top ? 1.0f : 0.0f;
    return {{0.0f, y}, {1.0f, y}, {0.5f, y}, {0.0f, 0.0f}, {0.0f, height}};
}

// Returns the fade group rather than the node, since the views keep the group; content is added
// below its Node().
Platform::FadeGroup& Panel(const char* name, SceneNode& parent) {
    return StretchNode(name, parent).AddComponent<Platform::FadeGroup>();
}

// ---- looks ----

// A round icon of the skin on node, with a glyph in its place while no skin draws it.
Platform::UIImage& Icon(SceneNode& node, const char* sprite, const char* glyph, Color fallback,
                        const ViewsSceneSettings& settings) {
    // Half the button size as corner radius turns the square fallback into a circle: 144 gives a
    // radius of 72.
    auto& image = SkinnedPicture(node, sprite, fallback, settings.iconButtonSize * 0.5f, true);
    SceneNode& glyphNode = StretchNode("Glyph", node);
    // The cast drops the fraction: 144 * 0.55 = 79.2 becomes font size 79.
    SkinnedLabel(glyphNode, static_cast<int>(settings.iconButtonSize * kGlyphScale), true,
                 SkinTextRole::Normal, settings.fallbackText)
        .SetText(glyph);
    // SkinnedPicture has just added the SkinnedImage to this node, so it must run before this
    // lookup.
    node.GetComponent<SkinnedImage>()->fallbackContent = &glyphNode;
    return image;
}

// A button showing a round icon on its own node.
Platform::Button& IconButton(const char* name, SceneNode& parent, const Place& place, const char* sprite,
                             const char* glyph, Color fallback, const ViewsSceneSettings& settings) {
    SceneNode& node = RectNode(name, parent, place);
    auto& image = Icon(node, sprite, glyph, fallback, settings);
    auto& button = node.AddComponent<Platform::Button>();
    button.SetTargetGraphic(&image);
    return button;
}

// A button filling a slot of the answer row, its icon centred in it at the icon size.
Platform::Button& AnswerButton(const char* name, SceneNode& row, const char* sprite, const char* glyph,
                               Color fallback, const ViewsSceneSettings& settings) {
    const float size = settings.iconButtonSize;
    SceneNode& slot = RectNode(name, row, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {size, size}});
    // The icon is a child with its anchors at one point, so it keeps its size and stays centred
    // even when the row gives the slot another size. The button itself sits on the slot.
    SceneNode& icon =
        RectNode("Icon", slot, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {size, size}});
    auto& button = slot.AddComponent<Platform::Button>();
    button.SetTargetGraphic(&Icon(icon, sprite, glyph, fallback, settings));
    return button;
}

// The skin's text button plate with a localized caption.
Platform::Button& TextButton(const char* name, SceneNode& parent, const Place& place, const std::string& key,
                             int fontSize, const ViewsSceneSettings& settings) {
    SceneNode& node = RectNode(name, parent, place);
    auto& image = SkinnedPicture(node, "button_text", settings.fallbackAccent, settings.cornerRadius, true);
    auto& button = node.AddComponent<Platform::Button>();
    button.SetTargetGraphic(&image);
    SceneNode& caption = StretchNode("Caption", node);
    // The caption falls back to the dark startText because the fallback plate is the bright accent
    // colour.
    SkinnedLabel(caption, fontSize, true, SkinTextRole::Normal, settings.startText);
    Localize(caption, key, true);
    return button;
}

// T needs an isOverlay field. The node is created active; each builder fills the view in and
// switches the node off as its last step. The order in which the builders call this is the scene
// order of the views below the controller.
template <class T>
T& ViewNode(const char* name, SceneNode& root, bool isOverlay) {
    SceneNode& node = StretchNode(name, root);
    auto& view = node.AddComponent<T>();
    view.isOverlay = isOverlay;
    return view;
}

// ---- the views ----

void BuildGameView(SceneNode& root, const ViewsSceneSettings& settings, ViewsScene& built) {
    auto& view = ViewNode<GameView>("GameView", root, settings.gameViewIsOverlay);
    view.mainPanel = &Panel("Main", view.Node());
    // The lower bar hangs on the view's node, beside the main panel and not inside it, so the two
    // fade groups work independently.
    SceneNode& lower = RectNode("Lower", view.Node(), Band(false, settings.lowerBandHeight));
    view.lowerPanel = &lower.AddComponent<Platform::FadeGroup>();
    // Created before the buttons, so it lies behind them, and it catches touches that land between
    // them instead of letting them through to the board.
    SkinnedPicture(StretchNode("Band", lower), "bg_lower", settings.fallbackBand, 0.0f, true);

    const float size = settings.iconButtonSize;
    // The buttons sit at equal distances from the bar's middle: a spacing of 360 puts their
    // centres at -180 and 180, which leaves 216 between two buttons 144 wide.
    const float half = settings.gameButtonSpacing * 0.5f;
    auto& undo =
        IconButton("UndoButton", lower, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-half, 0}, {size, size}},
                   "button_undo", kUndoGlyph, settings.fallbackButton, settings);
    // Both buttons only raise an event and capture nothing, so they hold no pointer to the view or
    // to the game.
    undo.OnClick().AddListener([] { EventDispatcher::Raise(Nuvik::EventsService::PressUndoButtonEvent()); });
    auto& next = IconButton("NewLineButton", lower,
                            {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {half, 0}, {size, size}},
                            "button_forward", kNextGlyph, settings.fallbackButton, settings);
    next.OnClick().AddListener(
        [] { EventDispatcher::Raise(Nuvik::EventsService::PressNewLineButtonEvent()); });

    view.Node().SetActive(false);
    built.gameView = &view;
    built.undoButton = &undo;
    built.newLineButton = &next;
}

void BuildStartupView(SceneNode& root, const ViewsSceneSettings& settings, ViewsScene& built) {
    auto& view = ViewNode<StartupView>("StartupView", root, settings.startupViewIsOverlay);
    view.ai = settings.ai;
    view.mainPanel = &Panel("Main", view.Node());
    // Nothing of the content catches the pointer: a touch anywhere on the board takes it over.
    SceneNode& band = RectNode("UpperBand", view.mainPanel->Node(), Band(true, settings.upperBandHeight));
    SkinnedPicture(band, "bg_upper", settings.fallbackBand, 0.0f, false);
    // The name takes the upper 62 % of the band and the hint the rest: of 280, that is 173.6 and
    // 106.4. The hint's position and height both derive from nameHeight, so the two always fill
    // the band exactly.
    const float nameHeight = settings.upperBandHeight * 0.62f;
    SceneNode& name = RectNode("GameName", band, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, nameHeight}});
    SkinnedLabel(name, settings.gameNameFontSize, true, SkinTextRole::Normal, settings.fallbackText);
    Localize(name, settings.gameNameKey, false);
    SceneNode& hint =
        RectNode("Hint", band,
                 {{0, 1}, {1, 1}, {0.5f, 1}, {0, -nameHeight}, {0, settings.upperBandHeight - nameHeight}});
    // Aligned to the top of its area, so the hint stays close under the name.
    SkinnedLabel(hint, settings.titleHintFontSize, false, SkinTextRole::TimeCombo, settings.fallbackAccent,
                 TextAnchor::UpperCenter);
    Localize(hint, settings.titleHintKey, false);

    SceneNode& lower = RectNode("Lower", view.Node(), Band(false, settings.lowerBandHeight));
    view.lowerPanel = &lower.AddComponent<Platform::FadeGroup>();
    SkinnedPicture(StretchNode("Band", lower), "bg_lower", settings.fallbackBand, 0.0f, true);
    auto& start = TextButton("StartButton", lower,
                             {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, settings.textButtonSize},
                             settings.startKey, settings.startFontSize, settings);
    StartupView* title = &view;  // the button lives on the view's own subtree
    start.OnClick().AddListener([title] { title->HandleReady(); });

    view.Node().SetActive(false);
    built.startupView = &view;
    built.startButton = &start;
}

// The one view built without a lower panel, as it has no buttons. Shade and text share the main
// panel's fade group and so fade together.
void BuildLoadingView(SceneNode& root, const ViewsSceneSettings& settings, ViewsScene& built) {
    auto& view = ViewNode<LoadingView>("LoadingView", root, settings.loadingViewIsOverlay);
    view.timeoutTime = settings.timeoutTime;
    view.mainPanel = &Panel("Main", view.Node());
    // Touches pass to the board: the time-out popup answers to a touch anywhere on it.
    SkinnedPicture(StretchNode("Shade", view.mainPanel->Node()), "", settings.shade, 0.0f, false, true);
    SceneNode& text = StretchNode("Text", view.mainPanel->Node());
    SkinnedLabel(text, settings.loadingFontSize, true, SkinTextRole::OnPopup, settings.fallbackText);
    Localize(text, settings.loadingKey, false);
    view.Node().SetActive(false);
    built.loadingView = &view;
}

void BuildPopupView(SceneNode& root, const ViewsSceneSettings& settings, ViewsScene& built) {
    auto& view = ViewNode<PopupView>("PopupView", root, settings.popupViewIsOverlay);
    view.mainPanel = &Panel("Main", view.Node());
    // The text box lets touches through to the board (confirm anywhere means anywhere).
    SceneNode& frame = RectNode("Frame", view.mainPanel->Node(),
                                {{0.5f, 0},
                                 {0.5f, 0},
                                 {0.5f, 0.5f},
                                 {0, settings.popupCentreY},
                                 {settings.popupWidth, settings.popupHeight}});
    SkinnedPicture(frame, "", settings.fallbackPopup, settings.cornerRadius, false, true);
    SceneNode& body = StretchNode("BodyText", frame);
    // StretchNode leaves the body as large as the frame; the negative size delta then shrinks it
    // about its centre. With a padding of 40, a frame of 920 × 420 leaves 840 × 340 for the text.
    body.GetRectTransform()->SetSizeDelta({-2.0f * settings.popupPadding, -2.0f * settings.popupPadding});
    view.frame = &frame;
    view.bodyText =
        &SkinnedLabel(body, settings.popupFontSize, false, SkinTextRole::OnPopup, settings.fallbackText);

    // Stretched over the whole view, unlike the bars of the other views, because the answer row is
    // placed from the canvas's bottom just as the frame is.
    view.lowerPanel = &Panel("Lower", view.Node());
    const float size = settings.iconButtonSize;
    const float slot = size + kSlotMargin;
    // The frame's lower edge less the gap: 1120 - 210 - 40 = 870. The row's pivot is at its top,
    // so with buttons of 144 it reaches from 870 down to 726. Moving or resizing the frame moves
    // the row along.
    const float rowTop = settings.popupCentreY - settings.popupHeight * 0.5f - settings.popupButtonGap;
    // Wide enough for three slots, the two answers and the space between them: 3 * 184 = 552.
    SceneNode& row = RectNode("Answers", view.lowerPanel->Node(),
                              {{0.5f, 0}, {0.5f, 0}, {0.5f, 1}, {0, rowTop}, {3.0f * slot, size}});
    row.AddComponent<Platform::HorizontalLayout>();
    view.positiveButton =
        &AnswerButton("Positive", row, "button_yes", kCheckGlyph, settings.fallbackButton, settings);
    // An empty node the size of a button, created between the two answers to hold them apart. The
    // view keeps a pointer to it, as it does to both buttons.
    view.space = &RectNode("Space", row, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {size, size}});
    view.negativeButton =
        &AnswerButton("Negative", row, "button_no", kCrossGlyph, settings.fallbackNegative, settings);
    view.Node().SetActive(false);
    built.popupView = &view;
}

}  // namespace

// Unlike the view builders this leaves its root active, and it hands parent to CreateNode as it
// comes.
SceneNode& ViewsSceneBuilder::BuildNotice(SceneNode* parent, const ViewsSceneSettings& settings) {
    Platform::Scene& scene = Platform::Engine::ActiveScene();
    SceneNode& root = scene.CreateNode(RemoteNotificationPopup::kTemplateName, parent);
    root.AddRectTransform().StretchToParent();
    auto& notice = root.AddComponent<RemoteNotificationPopup>();
    // The shade takes every touch: nothing behind a notice can be played.
    SkinnedPicture(StretchNode("Shade", root), "", settings.shade, 0.0f, true);
    SceneNode& card = RectNode(
        "Card", root,
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {settings.noticeWidth, settings.noticeHeight}});
    SkinnedPicture(card, "", settings.fallbackPopup, settings.cornerRadius, true, true);
    // The height kept free at the card's bottom: the button with padding above and below it, 130 +
    // 80 = 210.
    const float buttonRoom = settings.textButtonSize.y + 2.0f * settings.popupPadding;
    // Hangs from the card's top, one padding down. On a card of 900 × 600 the message gets 820 ×
    // 350 and ends 210 above the bottom, while the button covers 40 to 170, so 40 stays free
    // between them.
    SceneNode& message = RectNode("Message", card,
                                  {{0, 0},
                                   {1, 1},
                                   {0.5f, 1},
                                   {0, -settings.popupPadding},
                                   {-2.0f * settings.popupPadding, -buttonRoom - settings.popupPadding}});
    notice.message =
        &SkinnedLabel(message, settings.noticeFontSize, false, SkinTextRole::OnPopup, settings.fallbackText);
    auto& dismiss =
        TextButton("DismissButton", card,
                   {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, settings.popupPadding}, settings.textButtonSize},
                   settings.noticeDismissKey, settings.startFontSize, settings);
    RemoteNotificationPopup* owner = &notice;  // the button lives on the notice's own subtree
    dismiss.OnClick().AddListener([owner] { owner->Dismiss(); });
    // The notice stores the button's node, not its Button component.
    notice.button = &dismiss.Node();
    return root;
}

// The settings are captured by value because the template can be used long after the caller's
// struct is gone. Later changes to that struct reach the notice only through another registration.
void ViewsSceneBuilder::RegisterTemplates(const ViewsSceneSettings& settings) {
    Platform::Templates::Register(
        RemoteNotificationPopup::kTemplateName,
        [settings](SceneNode* parent) -> SceneNode& { return BuildNotice(parent, settings); });
}

ViewsScene ViewsSceneBuilder::Build(SceneNode& canvas, const ViewsSceneSettings& settings) {
    RegisterTemplates(settings);
    Platform::Scene& scene = Platform::Engine::ActiveScene();
    ViewsScene built;
    {
        // Holds back the waking of the components until the closing brace. The controller collects
        // its views only once, when it wakes, so every view must be created inside this block, and
        // fadeTime and the other fields must be set here too.
        const Platform::BuildScope build(scene);
        SceneNode& root = StretchNode("Views", canvas);
        auto& controller = root.AddComponent<ViewController>();
        controller.fadeTime = settings.fadeTime;
        BuildGameView(root, settings, built);
        BuildStartupView(root, settings, built);
        BuildLoadingView(root, settings, built);
        BuildPopupView(root, settings, built);
        built.root = &root;
        built.controller = &controller;
    }
    // Returned after the scope has ended, so the caller receives views whose components have been
    // released to wake.
    return built;
}

}  // namespace Stackrise
