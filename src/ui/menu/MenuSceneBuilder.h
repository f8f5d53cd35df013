// MenuSceneBuilder: assembles the menu under the view controller's node and wires it into the scene —
//   "MenuView"   the menu view (inactive until loaded): a shade that takes every touch, the title, the
//                close button (the skin's "button_no"), the tab row (the skin's "tab_score_*",
//                "tab_options_*", "tab_skins_*" over "tab_bottom") and a card holding the panels:
//                  "OptionsPanel"  the music and sound switches
//                  "ScorePanel"    the last game's numbers and its bar per move, and under it
//                                  "StatsPanel", the lifetime statistics (the score tab shows both)
//                  "RewardsPanel"  the progress toward the next unlock, "SkinsPanel" with a toggle per
//                                  skin, "ReplaysPanel" (the replay buttons' place, empty here)
//   the in-game menu button (OpenMenuButton, the skin's "button_options") in the game view's lower bar,
//   the new-line button made a RestartButton, and on the view controller's node the MenuOpener (the
//   scene's IMenuOpener) and the DesktopKeys.
// It registers the templates the panels instantiate (a score bar, the undo mark, a skin toggle, the
// unlock cloud). Layout values are reference pixels of the 1080 x 1920 canvas; pictures fall back to
// plain rounded panels and glyphs while no skin is loaded. Depends on the menu's components,
// ui/views (ViewsScene, ViewParts) and platform/core.
#pragma once

#include "platform/core/Math.h"
#include "platform/core/SceneRef.h"
#include "ui/views/ViewsSceneBuilder.h"

namespace Platform {
class Button;
class SceneNode;
}  // namespace Platform

namespace Stackrise {

class DesktopKeys;
class MenuOpener;
class MenuView;
class OpenMenuButton;
class OptionsPanel;
class RewardsPanel;
class ScorePanel;
class SkinsPanel;
class StatsPanel;

// The scene values of the menu.
struct MenuSettings {
    // Template names.
    static constexpr const char* kScoreBarTemplate = "ScoreHistoryBar";
    static constexpr const char* kUndoMarkTemplate = "ScoreHistoryUndo";
    static constexpr const char* kSkinToggleTemplate = "SkinToggle";
    static constexpr const char* kCloudTemplate = "SkinCloudFX";

    // The rewards animation's times, seconds.
    float startAnimationTime = 1.0f;
    float endAnimationTime = 3.0f;
    float increaseProgressBarTime = 3.0f;
    float unlockWaitTime = 3.0f;

    // Layout.
    float titleY = -110.0f;        // from the canvas's top to the title's centre
    float tabsY = -300.0f;         // from the canvas's top to the tabs' centre
    Platform::Vector2 tabSize{180.0f, 140.0f};
    float tabSpacing = 230.0f;     // between tab centres
    float cardTop = -420.0f;       // from the canvas's top
    float cardBottom = 60.0f;      // from the canvas's bottom
    float cardWidth = 980.0f;
    float iconSize = 128.0f;       // close and menu buttons
    float menuButtonX = -410.0f;   // from the lower bar's centre
    float cornerRadius = 32.0f;    // of the plain panels drawn without a skin
    int titleFontSize = 80;
    int headingFontSize = 44;
    int labelFontSize = 40;
    int valueFontSize = 56;
    int bigValueFontSize = 96;

    // Colours while no skin is loaded (and the parts no skin draws).
    Platform::Color shade{0.0f, 0.0f, 0.0f, 0.8f};  // the game behind stays in sight, quietly
    Platform::Color backing{0.02f, 0.025f, 0.04f, 0.96f};  // under the card: the board never shows through
    Platform::Color fallbackCard{0.06f, 0.08f, 0.14f, 0.9f};
    Platform::Color fallbackText = Platform::Color::White();
    Platform::Color fallbackButton{0.2f, 0.42f, 0.85f, 1.0f};
    Platform::Color fallbackTab{0.16f, 0.2f, 0.3f, 1.0f};
    Platform::Color fallbackTabOn{0.97f, 0.81f, 0.24f, 1.0f};
    Platform::Color switchOff{0.3f, 0.32f, 0.38f, 1.0f};
    Platform::Color switchOn{0.24f, 0.7f, 0.42f, 1.0f};
    Platform::Color barTrack{0.0f, 0.0f, 0.0f, 0.35f};    // behind the score bars
    Platform::Color undoMark{1.0f, 1.0f, 1.0f, 0.9f};
    Platform::Color locked{0.36f, 0.38f, 0.44f, 1.0f};    // the locked picture's colour
    Platform::Color cloud{1.0f, 1.0f, 1.0f, 1.0f};
};

// The parts of the assembled menu, held weakly.
struct MenuScene {
    Platform::ComponentRef<MenuView> view;
    Platform::ComponentRef<OptionsPanel> options;
    Platform::ComponentRef<ScorePanel> score;
    Platform::ComponentRef<StatsPanel> stats;
    Platform::ComponentRef<RewardsPanel> rewards;
    Platform::ComponentRef<SkinsPanel> skins;
    Platform::ComponentRef<OpenMenuButton> menuButton;
    Platform::ComponentRef<MenuOpener> opener;
    Platform::ComponentRef<DesktopKeys> keys;
};

class MenuSceneBuilder {
public:
    MenuSceneBuilder() = delete;

    // Registers (or replaces) the menu's templates with these settings' look.
    static void RegisterTemplates(const MenuSettings& settings = {});
    // Builds the menu under the views (inside the scene's build scope, before the view controller
    // collects its views) and registers the templates.
    static MenuScene Build(const ViewsScene& views, const MenuSettings& settings = {});
};

}  // namespace Stackrise
