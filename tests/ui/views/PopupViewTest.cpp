// The popup: what Init shows for each kind of text and answer, SetText, confirm anywhere (the first touch
// on the board answers, none after the popup is hidden, one answer per touch however often Init ran),
// and no second answer while the popup fades out.
#include <gtest/gtest.h>

#include <string>

#include "events/Events.h"
#include "platform/core/SceneNode.h"
#include "platform/core/ui/Button.h"
#include "platform/core/ui/Text.h"
#include "ui/views/fixture/ViewsFixture.h"

namespace ViewsTests {
namespace {

using namespace Nuvik::EventsService;
using Stackrise::GameView;
using Stackrise::PopupView;

// "frame positive space negative": which parts are shown, '-' for hidden.
std::string Parts(const PopupView& popup) {
    auto on = [](const Platform::SceneNode& node, const char* name) {
        return node.ActiveSelf() ? name : "-";
    };
    return std::string(on(*popup.frame, "frame")) + " " + on(popup.positiveButton->Node(), "positive") + " " +
           on(*popup.space, "space") + " " + on(popup.negativeButton->Node(), "negative");
}

class PopupTest : public ViewsTest {
protected:
    PopupTest() {
        controller->LoadView<GameView>(true, true);
        popup = controller->LoadView<PopupView>(true, true);
    }
    PopupView* popup = nullptr;
    int positive = 0;
    int negative = 0;
    PopupView::Callback Positive() {
        return [this] { ++positive; };
    }
    PopupView::Callback Negative() {
        return [this] { ++negative; };
    }
};

TEST_F(PopupTest, InitShowsTheTextBoxAndTheButtonsItsArgumentsAskFor) {
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Parts(*popup), "- - - -") << "cleared when shown";

    popup->Init("", Positive(), nullptr, false);
    EXPECT_EQ(Parts(*popup), "- positive - -") << "no text box for an empty text; the positive button always";
    popup->Init("Keep going?", Positive(), Negative(), false);
    EXPECT_EQ(Parts(*popup), "frame positive space negative");
    EXPECT_EQ(popup->bodyText->GetText(), "Keep going?");
    popup->negativeButton->Press();
    popup->positiveButton->Press();
    EXPECT_EQ(negative, 1);
    EXPECT_EQ(positive, 1);

    popup->SetText("");
    EXPECT_EQ(Parts(*popup), "- positive space negative") << "SetText leaves the buttons";
    popup->SetText("Next comment");
    EXPECT_EQ(popup->bodyText->GetText(), "Next comment");

    popup->Init("Only news", nullptr, nullptr, false);
    EXPECT_EQ(Parts(*popup), "frame positive - -");
    popup->positiveButton->Press();
    EXPECT_EQ(positive, 1) << "a positive button without a callback does nothing";
    popup->Init("Rebound", Positive(), nullptr, false);
    popup->positiveButton->Press();
    EXPECT_EQ(positive, 2) << "one listener per Init: the earlier ones are gone";
}

TEST_F(PopupTest, ConfirmAnywhereAnswersTheFirstTouchOnTheBoardAndNoneAfterItIsHidden) {
    popup->Init(
        "Hint",
        [this] {
            ++positive;
            controller->HideTopView();
        },
        nullptr, true);
    Tap(3);
    EXPECT_EQ(positive, 1);
    EXPECT_EQ(Open(), std::vector<std::string>{"GameView"});
    Tap(3);
    EventDispatcher::Raise(InputDownEvent());
    EXPECT_EQ(positive, 1) << "the hidden popup no longer listens";
}

TEST_F(PopupTest, InitRunTwiceWithConfirmAnywhereStillAnswersOncePerTouch) {
    popup->Init("First", Positive(), nullptr, true);
    popup->Init("Second", Positive(), nullptr, true);
    EventDispatcher::Raise(InputDownEvent());
    EXPECT_EQ(positive, 1);
    controller->HideTopView();
    EventDispatcher::Raise(InputDownEvent());
    EXPECT_EQ(positive, 1) << "no handler outlives the popup";
}

TEST_F(PopupTest, APopupFadingOutDoesNotAnswerASecondTime) {
    // Its answer opens a view with a fade (as closing a replay opens the menu): the popup stays open
    // while it fades out, and a second touch then must not answer again.
    popup->Init(
        "Close?",
        [this] {
            ++positive;
            controller->LoadView<GameView>(true, false);
        },
        nullptr, true);
    EventDispatcher::Raise(InputDownEvent());
    engine.RunFrames(3);
    EXPECT_TRUE(popup->Node().ActiveSelf());
    EventDispatcher::Raise(InputDownEvent());
    popup->positiveButton->Press();
    EXPECT_EQ(positive, 1);
    ASSERT_TRUE(engine.RunUntil([&] { return controller->RunningTaskCount() == 0; }, kFrameBudget));
    EXPECT_EQ(Open(), std::vector<std::string>{"GameView"});
    EXPECT_EQ(positive, 1);
}

}  // namespace
}  // namespace ViewsTests
