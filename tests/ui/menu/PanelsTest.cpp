// The menu's panels in the game scene, filled from the records: the score sheet's texts and bars (a bar
// never under 10 units, the tallest as high as the panel, an undo's mark, none for a game without
// moves, destroyed when the tab is left), the lifetime statistics (mean of the last scores truncated and
// summed in 64 bits, whole hours), the rewards bar and remaining lines, and SelectPanel on the panel
// already shown.
#include <gtest/gtest.h>

#include <limits>

#include "app/fixture/GameSceneFixture.h"
#include "game/DataCenter.h"
#include "game/RewardsController.h"
#include "platform/core/RectTransform.h"
#include "platform/core/ui/Text.h"
#include "platform/core/ui/Toggle.h"
#include "platform/core/ui/UIImage.h"
#include "ui/menu/MenuView.h"
#include "ui/menu/RewardsPanel.h"
#include "ui/menu/ScorePanel.h"
#include "ui/menu/StatsPanel.h"
#include "ui/views/IMenuOpener.h"
#include "ui/views/ViewController.h"

namespace {

using Stackrise::DataCenter;
using Stackrise::MoveData;

// Drives the real menu in a running game scene and compares what its panels show with records the
// tests write themselves. Each test opens the menu, changes the game or player data held by
// DataCenter, then turns on a tab's toggle, because a panel takes in its figures when its tab
// comes up. To have new data shown on a tab that is already up, the tests go by way of another tab
// first.
class MenuPanels : public AppTests::GameSceneTest {
protected:
    // The menu open on the options, the title and the game behind it.
    void OpenMenu() {
        RunUntilTitle();
        Stackrise::IMenuOpener::OpenMenuInScene(Stackrise::IMenuOpener::Mode::Options);
        ASSERT_TRUE(engine.RunUntil([&] { return scene.views.controller->TopView() == scene.menu.view.Get(); },
                                    kFrameBudget));
    }
    // The frame after the switch lets pending changes settle: a node given to Platform::Destroy
    // leaves only at the end of the frame, so without it Bars() could still list the bars of the
    // tab just left.
    void ShowTab(Platform::Toggle* tab) {
        tab->SetIsOn(true);
        engine.RunFrames(1);
    }
    // Read afresh on each call, since the bars are destroyed with the tab and pointers from an
    // earlier call would dangle.
    std::vector<Platform::SceneNode*> Bars() const { return scene.menu.score->scoreHistoryPanel->Node().Children(); }
};

TEST_F(MenuPanels, TheScoreSheetDrawsABarPerMove) {
    OpenMenu();
    const auto game = DataCenter::GameData();
    game->score = 12345;
    game->maxCombo = 4;
    game->undosUsed = 1;
    MoveData plain{2, 5, 1, 0, 0.0f};
    MoveData half = plain, full = plain, undo = plain;
    half.score = 50;
    full.score = 100;
    // Both columns at -1 make the move an undo. Its score still counts for the height, so its bar
    // differs from the full one only by the child node.
    undo.sourceCol = undo.destCol = -1;
    undo.score = 100;
    game->moves = {plain, half, full, undo};
    ShowTab(scene.menu.view->scoreToggle);
    const Stackrise::ScorePanel& sheet = *scene.menu.score;
    EXPECT_EQ(sheet.scoreText->GetText(), "12 345");
    EXPECT_EQ(sheet.comboText->GetText(), "4");
    EXPECT_EQ(sheet.undosText->GetText(), "1");
    const auto bars = Bars();
    ASSERT_EQ(bars.size(), 4u);
    const float height = sheet.scoreHistoryPanel->Size().y;
    // Half the panel must exceed the 10-unit minimum, or the bar for 50 points would be raised to
    // it and the expected height / 2 would not hold.
    ASSERT_GT(height, 20.0f);
    // Heights scale with the best move, here 100: 50 / 100 gives half the panel and 100 / 100 all
    // of it, while the plain move is raised to the minimum.
    const float expected[] = {Stackrise::ScorePanel::kMinBarHeight, height / 2.0f, height, height};
    for (std::size_t i = 0; i < bars.size(); ++i) {
        EXPECT_FLOAT_EQ(bars[i]->GetRectTransform()->SizeDelta().y, expected[i]) << "bar " << i;
        EXPECT_EQ(bars[i]->ChildCount(), i == 3 ? 1u : 0u) << "only the undo carries the mark";
    }
    EXPECT_NE(bars[0]->GetComponent<Platform::UIImage>()->Color(), Platform::Color::White()) << "the skin's gradient";

    ShowTab(scene.menu.view->optionsToggle);
    EXPECT_TRUE(Bars().empty()) << "the bars go with the tab";
    game->moves.clear();
    ShowTab(scene.menu.view->scoreToggle);
    EXPECT_TRUE(Bars().empty()) << "no moves, no bars";
    EXPECT_EQ(sheet.scoreText->GetText(), "12 345");
}

TEST_F(MenuPanels, TheStatisticsTable) {
    struct Case {
        std::vector<int32_t> lastScores;
        int32_t minutes;
        const char* average;
        const char* last;
        const char* hours;
    };
    const int32_t big = std::numeric_limits<int32_t>::max();
    // 550 / 3 = 183.33 shows as 183, and 125 minutes hold 2 whole hours. An empty list gives 0 for
    // both scores, with no division by its size. 3 * 2147483647 = 6442450941 needs more than 32
    // bits before it is divided. -5 / 2 = -2.5 gives -2, where rounding down would give -3.
    const Case cases[] = {
        {{100, 200, 250}, 125, "183", "250", "2"},
        {{}, 59, "0", "0", "0"},
        {{big, big, big}, 6000, "2 147 483 647", "2 147 483 647", "100"},  // a 32-bit sum would wrap
        {{-7, 2}, 0, "-2", "2", "0"},                                      // truncated toward zero
    };
    OpenMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.average);
        auto& stats = DataCenter::PlayerData()->statsData;
        stats.lastScores = c.lastScores;
        stats.totalMinutes = c.minutes;
        stats.highScore = 1234567;
        // The score tab is still up from the previous case, so the detour over the options makes
        // the statistics fill again.
        ShowTab(scene.menu.view->optionsToggle);
        ShowTab(scene.menu.view->scoreToggle);
        const Stackrise::StatsPanel& panel = *scene.menu.stats;
        EXPECT_EQ(panel.avgScore->GetText(), c.average);
        EXPECT_EQ(panel.lastScore->GetText(), c.last);
        EXPECT_EQ(panel.totalTime->GetText(), c.hours);
        EXPECT_EQ(panel.highScore->GetText(), "1 234 567");
    }
}

