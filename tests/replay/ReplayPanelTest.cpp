// The replays list: one button per replay numbered from 1, each showing the replay's icon once it is
// unlocked and the lock before, refreshed when the panel is shown again after an unlock; a press on a
// locked button does nothing, one on an unlocked button plays the replay.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/DataCenter.h"
#include "game/PlayerData.h"
#include "platform/core/Engine.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneNode.h"
#include "platform/core/render/Sprite.h"
#include "platform/core/render/Texture.h"
#include "platform/core/ui/Button.h"
#include "platform/core/ui/Text.h"
#include "platform/core/ui/UIImage.h"
#include "replay/ReplayButton.h"
#include "replay/ReplayController.h"
#include "replay/ReplayPanel.h"
#include "support/GameWorldFixture.h"

namespace {

using Stackrise::ReplayButton;
using Stackrise::ReplayController;

// The tests compare the returned pointers with what a button shows, so the fixture keeps each
// picture and never asks for it a second time by name.
std::shared_ptr<Platform::Sprite> Picture(const std::string& name) {
    return Platform::Sprite::Create(Platform::Texture::Solid(name, 4, 4, Platform::Color::White()),
                                    {0, 0, 4, 4}, {0.5f, 0.5f}, Platform::Sprite::DefaultPixelsPerUnit, name);
}

// Inside this namespace the plain name means the fixture, which is why the class under test is
// written Stackrise::ReplayPanel throughout.
class ReplayPanel : public TestSupport::GameWorldFixture {
protected:
    // The order matters: the static and player data are loaded and the three replays are in place
    // before Build, which makes one button per replay. The member initialisers have already run,
    // so lock is set by the time the settings take it.
    ReplayPanel() {
        Stackrise::DataCenter::LoadStaticData();
        Stackrise::DataCenter::LoadPlayerData();
        Platform::Scene& scene = Platform::Engine::ActiveScene();
        controller = &scene.CreateNode("Replays").AddComponent<ReplayController>();
        for (int i = 0; i < 3; ++i) {
            Stackrise::ReplayData replay;
            replay.icon = Picture("replay" + std::to_string(i));
            replay.grid = std::make_shared<Stackrise::Grid>(7, 20);
            replay.lineNumber = 4;
            controller->replayAssets.push_back(replay);
        }
        Platform::SceneNode& parent = scene.CreateNode("RewardsPanel");
        parent.AddRectTransform().SetSizeDelta({1000.0f, 600.0f});
        Stackrise::ReplayPanelSettings settings;
        settings.lockedIcon = lock;
        panel = &Stackrise::ReplayPanel::Build(parent, settings);
        // Collected once and still used after Unlock, so the tests rely on the panel refreshing
        // these same buttons instead of building new ones.
        buttons = panel->Node().GetComponentsInChildren<ReplayButton>(true);
    }

    // The count is a total, not an increment, and must be written before the panel is shown again,
    // because that showing is what refreshes the icons. With a count of 1, replay 0 opens and
    // replay 1 stays locked.
    void Unlock(int count) const {
        Stackrise::DataCenter::PlayerData()->unlockedReplays = count;
        panel->Node().SetActive(false);  // as the rewards panel does after an unlock
        panel->Node().SetActive(true);
    }

    std::shared_ptr<Platform::Sprite> lock = Picture("lock");
    ReplayController* controller = nullptr;
    Stackrise::ReplayPanel* panel = nullptr;
    std::vector<ReplayButton*> buttons;
};

// Ids count from 0 and labels from 1, so the last of the three buttons has replayId 2 and reads
// "3".
TEST_F(ReplayPanel, OneButtonPerReplayNumberedFromOne) {
    ASSERT_EQ(buttons.size(), 3u);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i]->replayId, static_cast<int>(i));
        EXPECT_EQ(buttons[i]->number->GetText(), std::to_string(i + 1));
        EXPECT_TRUE(buttons[i]->Node().ActiveInHierarchy());
        EXPECT_EQ(buttons[i]->Node().Parent(), &panel->Node()) << "under replaysRoot";
    }
}

TEST_F(ReplayPanel, ALockedButtonShowsTheLockAndIgnoresPresses) {
    // Stops the test here on a wrong count, before the fixed indices below could read past the
    // end.
    ASSERT_EQ(buttons.size(), 3u);
    for (const ReplayButton* button : buttons) {
        EXPECT_TRUE(button->IsLocked());
        EXPECT_EQ(button->icon->Sprite(), lock);
    }
    // Raises the click event directly, so no pointer input or layout is involved.
    buttons[0]->Node().GetComponent<Platform::Button>()->OnClick().Invoke();
    EXPECT_EQ(controller->CurrentState(), ReplayController::State::Idle) << "a locked replay does not play";

    Unlock(1);  // the first reward of a replay
    EXPECT_FALSE(buttons[0]->IsLocked());
    EXPECT_EQ(buttons[0]->icon->Sprite(), controller->replayAssets[0].icon);
    EXPECT_TRUE(buttons[1]->IsLocked());
    EXPECT_EQ(buttons[1]->icon->Sprite(), lock);
    // The locked button is pressed while the controller is still idle; once replay 0 plays, the
    // state could no longer show that this press did nothing.
    buttons[1]->Node().GetComponent<Platform::Button>()->OnClick().Invoke();
    EXPECT_EQ(controller->CurrentState(), ReplayController::State::Idle);
    buttons[0]->Node().GetComponent<Platform::Button>()->OnClick().Invoke();
    EXPECT_EQ(controller->CurrentState(), ReplayController::State::Playing);
    EXPECT_EQ(controller->CurrentReplay(), 0);
}

}  // namespace
