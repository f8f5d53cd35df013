// The first-game hints: none in the automatic player's game, "TUTO_01" at the first counted game,
// "TUTO_02" and "TUTO_03" after its first two scoring turns (not after a pass, nothing on the third),
// "TUTO_UNDO" at the first undo even an automatic one; each once, also across a restart; nothing before
// the profile is loaded or for a player who is not new.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/Events.h"
#include "game/DataCenter.h"
#include "game/PlayerData.h"
#include "localization/Localization.h"
#include "platform/core/SceneNode.h"
#include "platform/core/StoredSettings.h"
#include "platform/core/ui/Button.h"
#include "platform/core/ui/FadeGroup.h"
#include "platform/core/ui/Text.h"
#include "tutorial/TutorialController.h"
#include "ui/views/fixture/ViewsFixture.h"

namespace ViewsTests {
namespace {

using Platform::StoredSettings;
using Stackrise::DataCenter;
using Stackrise::TutorialController;
using Strings = std::vector<std::string>;

// Two columns of alternating colours: every move is a turn that sets the score.
const std::vector<std::string> kOpenBoard = {"01.....", "10.....", "01.....", "10.....",
                                             "01.....", "10.....", "01....."};

// Column 0 reaches row 10: three passes push it to row 13, an overflow row.
std::vector<std::string> TallColumn() {
    std::vector<std::string> rows;
    for (int row = 10; row >= 0; --row) rows.push_back(row % 2 ? "1......" : "0......");
    return rows;
}

class TutorialTest : public ViewsTest {
protected:
    TutorialTest() {
        tutorial = &engine.CreateNode("Tutorial").AddComponent<TutorialController>();
        DataCenter::LoadPlayerData();                           // a first start: a new player
        controller->LoadView<Stackrise::GameView>(true, true);  // the hints open over the game view
    }

    // The hint on screen (its text), or "" when no popup is open.
    [[nodiscard]] std::string Hint() const {
        const auto open = Open();
        if (open.empty() || open.back() != "PopupView") return "";
        return views.popupView->bodyText->GetText();
    }
    static std::string Text(const char* key) { return Nuvik::Localization::Localization::GetString(key); }
    // Closes the hint as the player does: a touch on the board.
    void Dismiss() {
        Nuvik::EventsService::EventDispatcher::Raise(Nuvik::EventsService::InputDownEvent());
        ASSERT_EQ(Hint(), "");
    }

