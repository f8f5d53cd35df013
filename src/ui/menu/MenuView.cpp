// The menu's view; see MenuView.h.
#include "ui/menu/MenuView.h"

#include "game/DataCenter.h"
#include "localization/Localization.h"
#include "platform/core/SceneNode.h"
#include "platform/core/SceneRef.h"
#include "platform/core/ui/Button.h"
#include "platform/core/ui/FadeGroup.h"
#include "platform/core/ui/Text.h"
#include "platform/core/ui/Toggle.h"
#include "ui/menu/RewardsPanel.h"
#include "ui/views/GameView.h"
#include "ui/views/IGameStarter.h"
#include "ui/views/ViewController.h"

namespace Stackrise {
namespace {

// Gives the menu's controls back when the end-game task ends, however it ends.
struct ControlsBack {
    Platform::ComponentRef<MenuView> menu;
    void (*restore)(MenuView&);
    ~ControlsBack() {
        MenuView* view = menu.Get();
        if (view != nullptr && !view->IsBeingDestroyed()) restore(*view);
    }
};

}  // namespace

void MenuView::Show() {
    View::Show();
    if (closeButton != nullptr) {
        closeButton->OnClick().RemoveAllListeners();
        MenuView* self = this;  // the button lives on the view's own subtree
        closeButton->OnClick().AddListener([self] { self->Close(); });
        closeButton->Node().SetActive(true);
    }
    switch (_mode) {
        case Mode::GameOver:
            if (skinsToggle != nullptr) skinsToggle->SetIsOn(true);
            // A second game-over show restarts the task: the first one's credit is finished by its stop.
            if (_endGame.Running()) StopTask(_endGame);
            _endGame = StartTask(EndGameTask());
            break;
        case Mode::Replay:
            if (skinsToggle != nullptr) skinsToggle->SetIsOn(true);
            break;
        case Mode::Options:
            if (optionsToggle != nullptr) optionsToggle->SetIsOn(true);
            break;
    }
}

void MenuView::SelectPanel(MenuPanel* panel) {
    if (panel == nullptr || panel == _activePanel) return;
    if (_activePanel != nullptr) _activePanel->Node().SetActive(false);
    _activePanel = panel;
    panel->Node().SetActive(true);
    if (titleText != nullptr) titleText->SetText(Nuvik::Localization::Localization::GetString(panel->titleKey));
}

void MenuView::BindTabs() {
    MenuView* self = this;  // the tabs live on the view's own subtree
    const std::pair<Platform::Toggle*, MenuPanel*> tabs[] = {
        {scoreToggle, scorePanel}, {optionsToggle, optionsPanel}, {skinsToggle, rewardsPanel}};
    for (const auto& [tab, panel] : tabs) {
        if (tab == nullptr) continue;
        Platform::Toggle* toggle = tab;
        MenuPanel* target = panel;
        tab->OnValueChanged().AddListener([self, toggle, target](bool on) { self->OnTab(toggle, target, on); });
    }
}

void MenuView::OnTab(Platform::Toggle* tab, MenuPanel* panel, bool isOn) {
    if (!isOn) {
        // The tab of the shown panel stays on: a tab row always has one tab on.
        if (panel != nullptr && panel == _activePanel) tab->SetIsOnWithoutNotify(true);
        return;
    }
    for (Platform::Toggle* other : {scoreToggle, optionsToggle, skinsToggle})
        if (other != nullptr && other != tab) other->SetIsOnWithoutNotify(false);
    SelectPanel(panel);
}

bool MenuView::RestoredGameIsRunning() {
    const auto game = DataCenter::GameData();
    return game && !game->IsTutorial() && game->gameTime < game->matchTime;
}

void MenuView::Close() {
    // A press on a menu that is already closing must not start a second game.
    if (IsClosing() || IsEndGameRunning()) return;
    const bool backToGame = _mode == Mode::Options || (_mode == Mode::Replay && RestoredGameIsRunning());
    if (backToGame) {
        if (ViewController* views = ViewController::Instance()) views->LoadView<GameView>(true, false);
        return;
    }
    IGameStarter::StartGameInScene();
}

bool MenuView::IsEndGameRunning() const { return _endGame.Running(); }

void MenuView::SetControlsUsable(bool usable) {
    if (togglesRoot != nullptr) togglesRoot->SetActive(usable);
    if (closeButton != nullptr) closeButton->Node().SetActive(usable);
    if (inputGroup != nullptr) inputGroup->SetInteractable(usable);
}

Platform::Task MenuView::EndGameTask() {
    SetControlsUsable(false);
    const ControlsBack back{this, [](MenuView& menu) { menu.SetControlsUsable(true); }};
    if (rewardsPanel != nullptr && rewardsPanel->Node().ActiveInHierarchy())
        co_await rewardsPanel->StartTask(rewardsPanel->ShowEndGameAnimation());
    SetControlsUsable(true);
    // The menu moves on to the score sheet.
    if (scoreToggle != nullptr) scoreToggle->SetIsOn(true);
}

void MenuView::OnDisable() {
    // Hidden mid-animation: the task's stop gives the controls back and credits what remains.
    if (_endGame.Running()) StopTask(_endGame);
}

}  // namespace Stackrise
