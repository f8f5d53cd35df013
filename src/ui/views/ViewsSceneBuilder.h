// ViewsSceneBuilder: assembles the view stack under a canvas — node "Views" (stretched over the canvas)
// with the ViewController and, below it in this order, GameView, StartupView, LoadingView and
// PopupView, each built with its look: the current skin's bands ("bg_upper", "bg_lower"), text button
// plate ("button_text"), icons ("button_undo", "button_forward", "button_yes", "button_no") and text
// colours, with plain rounded panels and glyphs while no skin is loaded; texts through LocalizedText.
//   - GameView: an empty content panel (the in-game indicators go there) and the lower bar with the
//     undo button (PressUndoButtonEvent) and the new-line button (PressNewLineButtonEvent);
//   - StartupView (overlay): the game's name in the upper band and a hint that the board can be
//     touched, the start control (HandleReady) in its lower bar; nothing of it keeps a touch from the
//     board but the bar;
//   - LoadingView: a shade with a "LOADING" text (touches pass it: its time-out popup answers to any
//     touch on the board);
//   - PopupView (overlay): the text box over the board (touches pass through it to the board, so a
//     confirm-anywhere popup answers to a touch anywhere on the board) and the answer buttons below it.
// Every view node starts inactive; nothing is open until the first LoadView. It also registers the
// start-up notice's template (RemoteNotificationPopup::kTemplateName): a shade that takes every touch,
// a card with the message and an "OK" button bound to Dismiss.
// The controller's node should be the canvas's last child (or on a canvas drawn later), so views and
// notices draw over the board's touch areas. Layout values are reference pixels of the 1080 × 1920
// canvas.
// Depends on the views, input (BoardInputAI), the event service, the localized text, platform/core.
#pragma once

#include <string>

#include "input/BoardInputAI.h"
#include "platform/core/Math.h"
#include "platform/core/SceneRef.h"
#include "ui/views/GameView.h"
#include "ui/views/LoadingView.h"
#include "ui/views/PopupView.h"
#include "ui/views/StartupView.h"
#include "ui/views/ViewController.h"

namespace Platform {
class Button;
class SceneNode;
class UIImage;
}  // namespace Platform

namespace Stackrise {

// The scene values of the views.
struct ViewsSceneSettings {
    // Behaviour.
    float fadeTime = ViewController::kDefaultFadeTime;     // seconds
    float timeoutTime = LoadingView::kDefaultTimeoutTime;  // seconds
    bool gameViewIsOverlay = false;
    bool startupViewIsOverlay = true;
    bool loadingViewIsOverlay = false;
    bool popupViewIsOverlay = true;
    Platform::ComponentRef<BoardInputAI> ai;  // the title's automatic player; none: the title has none

    // Texts (localization keys).
    std::string gameNameKey = "TITLE_NAME";
    std::string titleHintKey = "TITLE_HINT";
    std::string startKey = "PLAY";
    std::string loadingKey = "LOADING";
    std::string noticeDismissKey = "OK";

    // Layout, reference pixels. The bands match the skins' "bg_upper" and "bg_lower" (1080 × 280).
    float upperBandHeight = 280.0f;
    float lowerBandHeight = 280.0f;
    float iconButtonSize = 144.0f;                     // undo, new line, yes, no (the skins draw them at 128)
    float gameButtonSpacing = 360.0f;                  // between the centres of the undo and new-line buttons
    Platform::Vector2 textButtonSize{460.0f, 130.0f};  // the start control and the notice's button
    int gameNameFontSize = 118;
    int titleHintFontSize = 40;
    int startFontSize = 56;
    int loadingFontSize = 64;
    float popupWidth = 920.0f;
    float popupHeight = 420.0f;
    float popupCentreY = 1120.0f;  // from the canvas's bottom: over the board's upper half
    float popupPadding = 40.0f;    // between the text box's edge and its text
    float popupButtonGap = 40.0f;  // between the text box and the answer row
    int popupFontSize = 48;
    float noticeWidth = 900.0f;
    float noticeHeight = 600.0f;
    int noticeFontSize = 46;
    float cornerRadius = 28.0f;  // of the plain panels drawn without a skin

    // Colours while no skin is loaded (the skin's colours replace them).
    Platform::Color fallbackText = Platform::Color::White();
    Platform::Color fallbackAccent{0.97f, 0.81f, 0.24f, 1.0f};    // start control
    Platform::Color fallbackBand{0.07f, 0.1f, 0.17f, 0.92f};      // upper and lower bands
    Platform::Color fallbackButton{0.2f, 0.42f, 0.85f, 1.0f};     // icon buttons
    Platform::Color fallbackNegative{0.78f, 0.27f, 0.27f, 1.0f};  // the "no" button
    Platform::Color fallbackPopup{0.04f, 0.06f, 0.11f, 0.88f};    // text boxes
    Platform::Color shade{0.0f, 0.0f, 0.0f, 0.6f};                // behind the notice and loading
    Platform::Color startText{0.08f, 0.08f, 0.1f, 1.0f};          // on the fallback start control
};

// The parts of the assembled views, held weakly.
struct ViewsScene {
    Platform::NodeRef root;  // "Views"
    Platform::ComponentRef<ViewController> controller;
    Platform::ComponentRef<GameView> gameView;
    Platform::ComponentRef<StartupView> startupView;
    Platform::ComponentRef<LoadingView> loadingView;
    Platform::ComponentRef<PopupView> popupView;
    Platform::ComponentRef<Platform::Button> undoButton;
    Platform::ComponentRef<Platform::Button> newLineButton;
    Platform::ComponentRef<Platform::Button> startButton;
};

class ViewsSceneBuilder {
public:
    ViewsSceneBuilder() = delete;

    // Registers (or replaces) the start-up notice's template with these settings' look.
    static void RegisterTemplates(const ViewsSceneSettings& settings = {});
    // Builds the views under canvas (a node below a Platform::Canvas) and registers the templates.
    // Every component wakes once all fields are set; the controller collects the four views then.
    static ViewsScene Build(Platform::SceneNode& canvas, const ViewsSceneSettings& settings = {});
    // The start-up notice under parent (what the template builds).
    static Platform::SceneNode& BuildNotice(Platform::SceneNode* parent, const ViewsSceneSettings& settings);
};

}  // namespace Stackrise