TEST_F(MenuPanels, TheRewardsBarShowsTheProgressAndSelectingTheShownPanelChangesNothing) {
    OpenMenu();
    // The bar runs toward the second reward: 10 of 40 lines put the right anchor at 0.25 and leave
    // 30 to go.
    scene.rewards->rewards = {{Stackrise::RewardType::Skin, 0}, {Stackrise::RewardType::Skin, 40}};
    DataCenter::PlayerData()->currentRewardProgress = 10;
    ShowTab(scene.menu.view->skinsToggle);
    const Stackrise::RewardsPanel& panel = *scene.menu.rewards;
    EXPECT_FLOAT_EQ(panel.fillCurrent->Node().GetRectTransform()->AnchorMax().x, 0.25f);
    EXPECT_FLOAT_EQ(panel.fillGained->Node().GetRectTransform()->AnchorMax().x, 0.0f);
    EXPECT_EQ(panel.unlockText->GetText(), "Lines to go: 30");
    EXPECT_TRUE(panel.progressPanel->ActiveSelf());

    // The text is a probe: a refresh would write the panel's own title over it.
    scene.menu.view->titleText->SetText("changed");
    scene.menu.view->SelectPanel(scene.menu.rewards.Get());
    EXPECT_EQ(scene.menu.view->titleText->GetText(), "changed") << "no refresh for the panel shown";

    // The count matches the two rewards set above, so no next reward is left to measure progress
    // against.
    DataCenter::PlayerData()->unlockedSkins = 2;  // everything unlocked
    ShowTab(scene.menu.view->optionsToggle);
    ShowTab(scene.menu.view->skinsToggle);
    EXPECT_FALSE(panel.progressPanel->ActiveSelf());
}

}  // namespace
