// RewardsPanel: the menu's rewards tab — the bar of progress toward the next unlock (what was there
// before the game, what the game added), the lines still to go, the skins to choose from and the
// unlocked replays. At game over its end-game animation moves the game's cleared lines into the
// progress through RewardsController (BeginCredit, CreditFrame, Unlock): after startAnimationTime the
// lines are credited over increaseProgressBarTime, each reached reward unlocks with a cloud over its
// icon and a refresh of the lists, and the animation ends endAnimationTime after the last line.
//
// Nothing is lost when the animation cannot run to its end: the credit is begun before the first
// wait, a stopped animation credits what remains at once (RewardsController::CreditRemaining), and a
// credit finished elsewhere (the application paused or quitting) ends the animation at its next frame.
//
// Settings: the nodes and images of the bar, the texts, the locked picture, the four times (seconds)
// and the name of the cloud effect's template. Depends on MenuPanel, game (RewardsController,
// DataCenter), replay (ReplayController's list), skins (icons and gradient), the localization facade,
// the event service and platform/core.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Task.h"
#include "ui/menu/MenuPanel.h"

namespace Platform {
class SceneNode;
class Sprite;
class Text;
class UIImage;
}  // namespace Platform

namespace Stackrise {

struct RewardUnlock;

class RewardsPanel : public MenuPanel {
public:
    Platform::SceneNode* skinsPanel = nullptr;    // own subtree, like every reference here
    Platform::SceneNode* replaysPanel = nullptr;  // the replay buttons' place
    Platform::UIImage* unlockIcon = nullptr;
    std::shared_ptr<Platform::Sprite> lockedSprite;
    Platform::SceneNode* progressPanel = nullptr;
    Platform::UIImage* fillBackground = nullptr;
    Platform::UIImage* fillCurrent = nullptr;  // the progress before this game
    Platform::UIImage* fillGained = nullptr;   // the progress with this game's lines
    Platform::Text* amountText = nullptr;      // not driven
    Platform::Text* unlockText = nullptr;
    float startAnimationTime = 1.0f;       // seconds before the first line moves
    float endAnimationTime = 3.0f;         // seconds the result stays before the menu moves on
    float increaseProgressBarTime = 3.0f;  // seconds over which every gained line is credited
    float unlockWaitTime = 3.0f;           // seconds an unlock shows its icon
    std::string skinCloudFX;               // template of the cloud shown over an unlocked icon
    std::string skinSparklesFX;            // not driven

    // Colours of the bar from the current skin's main gradient.
    void HandleSkinModifiedEvent();
    // unlockText := "REWARDS_REMAINING" with the lines still to credit.
    void UpdateRemainingMovesText();

    // The frame tasks (start them with StartTask on this panel).
    Platform::Task ShowEndGameAnimation();
    Platform::Task ShowUnlockAnimation();

    // The number of skins and replays an unlock may reach.
    [[nodiscard]] static int32_t SkinCount();
    [[nodiscard]] static int32_t ReplayCount();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void ShowGained();
    void EmptyBars();
    void ShowUnlocked(const RewardUnlock& unlock);
};

}  // namespace Stackrise
