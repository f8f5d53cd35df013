// The view stack: the load sequence over an empty stack, over open views and for overlays, instant or
// faded; the fade-out before a normal view is shown; an invalid view; a controller that cannot run
// tasks; HideTopView and the lower bars; reloading the top view; and an overlay loaded while it is open
// (kept once, so one HideTopView closes it). Stepped frame by frame on the game's board with the views
// the game builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/SceneNode.h"
#include "platform/core/ui/FadeGroup.h"
#include "ui/views/fixture/ViewsFixture.h"

namespace ViewsTests {
namespace {

using Stackrise::GameView;
using Stackrise::LoadingView;
using Stackrise::PopupView;
using Stackrise::StartupView;
using Stackrise::View;
using Stackrise::ViewController;
using Strings = std::vector<std::string>;

// A view class with no view under the controller.
class UnknownView : public View {};

float MainAlpha(const View& view) {
    return view.mainPanel->Alpha();
}

// "alpha/interactive" of a view's lower bar.
std::string Lower(const View& view) {
    return std::to_string(view.lowerPanel->Alpha()).substr(0, 4) +
           (view.lowerPanel->Interactable() ? "/on" : "/off");
}

struct LoadCase {
    const char* name;
    std::function<void(ViewController&)> before;  // loads run to their end before the load under test
    std::function<View*(ViewController&)> load;
    Strings openInCall;  // the stack when LoadView<T> has returned
    bool shownInCall;    // the new view's node is active then
    float mainInCall;    // its main panel's opacity then
    Strings openAtEnd;   // the stack once the load has ended
    std::string lowerAtEnd;
};

TEST_F(ViewsTest, TheLoadSequenceByStackAndKindOfLoad) {
    const std::vector<LoadCase> cases = {
        {"normal view over an empty stack: no fade-out, shown at once, then faded in",
         nullptr,
         [](ViewController& c) -> View* { return c.LoadView<GameView>(true, false); },
         {"GameView"},
         true,
         0.0f,
         {"GameView"},
         "1.00/on"},
        {"overlay over an empty stack: pushed without a fade-out",
         nullptr,
         [](ViewController& c) -> View* { return c.LoadView<PopupView>(true, false); },
         {"PopupView"},
         true,
         0.0f,
         {"PopupView"},
         "1.00/on"},
        {"instant normal view without buttons over two views: all closed within the call",
         [](ViewController& c) {
             c.LoadView<GameView>(false, true);
             c.LoadView<StartupView>(true, true);
         },
         [](ViewController& c) -> View* { return c.LoadView<GameView>(false, true); },
         {"GameView"},
         true,
         1.0f,
         {"GameView"},
         "0.00/off"},
        {"instant overlay with buttons: pushed and complete within the call",
         [](ViewController& c) { c.LoadView<GameView>(true, true); },
         [](ViewController& c) -> View* { return c.LoadView<PopupView>(true, true); },
         {"GameView", "PopupView"},
         true,
         1.0f,
         {"GameView", "PopupView"},
         "1.00/on"},
        {"faded overlay over an open view: shown at once, faded in",
         [](ViewController& c) { c.LoadView<GameView>(false, true); },
         [](ViewController& c) -> View* { return c.LoadView<StartupView>(true, false); },
         {"GameView", "StartupView"},
         true,
         0.0f,
         {"GameView", "StartupView"},
         "1.00/on"},
        {"faded normal view over an open view: shown only after the fade-out",
         [](ViewController& c) { c.LoadView<GameView>(true, true); },
         [](ViewController& c) -> View* { return c.LoadView<LoadingView>(false, false); },
         {"GameView"},
         false,
         0.0f,
         {"LoadingView"},
         "no bar"},
    };
    for (const LoadCase& test : cases) {
        SCOPED_TRACE(test.name);
        for (View* open : controller->currentViews) open->Hide();
        controller->currentViews.clear();
        if (test.before) test.before(*controller);
        engine.RunFrames(2 * kFadeFrames);
        const Strings before = Open();

        View* view = test.load(*controller);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(Open(), test.openInCall);
        EXPECT_EQ(view->Node().ActiveSelf(), test.shownInCall);
        if (test.shownInCall) {
            EXPECT_FLOAT_EQ(MainAlpha(*view), test.mainInCall);
        }
        // Every view that was open loses its lower bar at once; those that stay keep their content shown.
        for (View* open : controller->currentViews) {
            if (open == view) continue;
            if (open->lowerPanel != nullptr) {
                EXPECT_EQ(Lower(*open), "0.00/off") << open->Node().Name();
            }
            EXPECT_FLOAT_EQ(MainAlpha(*open), 1.0f) << open->Node().Name();
        }
        if (view->lowerPanel != nullptr && test.shownInCall && test.mainInCall < 1.0f) {
            EXPECT_EQ(Lower(*view), "0.00/off") << "no touches on a view still fading in";
        }

        ASSERT_TRUE(engine.RunUntil([&] { return controller->RunningTaskCount() == 0; }, kFrameBudget));
        EXPECT_EQ(Open(), test.openAtEnd);
        EXPECT_TRUE(view->Node().ActiveSelf());
        EXPECT_FLOAT_EQ(MainAlpha(*view), 1.0f);
        EXPECT_EQ(view->lowerPanel != nullptr ? Lower(*view) : "no bar", test.lowerAtEnd);
        for (const std::string& name : before) {
            const bool stillOpen =
                std::find(test.openAtEnd.begin(), test.openAtEnd.end(), name) != test.openAtEnd.end();
            if (!stillOpen) {
                EXPECT_FALSE(controller->Node().OwnerScene().FindNode(name)) << name << " was closed";
            }
        }
    }
}

TEST_F(ViewsTest, ANormalLoadFadesTheOpenViewsOutBeforeTheNewViewIsShown) {
    controller->LoadView<GameView>(true, true);
    ASSERT_FALSE(Paused());
    LoadingView* loading = controller->LoadView<LoadingView>(false, false);
    ASSERT_NE(loading, nullptr);
    loading->timeoutTime = 1.0f;  // configured after the call, in place before its Show
    const View& game = *views.gameView;
    EXPECT_FLOAT_EQ(MainAlpha(game), 1.0f) << "the first faded frame shows the view at full opacity";
    engine.RunFrames(kFadeFrames / 2);
    EXPECT_NEAR(MainAlpha(game), 0.5f, 0.05f);
    EXPECT_TRUE(loading->IsClosing() == false);
    EXPECT_TRUE(game.IsClosing());
    EXPECT_FALSE(loading->Node().ActiveSelf());
    ASSERT_TRUE(engine.RunUntil([&] { return loading->Node().ActiveSelf(); }, kFadeFrames + 2));
    EXPECT_FALSE(game.Node().ActiveSelf()) << "hidden once faded out";
    EXPECT_TRUE(Paused());
    EXPECT_FLOAT_EQ(Cutoff(), GameView::kMuffledCutoff);
    EXPECT_EQ(Open(), Strings{"LoadingView"});
    EXPECT_FALSE(game.IsClosing());

    // The time-out set after the call was the one its Show started with: the popup comes after 1 s.
    engine.RunSeconds(1.1f);
    EXPECT_EQ(Open(), (Strings{"LoadingView", "PopupView"}));
}

TEST_F(ViewsTest, AnInvalidViewIsLoggedAndLeavesTheRunningLoadAlone) {
    controller->LoadView<GameView>(true, true);
    controller->LoadView<LoadingView>(true, false);
    engine.RunFrames(10);
    const float alpha = MainAlpha(*views.gameView);

    EXPECT_EQ(controller->LoadView<UnknownView>(true, true), nullptr);
    EXPECT_TRUE(Platform::Log::Contains(Platform::LogLevel::Error, "Trying to call invalid view"));
    EXPECT_EQ(Open(), Strings{"GameView"});
    EXPECT_EQ(controller->RunningTaskCount(), 1) << "the fade goes on";
    engine.RunFrames(1);
    EXPECT_LT(MainAlpha(*views.gameView), alpha);
    ASSERT_TRUE(engine.RunUntil([&] { return controller->RunningTaskCount() == 0; }, kFrameBudget));
    EXPECT_EQ(Open(), Strings{"LoadingView"});

    // The views were collected when the controller woke: one added later is never found.
    class LateView : public View {};
    auto& late = engine.CreateNode("LateView", &controller->Node()).AddComponent<LateView>();
    late.mainPanel = &engine.CreateNode("Main", &late.Node()).AddComponent<Platform::FadeGroup>();
    Platform::Log::ClearRecent();
    EXPECT_EQ(controller->LoadView<LateView>(true, true), nullptr);
    EXPECT_TRUE(Platform::Log::Contains(Platform::LogLevel::Error, "Trying to call invalid view"));
}

TEST_F(ViewsTest, AControllerOnAnInactiveNodeOpensNothingWithOrWithoutFades) {
    // An instant load runs inside the call without a frame task, but is refused just as a faded one.
    controller->Node().SetActive(false);
    for (const bool isInstant : {true, false}) {
        Platform::Log::ClearRecent();
        controller->LoadView<GameView>(true, isInstant);
        const auto recent = Platform::Log::Recent();
        EXPECT_TRUE(std::any_of(recent.begin(), recent.end(), [](const Platform::LogEntry& entry) {
            return entry.level == Platform::LogLevel::Error &&
                   entry.message.find("cannot start a frame task") != std::string::npos;
        })) << isInstant;
        EXPECT_TRUE(Open().empty()) << isInstant;
        EXPECT_FALSE(views.gameView->Node().ActiveSelf()) << isInstant;
    }
}

TEST_F(ViewsTest, HideTopViewKeepsTheLastViewAndGivesTheNewTopItsLowerBar) {
    controller->LoadView<GameView>(false, true);
    controller->HideTopView();
    EXPECT_TRUE(Platform::Log::Contains(Platform::LogLevel::Warning, "Not enough views open"));
    EXPECT_EQ(Open(), Strings{"GameView"});
    EXPECT_TRUE(views.gameView->Node().ActiveSelf());
    EXPECT_EQ(Lower(*views.gameView), "0.00/off") << "loaded without buttons";

    controller->LoadView<PopupView>(true, true);
    controller->HideTopView();
    EXPECT_EQ(Open(), Strings{"GameView"});
    EXPECT_FALSE(views.popupView->Node().ActiveSelf());
    EXPECT_EQ(Lower(*views.gameView), "1.00/on")
        << "the new top view's bar, even though loaded without buttons";
    EXPECT_FLOAT_EQ(MainAlpha(*views.gameView), 1.0f);
}

TEST_F(ViewsTest, ReloadingTheTopGameViewFadesItOutHidesItAndShowsItAgain) {
    controller->LoadView<GameView>(true, true);
    EXPECT_FALSE(Paused());
    EXPECT_FLOAT_EQ(Cutoff(), GameView::kOpenCutoff);
    controller->LoadView<GameView>(true, false);
    EXPECT_EQ(Lower(*views.gameView), "0.00/off");
    engine.RunFrames(kFadeFrames - 2);
    EXPECT_LT(MainAlpha(*views.gameView), 0.1f) << "faded out";
    EXPECT_FALSE(Paused()) << "still open while fading out";
    ASSERT_TRUE(
        engine.RunUntil([&] { return MainAlpha(*views.gameView) == 0.0f; }, 4));  // hidden, shown again
    EXPECT_TRUE(views.gameView->Node().ActiveSelf());
    EXPECT_FALSE(Paused());
    EXPECT_FLOAT_EQ(Cutoff(), GameView::kOpenCutoff);
    ASSERT_TRUE(engine.RunUntil([&] { return controller->RunningTaskCount() == 0; }, kFrameBudget));
    EXPECT_FLOAT_EQ(MainAlpha(*views.gameView), 1.0f);
    EXPECT_EQ(Lower(*views.gameView), "1.00/on");
    EXPECT_EQ(Open(), Strings{"GameView"});
}

TEST_F(ViewsTest, AnOverlayLoadedWhileOpenIsKeptOnceSoOneHideTopViewClosesIt) {
    controller->LoadView<GameView>(true, true);
    PopupView* first = controller->LoadView<PopupView>(true, true);
    first->Init(
        "first", [] {}, nullptr, false);
    PopupView* second = controller->LoadView<PopupView>(true, true);
    ASSERT_EQ(first, second);
    EXPECT_EQ(Open(), (Strings{"GameView", "PopupView"}));
    EXPECT_FALSE(second->frame->ActiveSelf()) << "shown again: cleared for its new Init";
    second->Init(
        "second", [] {}, nullptr, false);

    controller->HideTopView();
    EXPECT_EQ(Open(), Strings{"GameView"});
    EXPECT_FALSE(views.popupView->Node().ActiveSelf());
    EXPECT_EQ(Lower(*views.gameView), "1.00/on") << "the game's buttons are usable again";

    // An overlay under another one moves to the top when loaded again.
    controller->LoadView<StartupView>(true, true);
    controller->LoadView<PopupView>(true, true);
    controller->LoadView<StartupView>(true, true);
    EXPECT_EQ(Open(), (Strings{"GameView", "PopupView", "StartupView"}));
}

// Records its lifecycle calls, on a view's content.
class LifecycleLog : public Platform::Behaviour {
public:
    Strings* log = nullptr;

protected:
    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void OnDisable() override { Add("OnDisable"); }

private:
    void Add(const char* call) {
        if (log != nullptr) log->push_back(call);
    }
};

LifecycleLog& LogOn(Platform::SceneNode& node, Strings& log) {
    auto& recorder = node.AddComponent<LifecycleLog>();
    recorder.log = &log;
    return recorder;
}

// Waking ahead runs a closed view's Awake while it stays closed (its nodes as they were, no Show or
// Hide), leaves an open view alone, and the later showing does not wake it a second time.
TEST_F(ViewsTest, WakingTheClosedViewsAheadLeavesThemClosedAndAwake) {
    controller->LoadView<GameView>(true, true);
    Strings openLog;
    Strings closedLog;
    LifecycleLog& open = LogOn(views.gameView->mainPanel->Node(), openLog);
    LifecycleLog& closed = LogOn(views.popupView->mainPanel->Node(), closedLog);
    ASSERT_TRUE(closedLog.empty()) << "a closed view's component must not wake when added";
    views.popupView->mainPanel->Node().SetActive(false);  // a content panel switched off on its own
    const bool pausedBefore = Paused();
    const float cutoffBefore = Cutoff();

    controller->WakeClosedViews();
    EXPECT_EQ(closedLog, (Strings{"Awake", "OnEnable", "OnDisable"}));
    EXPECT_TRUE(openLog.empty()) << "the open view is not switched off and on";
    EXPECT_FALSE(views.popupView->Node().ActiveSelf());
    EXPECT_FALSE(views.popupView->mainPanel->Node().ActiveSelf()) << "its own state restored";
    EXPECT_FALSE(views.startupView->Node().ActiveSelf());
    EXPECT_EQ(Open(), Strings{"GameView"});
    EXPECT_EQ(Paused(), pausedBefore) << "no Hide of a view ran";
    EXPECT_EQ(Cutoff(), cutoffBefore);

    closedLog.clear();
    controller->LoadView<PopupView>(true, true);
    EXPECT_EQ(closedLog, Strings{"OnEnable"}) << "shown without a second Awake";
    EXPECT_EQ(Open(), (Strings{"GameView", "PopupView"}));
    open.log = closed.log = nullptr;  // the scene outlives the logs
}

}  // namespace
}  // namespace ViewsTests
