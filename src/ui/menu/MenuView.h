// MenuView: the menu — a title, a row of three tabs (score sheet, options, rewards), the active tab's
// panel and a close button. It opens in one of three modes, set before it shows: from the in-game
// menu button (Options: the options tab), after a replay (Replay: the rewards tab) or at the end of a
// counted game (GameOver: the rewards tab, whose end-game animation credits the game's lines while the
// tabs and the close button are hidden and the menu takes no input; then the score sheet).
//
// Closing: from the options, back to the running game; at game over, the next game; after a replay,
// back to the player's restored game when it is still running (the player watched the replay from a
// running game's menu), otherwise the next game. A menu that is already closing ignores further presses.
// The end-game task gives the tabs, the close button and the menu's input back however it ends, also
// when it is stopped early (the menu hidden).
// Depends on View, MenuPanel, IMenuOpener's modes, IGameStarter, ViewController, GameView, game
// (DataCenter), the localization facade and platform/core (Toggle, Button, FadeGroup, Text).
#pragma once

#include "platform/core/Task.h"
#include "ui/menu/MenuPanel.h"
#include "ui/views/IMenuOpener.h"
#include "ui/views/View.h"

namespace Platform {
class Button;
class FadeGroup;
class SceneNode;
class Text;
class Toggle;
}  // namespace Platform

namespace Stackrise {

class RewardsPanel;

class MenuView : public View {
public:
    using Mode = IMenuOpener::Mode;

    Platform::Text* titleText = nullptr;        // own subtree, like every reference here
    Platform::SceneNode* togglesRoot = nullptr;
    Platform::Toggle* scoreToggle = nullptr;    // selects scorePanel
    Platform::Toggle* optionsToggle = nullptr;  // selects optionsPanel
    Platform::Toggle* skinsToggle = nullptr;    // selects rewardsPanel
    Platform::Button* closeButton = nullptr;
    Platform::FadeGroup* inputGroup = nullptr;  // on the view's own node: the whole menu's input
    MenuPanel* scorePanel = nullptr;
    MenuPanel* optionsPanel = nullptr;
    RewardsPanel* rewardsPanel = nullptr;

    [[nodiscard]] Mode GetMode() const { return _mode; }
    void SetMode(Mode mode) { _mode = mode; }
    [[nodiscard]] MenuPanel* ActivePanel() const { return _activePanel; }

    // Base Show, the close button bound to Close and shown, then the mode's tab (and at game over the
    // end-game task).
    void Show() override;
    // Shows panel in place of the active one, with its title; nothing when it is already active.
    void SelectPanel(MenuPanel* panel);
    // Closes the menu as its mode says (see above).
    void Close();
    // True while the end-game task runs.
    [[nodiscard]] bool IsEndGameRunning() const;

    // Binds the three tabs to their panels (the scene's binding), one tab on at a time; called once by
    // the menu's assembly.
    void BindTabs();

protected:
    void OnDisable() override;

private:
    Platform::Task EndGameTask();
    void OnTab(Platform::Toggle* tab, MenuPanel* panel, bool isOn);
    void SetControlsUsable(bool usable);
    // The player's game that a replay restored is still running (a counted game with time left).
    [[nodiscard]] static bool RestoredGameIsRunning();

    Mode _mode = Mode::Options;
    MenuPanel* _activePanel = nullptr;
    Platform::TaskHandle _endGame;
};

}  // namespace Stackrise