    TutorialController* tutorial = nullptr;
};

TEST_F(TutorialTest, TheAutomaticGameShowsNoHintAndTheFirstCountedGameShowsTheFirst) {
    StartUp();
    ASSERT_TRUE(engine.RunUntil([&] { return DataCenter::GameData()->moves.size() >= 2; }, 4000))
        << "the automatic player scores turns";
    EXPECT_EQ(Hint(), "");
    EXPECT_TRUE(TutorialController::IsPending(TutorialController::kFirstGame));
    EXPECT_TRUE(TutorialController::IsPending(TutorialController::kFirstMove));

    views.startButton->Press();
    EXPECT_EQ(Open(), (Strings{"GameView", "PopupView"}));
    EXPECT_EQ(Hint(), Text("TUTO_01"));
    EXPECT_FALSE(views.popupView->negativeButton->Node().ActiveSelf());
    EXPECT_EQ(StoredSettings::GetInt("isFirstGame", 1), 0);
    Tap(3);  // any touch on the board closes it
    EXPECT_EQ(Open(), Strings{"GameView"});
    EXPECT_EQ(views.gameView->lowerPanel->Alpha(), 1.0f) << "the game's buttons are back";
}

TEST_F(TutorialTest, TheFirstTwoScoringTurnsShowTheirHintsAndAPassShowsNone) {
    LoadGame(kOpenBoard);
    ASSERT_EQ(Hint(), Text("TUTO_01"));
    Dismiss();
    Pass();
    RunUntilIdle();
    EXPECT_EQ(Hint(), "") << "a pass sets no score";
    ASSERT_TRUE(Drag(0, 3));
    RunUntilIdle();
    EXPECT_EQ(Hint(), Text("TUTO_02"));
    Dismiss();
    ASSERT_TRUE(Drag(1, 4));
    RunUntilIdle();
    EXPECT_EQ(Hint(), Text("TUTO_03"));
    Dismiss();
    ASSERT_TRUE(Drag(0, 5));
    RunUntilIdle();
    EXPECT_EQ(Hint(), "") << "nothing on the third turn";
    EXPECT_EQ(StoredSettings::GetInt("isFirstMove", 1), 0);
    EXPECT_EQ(StoredSettings::GetInt("isSecondMove", 1), 0);
    EXPECT_EQ(StoredSettings::GetInt("hasUsedUndo", 0), 0);
}

TEST_F(TutorialTest, TheFirstUndoShowsItsHintEvenWhenAutomatic) {
    for (const char* key : {"isFirstGame", "isFirstMove", "isSecondMove"}) StoredSettings::SetInt(key, 0);
    LoadGame(TallColumn());
    EXPECT_EQ(Hint(), "");
    for (int pass = 0; pass < 3; ++pass) {
        Pass();
        RunUntilIdle();
    }
    EXPECT_GT(DataCenter::GameData()->undosUsed, 0) << "the overflow took turns back";
    EXPECT_EQ(Hint(), Text("TUTO_UNDO"));
    EXPECT_EQ(Open(), (Strings{"GameView", "PopupView"})) << "one popup for the three automatic undos";
    EXPECT_EQ(StoredSettings::GetInt("hasUsedUndo", 0), 1);
    Dismiss();
    Pass();
    RunUntilIdle();
    Undo();
    RunUntilIdle();
    EXPECT_EQ(Hint(), "") << "later undos show nothing";
}

TEST_F(TutorialTest, HintsShownOnceStayHiddenAfterARestart) {
    LoadGame(kOpenBoard);
    ASSERT_EQ(Hint(), Text("TUTO_01"));
    Dismiss();
    ASSERT_TRUE(Drag(0, 3));
    RunUntilIdle();
    ASSERT_EQ(Hint(), Text("TUTO_02"));
    Dismiss();

    // The application ends without saving anything more, and starts again on the same store.
    StoredSettings::Close();
    StoredSettings::Open(folder);
    LoadGame(kOpenBoard);
    EXPECT_EQ(Hint(), "") << "the first game's hint was shown before";
    ASSERT_TRUE(Drag(0, 3));
    RunUntilIdle();
    EXPECT_EQ(Hint(), Text("TUTO_03")) << "the hints go on where they stopped";
}

TEST_F(TutorialTest, ThePopupsTextIsToldThePendingHintsAtStartSoTheyAreFittedWhileLoading) {
    engine.RunFrames(1);
    EXPECT_EQ(views.popupView->bodyText->ExpectedTexts(),
              (Strings{Text("TUTO_01"), Text("TUTO_02"), Text("TUTO_03"), Text("TUTO_UNDO")}));

    // Started again once the first hint was shown: only the three left.
    StoredSettings::SetInt(TutorialController::kFirstGame.settingsKey, TutorialController::kFirstGame.shown);
    engine.CreateNode("Tutorial again").AddComponent<TutorialController>();
    engine.RunFrames(1);
    EXPECT_EQ(views.popupView->bodyText->ExpectedTexts(),
              (Strings{Text("TUTO_02"), Text("TUTO_03"), Text("TUTO_UNDO")}));
}

TEST_F(TutorialTest, NoHintsBeforeTheProfileIsLoadedOrForAPlayerWhoIsNotNew) {
    DataCenter::SetPlayerData(nullptr);  // the tutorial starts before the game controller loads the profile
    LoadGame(kOpenBoard);
    ASSERT_TRUE(Drag(0, 3));
    RunUntilIdle();
    EXPECT_EQ(Hint(), "");
    EXPECT_TRUE(TutorialController::IsPending(TutorialController::kFirstGame));

    DataCenter::LoadPlayerData();
    DataCenter::PlayerData()->isNewPlayer = false;
    LoadGame(kOpenBoard);
    EXPECT_EQ(Hint(), "");
    DataCenter::PlayerData()->isNewPlayer = true;
    LoadGame(kOpenBoard);
    EXPECT_EQ(Hint(), Text("TUTO_01")) << "registered all along: a new player's profile brings the hints";
}

}  // namespace
}  // namespace ViewsTests
