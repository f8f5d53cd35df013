// The loading view's time-out (the error popup after timeoutTime, none when hidden before it, its answer
// starting a game) and the start-up notice from its template (dismissed, or blocking and touch-proof).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/Events.h"
#include "localization/Localization.h"
#include "platform/core/SceneNode.h"
#include "platform/core/Templates.h"
#include "platform/core/input/PointerRouter.h"
#include "platform/core/ui/Button.h"
#include "platform/core/ui/Text.h"
#include "ui/views/RemoteNotificationPopup.h"
#include "ui/views/fixture/ViewsFixture.h"

namespace ViewsTests {
namespace {

using namespace Nuvik::EventsService;
using Stackrise::GameView;
using Stackrise::LoadingView;
using Stackrise::RemoteNotificationPopup;
using Strings = std::vector<std::string>;

// Steps the views through simulated time and touches, and checks the controller's stack and the
// counting game starter. The loading view runs its own timer once shown; when it ends, a popup is
// pushed over it, and the popup's answer starts a game that replaces both. The notice is instead
// instantiated from its template under the controller's node and never joins the stack, so its
// effect is measured by what touches still reach.
TEST_F(ViewsTest, TheLoadingViewHiddenBeforeItsTimeOutNeverOpensThePopup) {
    controller->LoadView<LoadingView>(true, true);
    EXPECT_FLOAT_EQ(views.loadingView->timeoutTime, 5.0f);
    engine.RunSeconds(4.5f);
    controller->LoadView<GameView>(true, true);
    // 4.5 s + 3 s goes well past the 5 s limit, so a timer that survived the hiding would have
    // opened the popup by now.
    engine.RunSeconds(3.0f);
    EXPECT_EQ(Open(), Strings{"GameView"});
    EXPECT_FALSE(views.popupView->Node().ActiveSelf());
}

TEST_F(ViewsTest, TheLoadingViewTimesOutIntoAPopupThatStartsAGame) {
    controller->LoadView<LoadingView>(true, true);
    // 4.9 s and then 0.2 s bracket the 5 s limit: nothing yet at 4.9, the popup by 5.1.
    engine.RunSeconds(4.9f);
    EXPECT_EQ(Open(), Strings{"LoadingView"});
    engine.RunSeconds(0.2f);
    ASSERT_EQ(Open(), (Strings{"LoadingView", "PopupView"}));
    EXPECT_EQ(views.popupView->bodyText->GetText(),
              Nuvik::Localization::Localization::GetString(LoadingView::kTimeoutKey));
    EXPECT_TRUE(views.popupView->frame->ActiveSelf());
    EXPECT_FALSE(views.popupView->negativeButton->Node().ActiveSelf());

    Tap(2);  // confirm anywhere: the shade lets the touch reach the board
    EXPECT_EQ(starter->calls, 1);
    EXPECT_EQ(Open(), Strings{"GameView"});
    EXPECT_FALSE(views.popupView->Node().ActiveSelf());
}

TEST_F(ViewsTest, TheStartupNoticeIsDismissedUnlessItBlocks) {
    ASSERT_TRUE(Platform::Templates::Contains(RemoteNotificationPopup::kTemplateName));
    Platform::NodeRef node =
        Platform::Templates::Instantiate(RemoteNotificationPopup::kTemplateName, &controller->Node());
    ASSERT_TRUE(node);
    auto* notice = node->GetComponent<RemoteNotificationPopup>();
    ASSERT_NE(notice, nullptr);
    notice->Init("Servers are back", false);
    EXPECT_EQ(notice->message->GetText(), "Servers are back");
    EXPECT_TRUE(notice->button->ActiveSelf());
    notice->button->GetComponent<Platform::Button>()->Press();
    // The node goes away by the end of a frame, and the NodeRef then tests false.
    engine.RunFrames(1);
    EXPECT_FALSE(node) << "dismissed";

    StartUp();
    engine.RunFrames(kFadeFrames + 2);
    const Platform::Vector2 startControl{540.0f, 140.0f};
    // Proves the point hits the start button while no notice is up; without this, the zero calls
    // counted below could just mean a missed touch.
    ASSERT_EQ(Platform::PointerRouter::Raycast(startControl), views.startButton->TargetGraphic());
    Platform::NodeRef blocking =
        Platform::Templates::Instantiate(RemoteNotificationPopup::kTemplateName, &controller->Node());
    auto* blocker = blocking->GetComponent<RemoteNotificationPopup>();
    blocker->Init("Please update the game", true);
    EXPECT_FALSE(blocker->button->ActiveSelf());
    // Has no effect on a blocking notice, which must still be there after the frames run below.
    blocker->Dismiss();
    int touches = 0;
    // The handler holds a reference to the local counter, so it has to be unregistered before the
    // test returns.
    EventDispatcher::RegisterEventHandler<InputDownEvent>(this, std::function<void()>([&] { ++touches; }));
    Tap(4);
    Platform::PointerRouter::Down(kFinger, startControl);
    Platform::PointerRouter::Up(kFinger, startControl);
    engine.RunFrames(5);
    EXPECT_TRUE(blocking) << "a blocking notice stays";
    EXPECT_EQ(touches, 0) << "nothing behind it can be touched";
    // A touch reaching the board would have stopped the automatic player.
    EXPECT_TRUE(ai->Enabled());
    EXPECT_EQ(starter->calls, 0);
    EventDispatcher::UnregisterEventHandler<InputDownEvent>(this);
}

}  // namespace
}  // namespace ViewsTests
